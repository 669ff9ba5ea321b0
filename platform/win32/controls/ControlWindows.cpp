/*
 * Gives the control classes their shared steps: registration, messages to the parent, and small
 * drawing and text helpers. Notifications and colour requests use SendMessageA, so the parent's
 * handler finishes before the control goes on. The common-controls calls just record that they
 * were made.
 */
#include "platform/win32/controls/ControlWindows.h"

#include <commctrl.h>

#include "platform/win32/ActivationContexts.h"
#include "platform/win32/user/UserState.h"

namespace Win32StandIn {

ATOM RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = cursor;
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass);
}

UINT_PTR ControlIdentifier(HWND control) {
  // The lock ends with this function, so NotifyParent doesn't hold it while the parent's handler
  // runs.
  UserLock lock(User().mutex);
  const Window* found = FindWindowLocked(control);
  return found ? reinterpret_cast<UINT_PTR>(found->menu) : 0;
}

// False means the control is gone, perhaps destroyed by the parent's handler, and the caller must
// stop using it. Without a parent nothing is sent.
bool NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent) {
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(ControlIdentifier(control)), code);
    SendMessageA(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control));
  }
  return IsWindow(control) != FALSE;
}

HBRUSH AskControlColours(HWND control, UINT message, HDC dc) {
  HWND parent = GetParent(control);
  const WPARAM wParam = reinterpret_cast<WPARAM>(dc);
  const LPARAM lParam = reinterpret_cast<LPARAM>(control);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, message, wParam, lParam)) : nullptr;
  // Without a parent, or when it answers null, the default procedure chooses the brush.
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcA(control, message, wParam, lParam));
  return brush;
}

void OutlineRect(HDC dc, const RECT& rect, HBRUSH brush) {
  // The lines lie inside the rectangle: with right = 10 the right side covers only x = 9.
  const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                        {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                        {rect.left, rect.top, rect.left + 1, rect.bottom},
                        {rect.right - 1, rect.top, rect.right, rect.bottom}};
  for (const RECT& side : sides) FillRect(dc, &side, brush);
}

LRESULT SetTextAndRepaint(HWND control, WPARAM wParam, LPARAM lParam) {
  // The text is stored first, so the repaint shows the new one.
  const LRESULT result = DefWindowProcA(control, WM_SETTEXT, wParam, lParam);
  InvalidateRect(control, nullptr, TRUE);
  return result;
}

HGDIOBJ ControlFontOrDefault(HFONT font) {
  return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
}

}  // namespace Win32StandIn

// Every control class is registered as the library loads.
VOID WINAPI InitCommonControls(void) { Win32ActivationContexts::RecordCall("InitCommonControls"); }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
  Win32ActivationContexts::RecordCall("InitCommonControlsEx");
  return TRUE;
}
