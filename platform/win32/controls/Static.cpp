// The static control, "Static": a text drawn left-aligned and broken at
// spaces to the control's width (SS_LEFT), with '&' marking a mnemonic unless
// SS_NOPREFIX. It asks its parent for colours and a background brush with
// WM_CTLCOLORSTATIC each time it paints, draws in the font of WM_SETFONT
// (DEFAULT_GUI_FONT without one), takes no input (WM_NCHITTEST answers
// HTTRANSPARENT, so clicks reach the window beneath) and no focus.
#include <windows.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

std::mutex& FontsMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// The font of each static control that was given one.
std::unordered_map<HWND, HFONT>& Fonts() {
  static auto* fonts = new std::unordered_map<HWND, HFONT>;
  return *fonts;
}

HFONT FontOf(HWND window) {
  std::lock_guard<std::mutex> lock(FontsMutex());
  auto found = Fonts().find(window);
  return found == Fonts().end() ? nullptr : found->second;
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(window, &client);
  // The parent's answer, else the default colours of a static control.
  HWND parent = GetParent(window);
  HBRUSH brush = nullptr;
  if (parent) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  }
  if (!brush) {
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProcA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  }
  FillRect(dc, &client, brush);
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  const HFONT font = FontOf(window);
  HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  UINT format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  if (GetWindowLongPtrA(window, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
  DrawTextA(dc, text.c_str(), length, &client, format);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: {
      std::lock_guard<std::mutex> lock(FontsMutex());
      Fonts().erase(window);
      break;
    }
    case WM_SETFONT: {
      {
        std::lock_guard<std::mutex> lock(FontsMutex());
        Fonts()[window] = reinterpret_cast<HFONT>(wParam);
      }
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FontOf(window));
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;  // painting fills the background with the parent's brush
    case WM_PAINT:
      Paint(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registered for any module as the library loads, as a system class is.
const ATOM kStaticClass = [] {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = StaticProcedure;
  windowClass.lpszClassName = "Static";
  return RegisterClassA(&windowClass);
}();

}  // namespace
