// The system's "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST): a box
// showing the selected item, whose list of items opens on a press, on F4 or
// on Alt+Down.
//
// The list shows nothing: opening it sends CBN_DROPDOWN, then takes the
// choice from the modal-answer script (ModalKind::DropDownList: the chosen
// index, or -1 for a cancel). A choice sends CBN_SELENDOK, then, when the
// selection changed, selects the item and sends CBN_SELCHANGE; a cancel, an
// answer that does not fit and a missing one send CBN_SELENDCANCEL; either
// way CBN_CLOSEUP comes last. The scroll-bar styles belong to the list: the
// box takes them out of its own style as it is made, so they take nothing
// from its client area.
#include <windows.h>

#include "platform/win32/ModalCalls.h"
#include "platform/win32/controls/ControlWindows.h"
#include "testdriver/Controls.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using Win32StandIn::ControlTable;

constexpr int kArrowWidth = 17;  // the drop-down button at the right
constexpr int kTextMargin = 2;

struct ComboBoxState {
  std::vector<std::string> items;
  int selection = -1;
  long long reserved = 0;  // items announced by CB_INITSTORAGE
  HFONT font = nullptr;
  bool dropped = false;
};

ControlTable<ComboBoxState>& ComboBoxes() {
  static auto* table = new ControlTable<ComboBoxState>;
  return *table;
}

int Count(const ComboBoxState& state) { return static_cast<int>(state.items.size()); }

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += '\n';
    text += items[i];
  }
  return text;
}

// The list's answer: the chosen index, or -1 for a cancel (also when nothing
// fitting was scripted).
long long AskForChoice(HWND window) {
  const ComboBoxState state = ComboBoxes().Read(window);
  Win32TestDriver::ModalCall call;
  call.kind = Win32TestDriver::ModalKind::DropDownList;
  call.owner = reinterpret_cast<uintptr_t>(window);
  call.text = Joined(state.items);
  call.flags = static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE));
  call.selection = state.selection;
  const long long count = Count(state);
  Win32TestDriver::ModalAnswer answer;
  const bool answered = Win32StandIn::AnswerModalCall(
      call, [count](const Win32TestDriver::ModalAnswer& candidate) { return candidate.code >= -1 && candidate.code < count; },
      answer);
  return answered ? answer.code : -1;
}

// Opens the list and closes it again with the script's answer. Stops as soon
// as the parent destroys the box while being told.
void Open(HWND window) {
  if (!IsWindowEnabled(window)) return;
  const bool opened = ComboBoxes().Update(window, [](ComboBoxState& state) {
    if (state.dropped) return false;
    state.dropped = true;
    return true;
  });
  if (!opened) return;
  using Win32StandIn::NotifyParent;
  if (!NotifyParent(window, CBN_DROPDOWN)) return;
  const long long choice = AskForChoice(window);
  if (choice >= 0) {
    if (!NotifyParent(window, CBN_SELENDOK)) return;
    const bool changed = ComboBoxes().Update(window, [choice](ComboBoxState& state) {
      if (choice >= Count(state) || choice == state.selection) return false;
      state.selection = static_cast<int>(choice);
      return true;
    });
    if (changed) {
      InvalidateRect(window, nullptr, TRUE);
      if (!NotifyParent(window, CBN_SELCHANGE)) return;
    }
  } else if (!NotifyParent(window, CBN_SELENDCANCEL)) {
    return;
  }
  ComboBoxes().Update(window, [](ComboBoxState& state) { state.dropped = false; });
  NotifyParent(window, CBN_CLOSEUP);
}

LRESULT Insert(HWND window, int index, LPARAM text) {
  const std::string item = text ? reinterpret_cast<LPCSTR>(text) : "";
  const LRESULT at = ComboBoxes().Update(window, [index, &item](ComboBoxState& state) -> LRESULT {
    const int count = Count(state);
    const int position = index < 0 ? count : index;
    if (position > count) return CB_ERR;
    state.items.insert(state.items.begin() + position, item);
    if (state.selection >= position) ++state.selection;
    return position;
  });
  InvalidateRect(window, nullptr, TRUE);
  return at;
}

