// The tooltip control, "tooltips_class32": a pop-up owned by its parent's
// top-level window, hidden until a tip shows.
//
// The control sees the pointer only through relayed messages. A relayed
// WM_MOUSEMOVE over a tool of an active control starts the initial delay
// (the reshow delay when it moves from the tool whose tip shows to another
// one) on the stand-in's clock; when it runs out the tip shows the tool's
// text, wrapped at the maximum width, below the pointer, and hides again
// after the autopop delay. It does not show again for that tool until the
// pointer has been somewhere else or the control was deactivated. A relayed
// move outside every tool, a relayed press and TTM_ACTIVATE with FALSE hide
// the tip and forget the tool under the pointer. TTM_POPUP shows the tip of
// that tool at once.
#include <commctrl.h>

#include "platform/win32/controls/ControlWindows.h"
#include "platform/win32/user/UserState.h"
#include "testdriver/Controls.h"

#include <cstddef>
#include <string>
#include <vector>

static_assert(offsetof(TTTOOLINFOA, lParam) == TTTOOLINFOA_V1_SIZE, "version 1 ends after lpszText");
static_assert(offsetof(TTTOOLINFOA, lpReserved) == TTTOOLINFOA_V2_SIZE, "version 2 ends after lParam");
static_assert(sizeof(TTTOOLINFOA) == TTTOOLINFOA_V3_SIZE, "version 3 is the whole record");

namespace {

// The system's double-click time, from which the default delays follow.
constexpr int kDoubleClickTime = 500;
// Timer ids of the control's own window, out of the way of a subclasser's.
constexpr UINT_PTR kShowTimer = 0x7A00;
constexpr UINT_PTR kHideTimer = 0x7A01;
// Between the text and the tip's one-pixel border.
constexpr int kPadding = 2;
// The tip's top-left corner lies this far below the pointer.
constexpr int kBelowPointer = 20;
constexpr int kNoTool = -1;

struct Tool {
  UINT flags = 0;
  HWND window = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;
};

struct Tooltip {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  // Indexed by TTDT_RESHOW, TTDT_AUTOPOP, TTDT_INITIAL; -1: the default.
  int delays[4] = {-1, -1, -1, -1};
  COLORREF background = 0;
  COLORREF foreground = 0;
  HFONT font = nullptr;     // WM_SETFONT
  HFONT ownFont = nullptr;  // made with the window, deleted with it
  // The tool under the pointer by the last relayed message, and whether the
  // initial (or reshow) delay runs for it or its tip has been and gone.
  int current = kNoTool;
  bool pending = false;
  bool spent = false;
  int shown = kNoTool;  // the tool whose tip shows
  POINT pointer{0, 0};  // on the screen, at the last relayed message
};

Win32StandIn::ControlTable<Tooltip>& Tooltips() {
  static auto* table = new Win32StandIn::ControlTable<Tooltip>;
  return *table;
}

int DelayOf(const Tooltip& tip, WPARAM which) {
  if (which < TTDT_RESHOW || which > TTDT_INITIAL) return 0;
  if (tip.delays[which] >= 0) return tip.delays[which];
  switch (which) {
    case TTDT_RESHOW:
      return kDoubleClickTime / 5;
    case TTDT_AUTOPOP:
      return kDoubleClickTime * 10;
    default:
      return kDoubleClickTime;
  }
}

HFONT FontOf(const Tooltip& tip) { return tip.font ? tip.font : tip.ownFont; }

// The pop-up that the system makes of every tooltip: without WS_CHILD, with
// WS_POPUP, owned by the top-level window of the parent it was created with.
void MakeOwnedPopup(HWND window) {
  using namespace Win32StandIn;
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return;
  if ((found->style & WS_CHILD) && found->parent) {
    Window* parent = FindWindowLocked(found->parent);
    UnlinkLocked(*found);
    found->parent = nullptr;
    SetOwnerLocked(*found, parent ? RootLocked(parent) : nullptr);
    InsertAtTopLocked(*found);
  }
  found->style = (found->style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
}

HFONT MakeStatusFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return nullptr;
  return CreateFontIndirectA(&metrics.lfStatusFont);
}

UINT TextFlags(HWND window, const Tooltip& tip) {
  UINT flags = 0;
  if (GetWindowLongPtrA(window, GWL_STYLE) & TTS_NOPREFIX) flags |= DT_NOPREFIX;
  if (tip.maxWidth >= 0) flags |= DT_WORDBREAK;
  return flags;
}

// The text's extent as the tip lays it out.
SIZE MeasureText(HWND window, const Tooltip& tip, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(tip));
  RECT box{0, 0, tip.maxWidth >= 0 ? tip.maxWidth : 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, TextFlags(window, tip) | DT_CALCRECT);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

void Hide(HWND window) {
  const int shown = Tooltips().Update(window, [](Tooltip& tip) {
    const int was = tip.shown;
    tip.shown = kNoTool;
    return was;
  });
  KillTimer(window, kHideTimer);
  if (shown != kNoTool) ShowWindow(window, SW_HIDE);
}

// The tip's outer size around the text of the tool it shows.
SIZE TipSize(HWND window, const Tooltip& tip) {
  const SIZE text = MeasureText(window, tip, tip.tools[static_cast<size_t>(tip.shown)].text);
  return SIZE{text.cx + 2 * (kPadding + 1), text.cy + 2 * (kPadding + 1)};
}

// Sizes a tip that shows around its text again, keeping its place.
void Resize(HWND window) {
  const Tooltip tip = Tooltips().Read(window);
  if (tip.shown == kNoTool) return;
  const SIZE size = TipSize(window, tip);
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, TRUE);
}

