// What the message queue and key input need of the pointer input.
#pragma once

#include <windows.h>

namespace Win32StandIn {

// Sends WM_SETCURSOR for a mouse message just taken from the queue (wParam
// the window, lParam the hit code and the message), as the system does
// before the message is handled. No lock held.
void AnnounceMouseMessage(const MSG& message);

// The window key input and the wheel go to: the focus window of the input
// thread, else its active window (testdriver/Input.h). No lock held.
HWND KeyboardTarget();

}  // namespace Win32StandIn