LRESULT Remove(HWND window, int index) {
  const LRESULT left = ComboBoxes().Update(window, [index](ComboBoxState& state) -> LRESULT {
    if (index < 0 || index >= Count(state)) return CB_ERR;
    state.items.erase(state.items.begin() + index);
    if (state.selection == index) {
      state.selection = -1;
    } else if (state.selection > index) {
      --state.selection;
    }
    return Count(state);
  });
  InvalidateRect(window, nullptr, TRUE);
  return left;
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  const ComboBoxState state = ComboBoxes().Read(window);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, Win32StandIn::AskControlColours(window, WM_CTLCOLOREDIT, dc));
  RECT arrow{std::max<LONG>(client.right - kArrowWidth, 0), 0, client.right, client.bottom};
  FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
  Win32StandIn::OutlineRect(dc, arrow, GetSysColorBrush(COLOR_BTNSHADOW));
  const int middleX = (arrow.left + arrow.right) / 2;
  const int middleY = client.bottom / 2;
  for (int row = 0; row < 3; ++row) {  // a small triangle pointing down
    RECT line{middleX - 3 + row, middleY - 1 + row, middleX + 4 - row, middleY + row};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNTEXT));
  }
  RECT field{0, 0, arrow.left, client.bottom};
  const bool focused = GetFocus() == window;
  if (focused) {
    RECT inside = field;
    InflateRect(&inside, -1, -1);
    FillRect(dc, &inside, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  if (state.selection >= 0 && state.selection < Count(state)) {
    const std::string& text = state.items[static_cast<size_t>(state.selection)];
    HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(state.font));
    SetBkMode(dc, TRANSPARENT);
    field.left += kTextMargin;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &field, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      ComboBoxes().Reset(window);
      const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
      SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case CB_ADDSTRING:
      return Insert(window, -1, lParam);
    case CB_INSERTSTRING:
      return Insert(window, static_cast<int>(wParam), lParam);
    case CB_DELETESTRING:
      return Remove(window, static_cast<int>(wParam));
    case CB_RESETCONTENT:
      ComboBoxes().Update(window, [](ComboBoxState& state) {
        state.items.clear();
        state.selection = -1;
      });
      InvalidateRect(window, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(ComboBoxes().Read(window));
    case CB_INITSTORAGE:
      return ComboBoxes().Update(window, [wParam](ComboBoxState& state) {
        state.reserved = std::min<long long>(state.reserved + static_cast<long long>(std::min<WPARAM>(wParam, INT_MAX)), INT_MAX);
        return static_cast<LRESULT>(state.reserved);
      });
    case CB_SETCURSEL: {
      const int index = static_cast<int>(wParam);
      const LRESULT result = ComboBoxes().Update(window, [index](ComboBoxState& state) -> LRESULT {
        state.selection = index >= 0 && index < Count(state) ? index : -1;
        return state.selection >= 0 ? state.selection : CB_ERR;
      });
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case CB_GETCURSEL:
      return ComboBoxes().Read(window).selection;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsWindowEnabled(window)) return 0;
      SetFocus(window);
      Open(window);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 || (wParam == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000))) Open(window);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default:
      break;
  }
  LRESULT result = 0;
  if (Win32StandIn::HandleCommonMessage(ComboBoxes(), window, message, wParam, lParam, Paint, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

const ATOM kComboBoxClass = Win32StandIn::RegisterControlClass("ComboBox", ComboBoxProcedure);

}  // namespace

namespace Win32TestDriver {

bool ReadComboBox(HWND comboBox, ComboBoxFacts& facts) {
  ComboBoxState state;
  if (!ComboBoxes().ReadLive(comboBox, state)) return false;
  facts.items = state.items;
  facts.selection = state.selection;
  facts.dropped = state.dropped;
  return true;
}

}  // namespace Win32TestDriver
