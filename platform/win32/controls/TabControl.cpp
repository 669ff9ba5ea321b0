// The tab control, "SysTabControl32": a row of tabs, one of them selected.
//
// Tabs lie from the client area's top-left in rows 20 px high, each as wide
// as its title's extent in the control's font plus 12 px, plus 16 when it has
// an image. With TCS_MULTILINE (read from the style each time) a tab that
// would pass the right edge starts a new row; otherwise the row runs on past
// it. A press on a tab other than the selected one asks the parent
// (TCN_SELCHANGING) and, unless it answers TRUE, selects it and tells the
// parent (TCN_SELCHANGE). The control takes no focus and paints plainly.
#include <commctrl.h>

#include "platform/win32/controls/ControlWindows.h"
#include "testdriver/Controls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kTabPadding = 12;
constexpr int kImageWidth = 16;
constexpr int kTabHeight = 20;

struct Tab {
  std::string title;
  int image = -1;
};

struct TabControl {
  std::vector<Tab> tabs;
  int selected = -1;
  HFONT font = nullptr;  // WM_SETFONT; null draws in DEFAULT_GUI_FONT
};

Win32StandIn::ControlTable<TabControl>& Tabs() {
  static auto* table = new Win32StandIn::ControlTable<TabControl>;
  return *table;
}

// A copy of the control's state (empty for a window that is not a tab control).
TabControl Snapshot(HWND window) { return Tabs().Read(window); }

// Runs change on the control's state under the table's lock.
template <class Change>
auto Update(HWND window, const Change& change) {
  return Tabs().Update(window, change);
}

// The tabs' rectangles in client coordinates.
std::vector<RECT> LayOut(HWND window, const TabControl& control) {
  std::vector<RECT> rects;
  if (control.tabs.empty()) return rects;
  RECT client{};
  GetClientRect(window, &client);
  const bool multiLine = (GetWindowLongPtrA(window, GWL_STYLE) & TCS_MULTILINE) != 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(control.font));
  int x = 0, y = 0;
  for (const Tab& tab : control.tabs) {
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, tab.title.c_str(), static_cast<int>(tab.title.size()), &extent);
    const int width = extent.cx + kTabPadding + (tab.image >= 0 ? kImageWidth : 0);
    if (multiLine && x > 0 && x + width > client.right) {
      x = 0;
      y += kTabHeight;
    }
    rects.push_back(RECT{x, y, x + width, y + kTabHeight});
    x += width;
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return rects;
}

LRESULT Notify(HWND window, UINT code) {
  NMHDR header{window, Win32StandIn::ControlIdentifier(window), code};
  HWND parent = GetParent(window);
  return parent ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

void Press(HWND window, POINT point) {
  const TabControl control = Snapshot(window);
  const std::vector<RECT> rects = LayOut(window, control);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!PtInRect(&rects[i], point)) continue;
    const int index = static_cast<int>(i);
    if (index == control.selected) return;
    if (Notify(window, TCN_SELCHANGING)) return;
    Update(window, [index](TabControl& state) { state.selected = index; });
    InvalidateRect(window, nullptr, TRUE);
    Notify(window, TCN_SELCHANGE);
    return;
  }
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  const TabControl control = Snapshot(window);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const std::vector<RECT> rects = LayOut(window, control);
  HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(control.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& box = rects[i];
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom};
    FillRect(dc, &inside, GetSysColorBrush(static_cast<int>(i) == control.selected ? COLOR_WINDOW : COLOR_BTNFACE));
    const Tab& tab = control.tabs[i];
    const int textX = box.left + kTabPadding / 2 + (tab.image >= 0 ? kImageWidth : 0);
    TextOutA(dc, textX, box.top + 3, tab.title.c_str(), static_cast<int>(tab.title.size()));
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT Insert(HWND window, WPARAM position, const TCITEMA* item) {
  if (!item) return -1;
  Tab tab;
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.title = item->pszText;
  if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
  const LRESULT index = Update(window, [position, &tab](TabControl& state) {
    const size_t at = std::min<size_t>(position, state.tabs.size());
    state.tabs.insert(state.tabs.begin() + static_cast<ptrdiff_t>(at), tab);
    if (state.selected < 0) {
      state.selected = 0;  // the first tab of an empty control
    } else if (static_cast<int>(at) <= state.selected) {
      ++state.selected;  // the selected tab moved along
    }
    return static_cast<LRESULT>(at);
  });
  InvalidateRect(window, nullptr, TRUE);
  return index;
}

LRESULT CALLBACK TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_INSERTITEMA:
      return Insert(window, wParam, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_DELETEALLITEMS:
      Update(window, [](TabControl& state) {
        state.tabs.clear();
        state.selected = -1;
      });
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
      return Snapshot(window).selected;
    case TCM_SETCURSEL: {
      const LRESULT previous = Update(window, [wParam](TabControl& state) {
        const int before = state.selected;
        state.selected = wParam < state.tabs.size() ? static_cast<int>(wParam) : -1;
        return static_cast<LRESULT>(before);
      });
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case WM_LBUTTONDOWN:
      Press(window, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (Win32StandIn::HandleStateMessage(Tabs(), window, message, wParam, lParam, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registered for any module as the library loads, as the common controls
// library registers its classes.
const ATOM kTabControlClass = Win32StandIn::RegisterControlClass(WC_TABCONTROLA, TabControlProcedure);

}  // namespace

namespace Win32TestDriver {

bool ReadTabs(HWND tabControl, std::vector<TabFacts>& tabs) {
  tabs.clear();
  TabControl control;
  if (!Tabs().ReadLive(tabControl, control)) return false;
  const std::vector<RECT> rects = LayOut(tabControl, control);
  for (size_t i = 0; i < rects.size(); ++i) {
    tabs.push_back(TabFacts{control.tabs[i].title, control.tabs[i].image, rects[i]});
  }
  return true;
}

}  // namespace Win32TestDriver
