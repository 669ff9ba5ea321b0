// Test driver for the stand-in's USER: the key table and the foreground record.
#pragma once

#include <windef.h>

namespace Win32TestDriver {

// The one key table of the process, which GetKeyState and GetAsyncKeyState
// read: a key that is down reads 0x8000. VK_SHIFT, VK_CONTROL and VK_MENU
// also read down while either of their sides (VK_LSHIFT, VK_RSHIFT ...) is.
// Virtual keys outside 1 to 254 are ignored.
void SetKeyDown(int virtualKey, bool down);
// Every key up.
void ReleaseAllKeys();

// The window SetForegroundWindow named last (null when none, or when it has
// been destroyed).
HWND ForegroundWindow();

}  // namespace Win32TestDriver
