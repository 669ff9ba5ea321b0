// Finding a registered window class by name or atom.
#pragma once

#include "platform/win32/user/UserState.h"

namespace Win32StandIn {

// True when name is an atom made by MAKEINTATOM rather than a text.
bool IsAtomName(LPCSTR name);

// With exactInstance, only the class registered for that instance; otherwise
// that one when it exists, else any class of that name.
WindowClass* FindClassLocked(LPCSTR name, HINSTANCE instance, bool exactInstance);

}  // namespace Win32StandIn
