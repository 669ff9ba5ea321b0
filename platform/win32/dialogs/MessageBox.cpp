/*
 * Handles a message box request with no window code of its own: MessageBoxA validates the owner
 * and type, packs the arguments into a ModalCall and returns the button code that AnswerModalCall
 * hands back. Every failure returns 0 with the last error set, and 0 is no button's code.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/ActivationContexts.h"
#include "platform/win32/ModalCalls.h"

namespace {

// The buttons of each button set, by MB_TYPEMASK value.
std::vector<int> Buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {IDOK};
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {};
  }
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  Win32ActivationContexts::RecordCall("MessageBoxA");
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::vector<int> buttons = Buttons(type);
  // Empty means the type's low four bits name no button set, as 7 does.
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Win32TestDriver::ModalCall call;
  call.kind = Win32TestDriver::ModalKind::MessageBox;
  call.owner = reinterpret_cast<uintptr_t>(owner);
  call.title = caption != nullptr ? caption : "Error";
  call.text = text != nullptr ? text : "";
  call.flags = type;
  Win32TestDriver::ModalAnswer answer;
  const bool answered = Win32StandIn::AnswerModalCall(
      call,
      [&buttons](const Win32TestDriver::ModalAnswer& candidate) {
        // Accepts only buttons the box would have: for MB_YESNO, IDYES passes and IDCANCEL is
        // turned down.
        return std::find(buttons.begin(), buttons.end(), candidate.code) != buttons.end();
      },
      answer);
  if (!answered) {
    SetLastError(ERROR_CANCELLED);
    return 0;
  }
  return static_cast<int>(answer.code);
}
