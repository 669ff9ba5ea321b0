// What DefWindowProcA answers, and the window text calls that go through it.
#include "platform/win32/user/UserState.h"

#include <algorithm>
#include <cstring>

namespace Win32StandIn {
namespace {

// The stored text of a window, or false when the window is gone.
bool ReadText(HWND window, std::string& text) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return false;
  text = found->text;
  return true;
}

}  // namespace
}  // namespace Win32StandIn

using namespace Win32StandIn;

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT: {
      UserLock lock(User().mutex);
      Window* found = FindWindowLocked(window);
      if (!found) return FALSE;
      const char* text = reinterpret_cast<const char*>(lParam);
      found->text = text ? text : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      // wParam: the buffer's size in characters, its terminator included.
      char* buffer = reinterpret_cast<char*>(lParam);
      std::string text;
      if (!buffer || wParam == 0 || !ReadText(window, text)) return 0;
      const size_t copied = std::min<size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH: {
      std::string text;
      return ReadText(window, text) ? static_cast<LRESULT>(text.size()) : 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}
