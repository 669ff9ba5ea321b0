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
  bool Has(HWND window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return states_.count(window) != 0;
  }
  // A copy of the window's state; a default state for a window the table
  // does not hold.
  State Read(HWND window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = states_.find(window);
    return found == states_.end() ? State{} : found->second;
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