// Shows the tool's tip below the pointer, above other windows, and starts
// the autopop delay.
void Show(HWND window, int tool) {
  KillTimer(window, kShowTimer);
  const Tooltip tip = Tooltips().Update(window, [tool](Tooltip& state) {
    state.pending = false;
    state.shown = tool;
    return state;
  });
  const SIZE size = TipSize(window, tip);
  SetWindowPos(window, HWND_TOPMOST, tip.pointer.x, tip.pointer.y + kBelowPointer, size.cx, size.cy, SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, TRUE);
  ShowWindow(window, SW_SHOWNA);
  SetTimer(window, kHideTimer, static_cast<UINT>(DelayOf(tip, TTDT_AUTOPOP)), nullptr);
}

// Stops the delay and forgets the tool under the pointer.
void Reset(HWND window) {
  KillTimer(window, kShowTimer);
  Tooltips().Update(window, [](Tooltip& tip) {
    tip.current = kNoTool;
    tip.pending = false;
    tip.spent = false;
  });
  Hide(window);
}

int FindTool(const Tooltip& tip, const MSG& message) {
  for (size_t i = 0; i < tip.tools.size(); ++i) {
    const Tool& tool = tip.tools[i];
    if (tool.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(tool.id) == message.hwnd) return static_cast<int>(i);
    } else if (tool.window == message.hwnd) {
      const POINT point{static_cast<SHORT>(LOWORD(message.lParam)), static_cast<SHORT>(HIWORD(message.lParam))};
      if (PtInRect(&tool.rect, point)) return static_cast<int>(i);
    }
  }
  return kNoTool;
}

void MoveOver(HWND window, const MSG& message) {
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  const Tooltip tip = Tooltips().Update(window, [pointer](Tooltip& state) {
    state.pointer = pointer;
    return state;
  });
  if (!tip.active) return;
  const int tool = FindTool(tip, message);
  if (tool == kNoTool) {
    Reset(window);
    return;
  }
  if (tool == tip.shown) return;
  if (tool == tip.current && (tip.pending || tip.spent)) return;
  // From a tip that shows to another tool: the shorter reshow delay.
  const bool reshow = tip.shown != kNoTool;
  Hide(window);
  Tooltips().Update(window, [tool](Tooltip& state) {
    state.current = tool;
    state.pending = true;
    state.spent = false;
  });
  SetTimer(window, kShowTimer, static_cast<UINT>(DelayOf(tip, reshow ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
}

LRESULT Relay(HWND window, const MSG* message) {
  if (!message) return 0;
  switch (message->message) {
    case WM_MOUSEMOVE:
      MoveOver(window, *message);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      Reset(window);
      break;
    default:
      break;
  }
  return 0;
}

// One of the record's documented version sizes.
bool ValidRecord(const TTTOOLINFOA* info) {
  return info && (info->cbSize == TTTOOLINFOA_V1_SIZE || info->cbSize == TTTOOLINFOA_V2_SIZE ||
                  info->cbSize == TTTOOLINFOA_V3_SIZE);
}

// The record's text: a string; a resource id or a callback gives none.
std::string TextOf(const TTTOOLINFOA& info) {
  const auto address = reinterpret_cast<uintptr_t>(info.lpszText);
  return address > 0xFFFF && info.lpszText != reinterpret_cast<LPSTR>(-1) ? std::string(info.lpszText) : std::string();
}

LRESULT AddTool(HWND window, const TTTOOLINFOA* info) {
  if (!ValidRecord(info)) return FALSE;
  Tool tool;
  tool.flags = info->uFlags;
  tool.window = info->hwnd;
  tool.id = info->uId;
  tool.rect = info->rect;
  tool.text = TextOf(*info);
  Tooltips().Update(window, [&tool](Tooltip& tip) { tip.tools.push_back(tool); });
  return TRUE;
}

void UpdateText(HWND window, const TTTOOLINFOA* info) {
  if (!ValidRecord(info)) return;
  const std::string text = TextOf(*info);
  const bool showsIt = Tooltips().Update(window, [info, &text](Tooltip& tip) {
    bool shows = false;
    for (size_t i = 0; i < tip.tools.size(); ++i) {
      Tool& tool = tip.tools[i];
      if (tool.window != info->hwnd || tool.id != info->uId) continue;
      tool.text = text;
      shows = shows || tip.shown == static_cast<int>(i);
    }
    return shows;
  });
  if (showsIt) Resize(window);
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  const Tooltip tip = Tooltips().Read(window);
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH background = CreateSolidBrush(tip.background);
  FillRect(dc, &client, background);
  DeleteObject(background);
  HBRUSH border = CreateSolidBrush(tip.foreground);
  Win32StandIn::OutlineRect(dc, client, border);
  DeleteObject(border);
  if (tip.shown != kNoTool) {
    const std::string& text = tip.tools[static_cast<size_t>(tip.shown)].text;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(tip));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tip.foreground);
    RECT box{client.left + kPadding + 1, client.top + kPadding + 1, client.right - kPadding - 1,
             client.bottom - kPadding - 1};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, TextFlags(window, tip));
    SelectObject(dc, oldFont);
  }
  EndPaint(window, &paint);
}

