// The system's "Static" class: a text drawn left-aligned and broken at spaces
// to the control's width (SS_LEFT), with '&' marking a mnemonic unless
// SS_NOPREFIX. It takes no input (WM_NCHITTEST answers HTTRANSPARENT, so
// clicks reach the window beneath) and no focus, and asks its parent for
// colours with WM_CTLCOLORSTATIC.
#include <windows.h>

#include "platform/win32/controls/ControlWindows.h"

#include <string>

namespace {

using Win32StandIn::ControlTable;

struct StaticState {
  HFONT font = nullptr;
};

ControlTable<StaticState>& Statics() {
  static auto* table = new ControlTable<StaticState>;
  return *table;
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, Win32StandIn::AskControlColours(window, WM_CTLCOLORSTATIC, dc));
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window, &text[0], length + 1);
  HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(Statics().Read(window).font));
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
    case WM_SETTEXT:
      return Win32StandIn::SetTextAndRepaint(window, wParam, lParam);
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      // The text looks the same either way: no repaint.
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      break;
  }
  LRESULT result = 0;
  if (Win32StandIn::HandleCommonMessage(Statics(), window, message, wParam, lParam, Paint, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

const ATOM kStaticClass = Win32StandIn::RegisterControlClass("Static", StaticProcedure);

}  // namespace
