// Dialogs made from templates in memory, and the dialog class "#32770": every
// message goes to the application's dialog procedure first and, when it
// answers FALSE, to the class's defaults (WM_CLOSE becomes WM_COMMAND
// IDCANCEL; the background is COLOR_BTNFACE; the rest is DefWindowProcA's).
#include <windows.h>

#include "platform/win32/ActivationContexts.h"
#include "platform/win32/dialogs/DialogTemplate.h"
#include "platform/win32/user/UserState.h"

#include <mutex>
#include <unordered_map>

namespace {

constexpr char kDialogClass[] = "#32770";

std::mutex& ProceduresMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// The dialog procedure of each dialog, from creation to WM_NCDESTROY.
std::unordered_map<HWND, DLGPROC>& Procedures() {
  static auto* procedures = new std::unordered_map<HWND, DLGPROC>;
  return *procedures;
}

DLGPROC ProcedureOf(HWND dialog) {
  std::lock_guard<std::mutex> lock(ProceduresMutex());
  auto found = Procedures().find(dialog);
  return found == Procedures().end() ? nullptr : found->second;
}

LRESULT CALLBACK DialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DLGPROC procedure = ProcedureOf(dialog)) {
    const INT_PTR answer = procedure(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      std::lock_guard<std::mutex> lock(ProceduresMutex());
      Procedures().erase(dialog);
    }
    if (answer) return answer;
  }
  if (message == WM_CLOSE) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return 0;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

// Registered for any module as the library loads, as the system's class is.
const ATOM kDialogClassAtom = [] {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DialogClassProcedure;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kDialogClass;
  return RegisterClassA(&windowClass);
}();

// Where a top-level dialog's outer rectangle goes: centred on the screen with
// DS_CENTER, else at the template's place from the owner's client area (or
// the screen's corner).
POINT TopLevelPlace(const Win32StandIn::DialogTemplate& dialog, HWND owner, POINT place, SIZE outer) {
  if (dialog.style & DS_CENTER) {
    return POINT{(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2};
  }
  if (owner) ClientToScreen(owner, &place);
  return place;
}

// The first control that Tab can reach, for WM_INITDIALOG.
HWND FirstTabStop(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
  }
  return nullptr;
}

}  // namespace

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam) {
  Win32ActivationContexts::RecordCall("CreateDialogIndirectParamA");
  Win32StandIn::DialogTemplate dialog;
  if (!Win32StandIn::ReadDialogTemplate(dialogTemplate, dialog)) return nullptr;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const LONG units = GetDialogBaseUnits();
  const int unitX = LOWORD(units), unitY = HIWORD(units);
  RECT outer{0, 0, MulDiv(dialog.cx, unitX, 4), MulDiv(dialog.cy, unitY, 8)};
  AdjustWindowRectEx(&outer, dialog.style, FALSE, dialog.exStyle);
  const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  POINT place{MulDiv(dialog.x, unitX, 4), MulDiv(dialog.y, unitY, 8)};
  if (!(dialog.style & WS_CHILD)) place = TopLevelPlace(dialog, owner, place, size);
  HWND window = CreateWindowExA(dialog.exStyle, kDialogClass, dialog.title.c_str(),
                                dialog.style & ~static_cast<DWORD>(WS_VISIBLE), place.x, place.y, size.cx, size.cy,
                                owner, nullptr, instance, nullptr);
  if (!window) return nullptr;
  if (dialogProc) {
    std::lock_guard<std::mutex> lock(ProceduresMutex());
    Procedures()[window] = dialogProc;
  }
  for (const Win32StandIn::DialogItemTemplate& item : dialog.items) {
    const HWND control = CreateWindowExA(
        item.exStyle, item.className, item.text.c_str(), item.style | WS_CHILD, MulDiv(item.x, unitX, 4),
        MulDiv(item.y, unitY, 8), MulDiv(item.cx, unitX, 4), MulDiv(item.cy, unitY, 8), window,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    if (!control) {
      const DWORD error = GetLastError();
      DestroyWindow(window);
      SetLastError(error);
      return nullptr;
    }
  }
  const HWND first = FirstTabStop(window);
  if (SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && first) SetFocus(first);
  if (IsWindow(window) && (dialog.style & WS_VISIBLE)) ShowWindow(window, SW_SHOW);
  return IsWindow(window) ? window : nullptr;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  using namespace Win32StandIn;
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(dialog);
  if (!found) return nullptr;
  for (const Window* control : found->children) {
    if (static_cast<int>(reinterpret_cast<UINT_PTR>(control->menu)) == id) return control->handle;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
  using namespace Win32StandIn;
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  // A top-level window's menu is no identifier.
  if (!(found->style & WS_CHILD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return static_cast<int>(reinterpret_cast<UINT_PTR>(found->menu));
}