void Create(HWND window) {
  MakeOwnedPopup(window);
  Tooltip tip;
  tip.background = GetSysColor(COLOR_INFOBK);
  tip.foreground = GetSysColor(COLOR_INFOTEXT);
  tip.ownFont = MakeStatusFont();
  Tooltips().Reset(window, tip);
}

void Forget(HWND window) {
  const HFONT own = Tooltips().Read(window).ownFont;
  Tooltips().Erase(window);
  if (own) DeleteObject(own);
}

LRESULT CALLBACK TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      Create(window);
      break;
    case WM_NCDESTROY:
      Forget(window);
      break;
    case TTM_ACTIVATE:
      if (wParam) {
        Tooltips().Update(window, [](Tooltip& tip) { tip.active = true; });
      } else {
        Reset(window);
        Tooltips().Update(window, [](Tooltip& tip) { tip.active = false; });
      }
      return 0;
    case TTM_SETDELAYTIME: {
      if (wParam < TTDT_RESHOW || wParam > TTDT_INITIAL) return 0;
      const auto time = static_cast<SHORT>(LOWORD(lParam));
      Tooltips().Update(window, [wParam, time](Tooltip& tip) { tip.delays[wParam] = time < 0 ? -1 : time; });
      return 0;
    }
    case TTM_GETDELAYTIME:
      return DelayOf(Tooltips().Read(window), wParam);
    case TTM_ADDTOOLA:
      return AddTool(window, reinterpret_cast<const TTTOOLINFOA*>(lParam));
    case TTM_RELAYEVENT:
      return Relay(window, reinterpret_cast<const MSG*>(lParam));
    case TTM_UPDATETIPTEXTA:
      UpdateText(window, reinterpret_cast<const TTTOOLINFOA*>(lParam));
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(Tooltips().Read(window).tools.size());
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
      Tooltips().Update(window, [message, wParam](Tooltip& tip) {
        (message == TTM_SETTIPBKCOLOR ? tip.background : tip.foreground) = static_cast<COLORREF>(wParam);
      });
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      const LRESULT previous = Tooltips().Update(window, [lParam](Tooltip& tip) {
        const int before = tip.maxWidth;
        tip.maxWidth = static_cast<int>(lParam);
        return static_cast<LRESULT>(before);
      });
      Resize(window);
      return previous;
    }
    case TTM_POPUP: {
      const Tooltip tip = Tooltips().Read(window);
      if (tip.active && tip.current != kNoTool) Show(window, tip.current);
      return 0;
    }
    case WM_SETFONT:
      Tooltips().Update(window, [wParam](Tooltip& tip) { tip.font = reinterpret_cast<HFONT>(wParam); });
      Resize(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FontOf(Tooltips().Read(window)));
    case WM_TIMER:
      if (wParam == kShowTimer) {
        KillTimer(window, kShowTimer);
        const Tooltip tip = Tooltips().Read(window);
        if (tip.active && tip.pending && tip.current != kNoTool) Show(window, tip.current);
        return 0;
      }
      if (wParam == kHideTimer) {
        Hide(window);
        Tooltips().Update(window, [](Tooltip& tip) { tip.spent = true; });
        return 0;
      }
      break;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registered for any module as the library loads, as the common controls
// library registers its classes.
const ATOM kTooltipClass = Win32StandIn::RegisterControlClass(TOOLTIPS_CLASSA, TooltipProcedure);

}  // namespace

namespace Win32TestDriver {

bool ReadTooltip(HWND tooltip, TooltipFacts& facts) {
  facts = TooltipFacts{};
  Tooltip tip;
  if (!Tooltips().ReadLive(tooltip, tip)) return false;
  facts.showing = tip.shown != kNoTool && IsWindowVisible(tooltip);
  if (facts.showing) facts.text = tip.tools[static_cast<size_t>(tip.shown)].text;
  for (const Tool& tool : tip.tools) facts.toolTexts.push_back(tool.text);
  facts.active = tip.active;
  facts.background = tip.background;
  facts.textColor = tip.foreground;
  facts.initialDelay = DelayOf(tip, TTDT_INITIAL);
  facts.reshowDelay = DelayOf(tip, TTDT_RESHOW);
  facts.autopopDelay = DelayOf(tip, TTDT_AUTOPOP);
  facts.maxWidth = tip.maxWidth;
  facts.font = FontOf(tip);
  return true;
}

}  // namespace Win32TestDriver
