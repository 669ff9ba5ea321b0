// The record of the calls that take an activation context.
#pragma once

namespace Win32ActivationContexts {

// Notes that call (its Win32 name) runs now on the calling thread, with the
// context active there; className is the window class the call names (an
// atom or a name), null for calls that name none.
void RecordCall(const char* call, const char* className = nullptr);

}  // namespace Win32ActivationContexts
