// Timers of a window or widget: native window timers of the owner's window.
#pragma once

#include "core/events/Command.h"
#include "core/timers/TimerProvider.h"

#include <windows.h>

#include <unordered_map>

namespace Pollux {
namespace GUI {

// TOwner offers GetHandle(): its native window, null while there is none. A
// timer's identifier is its command's address. The table of timers outlives
// native windows: RestartTimers arms them again on a new window. Everything
// runs on the owner's (GUI) thread.
template <class TOwner>
class TGUIWin32TimerProvider : public virtual System::ITimerProvider {
 public:
  explicit TGUIWin32TimerProvider(TOwner* owner) : m_owner(owner) { m_timers.max_load_factor(1.0f); }

  // Starts the window timer when the window exists; the table keeps the first
  // interval given for a command.
  void AddTimer(int ms, Core::ICommand* command) override {
    const UINT_PTR id = Identifier(command);
    if (HWND window = m_owner->GetHandle()) SetTimer(window, id, static_cast<UINT>(ms), nullptr);
    m_timers.emplace(id, static_cast<UINT>(ms));
  }

  void RemoveTimer(Core::ICommand* command, bool deleteIt) override {
    const UINT_PTR id = Identifier(command);
    if (HWND window = m_owner->GetHandle()) KillTimer(window, id);
    m_timers.erase(id);
    if (deleteIt && command) delete command;
  }

  // For WM_TIMER (wParam): runs the command of a registered identifier.
  bool RunTimer(UINT_PTR id) {
    if (id == 0 || m_timers.find(id) == m_timers.end()) return false;
    reinterpret_cast<Core::ICommand*>(id)->Execute();
    return true;
  }

  // After the owner's window has been created: arms every timer of the table on it.
  void RestartTimers() {
    HWND window = m_owner->GetHandle();
    if (!window) return;
    for (const auto& entry : m_timers) SetTimer(window, entry.first, entry.second, nullptr);
  }

 private:
  static UINT_PTR Identifier(Core::ICommand* command) { return reinterpret_cast<UINT_PTR>(command); }

  TOwner* m_owner;
  std::unordered_map<UINT_PTR, UINT> m_timers;
};

}  // namespace GUI
}  // namespace Pollux
