// IsDialogMessageA: the keyboard of a dialog. Tab and Shift+Tab move the
// focus among the dialog's tab stops in template order, Escape cancels,
// Return presses the focused or the default push button; a control that
// claims a key through WM_GETDLGCODE gets it instead.
#include <windows.h>

#include "platform/win32/user/UserState.h"

#include <vector>

namespace {

bool IsInside(HWND dialog, HWND window) {
  using namespace Win32StandIn;
  UserLock lock(User().mutex);
  return window && IsSelfOrDescendantLocked(dialog, window);
}

// The child of dialog that is window or holds it; null when there is none.
HWND ChildHolding(HWND dialog, HWND window) {
  using namespace Win32StandIn;
  UserLock lock(User().mutex);
  for (Window* step = FindWindowLocked(window); step; step = FindWindowLocked(step->parent)) {
    if (step->parent == dialog) return step->handle;
  }
  return nullptr;
}

bool IsTabStop(HWND control) {
  const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Moves the focus to the next tab stop after the focused child (the first
// without one), or to the previous one, wrapping at either end.
void MoveFocus(HWND dialog, HWND focus, bool backwards) {
  std::vector<HWND> stops;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsTabStop(child)) stops.push_back(child);
  }
  if (stops.empty()) return;
  const HWND current = ChildHolding(dialog, focus);
  size_t at = stops.size();
  for (size_t i = 0; i < stops.size(); ++i) {
    if (stops[i] == current) at = i;
  }
  size_t next = 0;
  if (at == stops.size()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  }
  SetFocus(stops[next]);
}

// The id Return stands for: the focused push button's, else the default
// push button's, else IDOK.
int ReturnCommand(HWND dialog, HWND focus, LRESULT focusCode) {
  if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return GetDlgCtrlID(focus);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(child);
  }
  return IDOK;
}

void SendCommand(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  if (!message || !dialog || !IsInside(dialog, message->hwnd)) return FALSE;
  if (message->message == WM_KEYDOWN) {
    HWND focus = GetFocus();
    if (!IsInside(dialog, focus)) focus = nullptr;
    const LRESULT code =
        focus ? SendMessageA(focus, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message)) : 0;
    const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    switch (message->wParam) {
      case VK_TAB:
        if (wantsAll || (code & DLGC_WANTTAB)) break;
        MoveFocus(dialog, focus, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
      case VK_ESCAPE:
        if (wantsAll) break;
        SendCommand(dialog, IDCANCEL);
        return TRUE;
      case VK_RETURN:
        if (wantsAll) break;
        SendCommand(dialog, ReturnCommand(dialog, focus, code));
        return TRUE;
      default:
        break;
    }
  }
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}
