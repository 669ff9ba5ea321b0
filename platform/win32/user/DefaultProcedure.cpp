// What DefWindowProcA answers, and the window text calls that go through it.
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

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

// What painting needs of a window: its styles, outer size, client area
// (relative to the outer top-left), outer top-left on the screen and class
// brush. False when the window is gone.
struct PaintFacts {
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG width = 0;
  LONG height = 0;
  RECT client{};
  POINT origin{};
  HBRUSH brush = nullptr;
};

bool ReadPaintFacts(HWND window, PaintFacts& facts) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return false;
  facts.style = found->style;
  facts.exStyle = found->exStyle;
  facts.width = ClampToLong(int64_t{found->rect.right} - found->rect.left);
  facts.height = ClampToLong(int64_t{found->rect.bottom} - found->rect.top);
  facts.client = ClientAreaLocked(*found);
  facts.origin = WindowOriginOnScreenLocked(*found);
  facts.brush = found->windowClass->data.hbrBackground;
  return true;
}

// The class brush fills the client area (the DC clips it to what needs erasing).
LRESULT EraseBackground(HWND window, HDC dc) {
  PaintFacts facts;
  if (!ReadPaintFacts(window, facts) || !facts.brush) return 0;
  HBRUSH brush = facts.brush;
  // COLOR_x + 1 stands for the system colour's brush.
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_MENUBAR + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
  const RECT client{0, 0, facts.client.right - facts.client.left, facts.client.bottom - facts.client.top};
  FillRect(dc, &client, brush);
  return 1;
}

// WM_PRINT: the frame, then erasing and the client area with the DC's origin
// at the client area (clipped to it), each as the options ask.
LRESULT Print(HWND window, HDC dc, LPARAM options) {
  if ((options & PRF_CHECKVISIBLE) && !IsWindowVisible(window)) return 0;
  PaintFacts facts;
  if (!ReadPaintFacts(window, facts)) return 0;
  if (options & PRF_NONCLIENT) DrawFrame(dc, facts.style, facts.exStyle, facts.width, facts.height);
  if (!(options & (PRF_ERASEBKGND | PRF_CLIENT))) return 0;
  const int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, facts.client.left, facts.client.top, nullptr);
  IntersectClipRect(dc, 0, 0, facts.client.right - facts.client.left, facts.client.bottom - facts.client.top);
  if (options & PRF_ERASEBKGND) SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (options & PRF_CLIENT) SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), options);
  if (saved) RestoreDC(dc, saved);
  return 0;
}

// WM_SETCURSOR: the parent may decide first; otherwise the class cursor in
// the client area (none set without one) and the arrow elsewhere. A window
// asked on behalf of a descendant (wParam another window) leaves the choice
// to that window and answers FALSE.
LRESULT SetDefaultCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND parent = nullptr;
  HCURSOR classCursor = nullptr;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowLocked(window);
    if (!found) return FALSE;
    if (found->style & WS_CHILD) parent = found->parent;
    classCursor = found->windowClass->data.hCursor;
  }
  if (parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (reinterpret_cast<HWND>(wParam) != window) return FALSE;
  if (LOWORD(lParam) == HTCLIENT) {
    if (classCursor) SetCursor(classCursor);
  } else {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
  return TRUE;
}

// The default colours of a control's DC, and the brush of its background.
LRESULT ControlColors(HDC dc, int background) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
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
    case WM_SYSCOMMAND:
      // The close box's command; the window decides what closing means.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint)) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT: {
      PaintFacts facts;
      if (!ReadPaintFacts(window, facts)) return 0;
      HDC dc = CreateFrameDC(window);
      if (!dc) return 0;
      DrawFrame(dc, facts.style, facts.exStyle, facts.width, facts.height);
      ReleaseFrameDC(dc);
      return 0;
    }
    case WM_PRINT:
      return Print(window, reinterpret_cast<HDC>(wParam), lParam);
    case WM_NCHITTEST: {
      PaintFacts facts;
      if (!ReadPaintFacts(window, facts)) return HTNOWHERE;
      // Screen coordinates, signed 16-bit.
      const LONG x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      return HitTestFrame(facts.style, facts.exStyle, facts.width, facts.height,
                          ClampToLong(int64_t{x} - facts.origin.x), ClampToLong(int64_t{y} - facts.origin.y));
    }
    case WM_SETCURSOR:
      return SetDefaultCursor(window, wParam, lParam);
    case WM_MOUSEWHEEL: {
      // Unhandled wheel turns go up to the parent.
      HWND parent = GetParent(window);
      return parent && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) ? SendMessageA(parent, message, wParam, lParam) : 0;
    }
    case WM_CTLCOLOREDIT:
      return ControlColors(reinterpret_cast<HDC>(wParam), COLOR_WINDOW);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ControlColors(reinterpret_cast<HDC>(wParam), COLOR_BTNFACE);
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
