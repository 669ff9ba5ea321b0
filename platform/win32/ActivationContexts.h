// The record of the calls that take an activation context.
#pragma once

namespace Win32ActivationContexts {

// Notes that call (its Win32 name) runs now on the calling thread, with the
// context active there.
void RecordCall(const char* call);

}  // namespace Win32ActivationContexts
