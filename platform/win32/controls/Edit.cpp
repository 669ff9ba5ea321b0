// The system's "Edit" class, single line (ES_AUTOHSCROLL): a text with a
// caret and a selection (from the anchor to the caret).
//
// Every change of the text, by typing, Backspace, Delete or WM_SETTEXT, sends
// the parent EN_UPDATE then EN_CHANGE, the new text already in place. Typing
// replaces the selection with a printable character (in upper or lower case
// under ES_UPPERCASE or ES_LOWERCASE, read from the live style; refused under
// ES_READONLY); Return, Tab and Escape are left to whoever handles them
// first. A press puts the caret at the nearest character boundary and takes
// the focus. The box scrolls sideways so that the caret stays in view.
#include <windows.h>

#include "platform/win32/controls/ControlWindows.h"
#include "testdriver/Controls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

using Win32StandIn::ControlTable;

constexpr int kMargin = 1;  // between the client area's left edge and the text

struct EditState {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
  char passwordChar = 0;
  HFONT font = nullptr;
  int scroll = 0;  // pixels of the text scrolled out at the left
};

ControlTable<EditState>& Edits() {
  static auto* table = new ControlTable<EditState>;
  return *table;
}

size_t SelectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }
size_t SelectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

// What painting shows: the text, or one password character for each of its
// characters.
std::string Shown(const EditState& state) {
  return state.passwordChar ? std::string(state.text.size(), state.passwordChar) : state.text;
}

LONG_PTR Style(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

// After a change of the text: repaint, then EN_UPDATE and EN_CHANGE unless
// the parent destroyed the box meanwhile.
void TextChanged(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  if (Win32StandIn::NotifyParent(window, EN_UPDATE)) Win32StandIn::NotifyParent(window, EN_CHANGE);
}

void MovedCaret(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// Replaces the selection with insert; a change of the text tells the parent.
void ReplaceSelection(HWND window, const std::string& insert) {
  const bool changed = Edits().Update(window, [&insert](EditState& state) {
    const size_t start = SelectionStart(state);
    const size_t length = SelectionEnd(state) - start;
    if (length == 0 && insert.empty()) return false;
    state.text.replace(start, length, insert);
    state.anchor = state.caret = start + insert.size();
    return true;
  });
  if (changed) TextChanged(window);
}

// Deletes the selection, or else the character before (backwards) or after
// the caret.
void Delete(HWND window, bool backwards) {
  if (Style(window) & ES_READONLY) return;
  Edits().Update(window, [backwards](EditState& state) {
    if (state.anchor != state.caret) return;
    if (backwards && state.caret > 0) state.anchor = state.caret - 1;
    if (!backwards && state.caret < state.text.size()) state.anchor = state.caret + 1;
  });
  ReplaceSelection(window, std::string());
}

void TypeCharacter(HWND window, unsigned char character) {
  const LONG_PTR style = Style(window);
  if (style & ES_READONLY) return;
  if (style & ES_UPPERCASE) character = static_cast<unsigned char>(std::toupper(character));
  if (style & ES_LOWERCASE) character = static_cast<unsigned char>(std::tolower(character));
  ReplaceSelection(window, std::string(1, static_cast<char>(character)));
}

void MoveCaret(HWND window, WPARAM key) {
  const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  Edits().Update(window, [key, extend](EditState& state) {
    const bool selection = state.anchor != state.caret;
    size_t caret = state.caret;
    switch (key) {
      case VK_LEFT:
        caret = selection && !extend ? SelectionStart(state) : (caret > 0 ? caret - 1 : 0);
        break;
      case VK_RIGHT:
        caret = selection && !extend ? SelectionEnd(state) : std::min(caret + 1, state.text.size());
        break;
      case VK_HOME:
        caret = 0;
        break;
      default:  // VK_END
        caret = state.text.size();
        break;
    }
    state.caret = caret;
    if (!extend) state.anchor = caret;
  });
  MovedCaret(window);
}

// A memory DC with the box's font, for measuring.
class MeasuringDC {
 public:
  explicit MeasuringDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, Win32StandIn::ControlFontOrDefault(font));
  }
  ~MeasuringDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

int Width(HDC dc, const std::string& text, size_t count) {
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(count), &extent);
  return extent.cx;
}

