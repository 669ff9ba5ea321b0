// Test driver: pointer and keyboard input. Each call makes the messages a
// user's action would and puts them into the queue of the target window's
// thread; nothing runs until that thread reads its queue, except the
// WM_NCHITTEST and WM_SETCURSOR sends that choose the target.
//
// Pointer input goes to the capture window when there is one, otherwise to
// the window under the point: top-level windows from the topmost down, each
// visible one containing the point searched down to its deepest visible,
// enabled child whose client area holds it. Each candidate is asked
// WM_NCHITTEST; HTTRANSPARENT passes the point on to the lower siblings, then
// the parent. Disabled children are passed over; a disabled top-level window
// swallows the input. WM_SETCURSOR is sent before every mouse message. Client
// hits post WM_MOUSEMOVE and WM_xBUTTONxxx with client coordinates and the MK_
// bits, other hits the WM_NC... messages with the hit code and the screen
// point. A press activates the target's top-level window. GetCursorPos
// follows the pointer; the buttons and keys set the key table (VK_LBUTTON
// ...). Key input goes to the focus window of the input thread (the thread
// whose active window is the foreground window, else the calling thread,
// else any thread with an active window), or to its active window when
// nothing has the focus.
#pragma once

#include <windef.h>

#include <string>

namespace Win32TestDriver {

enum class MouseButton { Left, Right, Middle };

// Moves the pointer to a screen point.
void MovePointer(POINT screen);
// Moves the pointer to the point, then presses or releases the button. Two
// presses of one button on one CS_DBLCLKS window within 500 ms on the
// stand-in's clock and 4 px of each other make the second a double click.
void PressButton(MouseButton button, POINT screen);
void ReleaseButton(MouseButton button, POINT screen);
// Press and release at one point.
void ClickButton(MouseButton button, POINT screen);
// Moves the pointer to the point and turns the wheel: WM_MOUSEWHEEL with the
// delta (WHEEL_DELTA a notch, positive away from the user) to the focus
// window.
void TurnWheel(int delta, POINT screen);
// The buttons held now, as MK_ bits (without the keys' bits).
unsigned HeldButtons();
// Releases every button without sending anything (between tests).
void ResetPointer();

// A key goes down (WM_KEYDOWN, with repeat count and scan code, bit 30 set
// when it was down already) or up (WM_KEYUP).
void PressKey(int virtualKey, int repeatCount = 1);
void ReleaseKey(int virtualKey);
// Press and release.
void TapKey(int virtualKey);
// Posts one WM_CHAR per byte of text, as typing it would after translation.
void TypeText(const std::string& text);

}  // namespace Win32TestDriver
