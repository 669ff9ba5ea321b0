// What the stand-in's controls share: their per-window state tables, their
// identifiers, the WM_COMMAND notices they send their parent, the colours
// they ask it for, and registration as classes of any module.
#pragma once

#include <windows.h>

#include <mutex>
#include <unordered_map>

namespace Win32StandIn {

// The state of each window of one control class, under the table's own lock.
// A window's state is made at WM_NCCREATE (Reset) and dropped at
// WM_NCDESTROY (Erase); no window procedure runs while the lock is held, so
// each message copies what it needs (Read) or changes it in one step
// (Update).
template <class State>
class ControlTable {
 public:
  void Reset(HWND window, State state = State{}) {
    std::lock_guard<std::mutex> lock(mutex_);
    states_[window] = std::move(state);
  }
  void Erase(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    states_.erase(window);
  }
  // A copy of the window's state; a default state for a window the table
  // does not hold.
  State Read(HWND window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = states_.find(window);
    return found == states_.end() ? State{} : found->second;
  }
  // A copy of the state of a live window the table holds; false otherwise.
  bool ReadLive(HWND window, State& state) const {
    if (!IsWindow(window)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = states_.find(window);
    if (found == states_.end()) return false;
    state = found->second;
    return true;
  }
  // Runs change on the window's state (on a scratch state when the table does
  // not hold the window) and answers what change answers.
  template <class Change>
  auto Update(HWND window, const Change& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = states_.find(window);
    State scratch{};
    return change(found == states_.end() ? scratch : found->second);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HWND, State> states_;
};

// The messages that keep a control's state, for a State with a font member:
// WM_NCCREATE and WM_NCDESTROY make and drop the window's state (then go on
// to DefWindowProcA) and WM_SETFONT sets the font (the low word of lParam
// asks for a repaint). True when message was one of them, with its answer in
// result.
template <class State>
bool HandleStateMessage(ControlTable<State>& table, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_NCCREATE:
      table.Reset(window);
      result = DefWindowProcA(window, message, wParam, lParam);
      return true;
    case WM_NCDESTROY:
      table.Erase(window);
      result = DefWindowProcA(window, message, wParam, lParam);
      return true;
    case WM_SETFONT:
      table.Update(window, [wParam](State& state) { state.font = reinterpret_cast<HFONT>(wParam); });
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return true;
    default:
      return false;
  }
}

// The messages every control answers alike: those of HandleStateMessage,
// WM_GETFONT reads the font, WM_SETFOCUS, WM_KILLFOCUS and WM_ENABLE
// repaint, WM_ERASEBKGND draws nothing (painting fills the whole client
// area) and WM_PAINT calls paint. True when message was one of them, with
// its answer in result; a control that does more (or less) for one of them
// handles it before.
template <class State>
bool HandleCommonMessage(ControlTable<State>& table, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         void (*paint)(HWND), LRESULT& result) {
  if (HandleStateMessage(table, window, message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(table.Read(window).font);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT:
      paint(window);
      return true;
    default:
      return false;
  }
}

// WM_SETTEXT for a control that shows its text: DefWindowProcA stores it,
// then the control repaints; answers DefWindowProcA's answer.
LRESULT SetTextAndRepaint(HWND control, WPARAM wParam, LPARAM lParam);

// Registers a control class for any module; answers its atom.
ATOM RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor = nullptr);

// The identifier a child control was created with (its menu argument).
UINT_PTR ControlIdentifier(HWND control);

// Sends the control's parent WM_COMMAND: wParam the identifier with code in
// the high word, lParam the control. Answers false when the control no longer
// exists afterwards (the parent may destroy it while told), so the caller
// stops touching it.
bool NotifyParent(HWND control, WORD code);

// Asks the control's parent for the colours to paint with (message is one of
// WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN; wParam dc, lParam the
// control): the parent sets the DC's colours and answers the brush. Without
// a parent, or when it answers no brush, DefWindowProcA's colours and brush
// are taken.
HBRUSH AskControlColours(HWND control, UINT message, HDC dc);

// Draws a one-pixel outline just inside rect with brush.
void OutlineRect(HDC dc, const RECT& rect, HBRUSH brush);

// The font the control was given with WM_SETFONT, else DEFAULT_GUI_FONT.
HGDIOBJ ControlFontOrDefault(HFONT font);

}  // namespace Win32StandIn