// The character boundary nearest to x in the client area.
size_t BoundaryAt(HWND window, int x) {
  const EditState state = Edits().Read(window);
  const std::string shown = Shown(state);
  MeasuringDC measuring(state.font);
  const int target = x - kMargin + state.scroll;
  size_t best = 0;
  int bestDistance = std::abs(target);
  for (size_t i = 1; i <= shown.size(); ++i) {
    const int distance = std::abs(Width(measuring.Get(), shown, i) - target);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void Press(HWND window, LPARAM lParam) {
  SetFocus(window);
  const size_t at = BoundaryAt(window, static_cast<SHORT>(LOWORD(lParam)));
  Edits().Update(window, [at](EditState& state) { state.anchor = state.caret = std::min(at, state.text.size()); });
  MovedCaret(window);
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  const LONG_PTR style = Style(window);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const bool focused = GetFocus() == window;
  RECT client{};
  GetClientRect(window, &client);
  const UINT request = (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  FillRect(dc, &client, Win32StandIn::AskControlColours(window, request, dc));
  EditState state = Edits().Read(window);
  HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(state.font));
  const std::string shown = Shown(state);
  // Keep the caret in view.
  const int caretX = Width(dc, shown, state.caret);
  const int room = std::max<int>(client.right - 2 * kMargin, 1);
  if (caretX - state.scroll >= room) state.scroll = caretX - room + 1;
  if (caretX < state.scroll) state.scroll = caretX;
  const int scroll = state.scroll;
  Edits().Update(window, [scroll](EditState& kept) { kept.scroll = scroll; });

  SIZE cell{0, 0};
  GetTextExtentPoint32A(dc, " ", 1, &cell);
  const int top = std::max<int>((client.bottom - cell.cy) / 2, 0);
  const int left = kMargin - scroll;
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  TextOutA(dc, left, top, shown.c_str(), static_cast<int>(shown.size()));
  const size_t start = SelectionStart(state);
  const size_t end = SelectionEnd(state);
  if (focused && start != end) {
    const int from = left + Width(dc, shown, start);
    RECT selected{from, top, left + Width(dc, shown, end), top + cell.cy};
    FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, from, top, shown.c_str() + start, static_cast<int>(end - start));
  } else if (focused) {
    RECT caret{left + caretX, top, left + caretX + 1, top + cell.cy};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT GetText(HWND window, WPARAM size, LPSTR buffer) {
  if (!buffer || size == 0) return 0;
  const std::string text = Edits().Read(window).text;
  const size_t count = std::min<size_t>(text.size(), size - 1);
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

void SetSelection(HWND window, WPARAM anchorParameter, LPARAM caretParameter) {
  const int anchor = static_cast<int>(anchorParameter);
  const int caret = static_cast<int>(caretParameter);
  Edits().Update(window, [anchor, caret](EditState& state) {
    const size_t length = state.text.size();
    if (anchor < 0) {
      state.anchor = state.caret;  // deselects, the caret stays
      return;
    }
    state.caret = caret < 0 ? length : std::min<size_t>(static_cast<size_t>(caret), length);
    state.anchor = std::min<size_t>(static_cast<size_t>(anchor), length);
  });
  MovedCaret(window);
}

LRESULT GetSelection(HWND window, WPARAM startOut, LPARAM endOut) {
  const EditState state = Edits().Read(window);
  const DWORD start = static_cast<DWORD>(SelectionStart(state));
  const DWORD end = static_cast<DWORD>(SelectionEnd(state));
  if (startOut) *reinterpret_cast<DWORD*>(startOut) = start;
  if (endOut) *reinterpret_cast<DWORD*>(endOut) = end;
  return MAKELONG(start, end);
}

LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      EditState state;
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create && create->lpszName) state.text = create->lpszName;
      Edits().Reset(window, state);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_SETTEXT: {
      const std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      Edits().Update(window, [&text](EditState& state) {
        state.text = text;
        state.anchor = state.caret = 0;
        state.scroll = 0;
      });
      TextChanged(window);
      return TRUE;
    }
    case WM_GETTEXT:
      return GetText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Edits().Read(window).text.size());
    case WM_CHAR: {
      const unsigned char character = static_cast<unsigned char>(wParam);
      if (character == VK_BACK) {
        Delete(window, true);
      } else if (character >= 0x20 && character != 0x7F) {
        TypeCharacter(window, character);
      }
      return 0;  // Return, Tab, Escape and other control characters do nothing here
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
          MoveCaret(window, wParam);
          break;
        case VK_DELETE:
          Delete(window, false);
          break;
        default:
          break;
      }
      return 0;
    case EM_SETSEL:
      SetSelection(window, wParam, lParam);
      return 0;
    case EM_GETSEL:
      return GetSelection(window, wParam, lParam);
    case EM_SETPASSWORDCHAR:
      Edits().Update(window, [wParam](EditState& state) { state.passwordChar = static_cast<char>(wParam); });
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case EM_SETREADONLY: {
      const LONG_PTR style = Style(window);
      SetWindowLongPtrA(window, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Press(window, lParam);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      Win32StandIn::NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      Win32StandIn::NotifyParent(window, EN_KILLFOCUS);
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (Win32StandIn::HandleCommonMessage(Edits(), window, message, wParam, lParam, Paint, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

const ATOM kEditClass = Win32StandIn::RegisterControlClass("Edit", EditProcedure, LoadCursorA(nullptr, IDC_IBEAM));

}  // namespace

namespace Win32TestDriver {

bool ReadEdit(HWND edit, EditFacts& facts) {
  EditState state;
  if (!Edits().ReadLive(edit, state)) return false;
  facts.text = state.text;
  facts.shown = Shown(state);
  facts.anchor = state.anchor;
  facts.caret = state.caret;
  return true;
}

}  // namespace Win32TestDriver
