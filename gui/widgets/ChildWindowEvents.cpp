#include "gui/widgets/ChildWindowEvents.h"

#include "core/objects/ProcessWideObject.h"
#include "gui/services/FrameworkModule.h"
#include "gui/widgets/WidgetBase.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Pollux {
namespace GUI {

namespace {

// The serial of the next state made.
std::atomic<uint64_t> g_serials{1};

class CChildWindowEvents {
 public:
  const uint64_t serial = g_serials.fetch_add(1, std::memory_order_relaxed);

  void Enter(HWND window) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_windows[window].widgets;
    if (m_attached++ == 0) Hook();
  }

  // The hooks to remove once the lock is let go, when the last widget left.
  void Leave(HWND window, HWINEVENTHOOK (&unhook)[2]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_windows.find(window);
    if (found == m_windows.end()) return;
    if (--found->second.widgets == 0) m_windows.erase(found);
    if (--m_attached == 0) TakeHooks(unhook);
  }

  bool Heard() const { return m_heard.load(std::memory_order_acquire); }

  bool Holds(HWND window) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windows.find(window) != m_windows.end();
  }

  void Mark(HWND parent) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto found = m_windows.find(parent);
      if (found == m_windows.end()) return;
      found->second.changed = true;
    }
    m_marks.fetch_add(1, std::memory_order_release);
  }

  bool Take(HWND parent, uint64_t& seen) {
    const uint64_t marks = m_marks.load(std::memory_order_acquire);
    if (marks == seen) return false;
    seen = marks;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_windows.find(parent);
    if (found == m_windows.end() || !found->second.changed) return false;
    found->second.changed = false;
    return true;
  }

  void TakeAllHooks(HWINEVENTHOOK (&unhook)[2]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    TakeHooks(unhook);
  }

 private:
  struct SWindow {
    int widgets = 0;
    bool changed = false;
  };

  static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_WINDOW && child == CHILDID_SELF) CWidgetBase::NoteChildWindow(window);
  }

  void Hook() {
    const HMODULE module = FrameworkModule();
    bool heard = true;
    for (int i = 0; i < 2; ++i) {
      const DWORD event = i == 0 ? EVENT_OBJECT_CREATE : EVENT_OBJECT_PARENTCHANGE;
      m_hooks[i] = SetWinEventHook(event, event, module, &OnEvent, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
      heard = heard && m_hooks[i] != nullptr;
    }
    m_heard.store(heard, std::memory_order_release);
  }

  void TakeHooks(HWINEVENTHOOK (&unhook)[2]) {
    m_heard.store(false, std::memory_order_release);
    for (int i = 0; i < 2; ++i) {
      unhook[i] = m_hooks[i];
      m_hooks[i] = nullptr;
    }
  }

  std::mutex m_mutex;
  std::unordered_map<HWND, SWindow> m_windows;
  int m_attached = 0;
  HWINEVENTHOOK m_hooks[2] = {nullptr, nullptr};
  std::atomic<bool> m_heard{false};
  std::atomic<uint64_t> m_marks{0};
};

// A detach may run from a static destructor, after the unload gave the
// state back, and then finds none.
Core::TProcessWideObject<CChildWindowEvents> g_events;

CChildWindowEvents* Existing() { return g_events.Existing(); }

// Outside the lock: UnhookWinEvent waits for a procedure running on another
// thread, which may be asking the set.
void Unhook(HWINEVENTHOOK (&hooks)[2]) {
  for (HWINEVENTHOOK hook : hooks) {
    if (hook) UnhookWinEvent(hook);
  }
}

}  // namespace

uint64_t EnterWidgetWindow(HWND window) {
  CChildWindowEvents& events = g_events.Made();
  events.Enter(window);
  return events.serial;
}

void LeaveWidgetWindow(HWND window, uint64_t serial) {
  CChildWindowEvents* events = Existing();
  if (!events || events->serial != serial) return;
  HWINEVENTHOOK unhook[2] = {nullptr, nullptr};
  events->Leave(window, unhook);
  Unhook(unhook);
}

bool AreChildWindowEventsHeard(uint64_t serial) {
  // A widget attached before the unload gave the state back cannot know
  // what was heard in between.
  const CChildWindowEvents* events = Existing();
  return events && events->serial == serial && events->Heard();
}

bool IsWidgetWindow(HWND window) {
  CChildWindowEvents* events = Existing();
  return window && events && events->Holds(window);
}

void MarkChildWindowsChanged(HWND parent) {
  if (CChildWindowEvents* events = Existing()) events->Mark(parent);
}

bool TakeChildWindowsChanged(HWND parent, uint64_t& seen) {
  CChildWindowEvents* events = Existing();
  return events && events->Take(parent, seen);
}

void ReleaseChildWindowEvents() {
  CChildWindowEvents* events = g_events.Take();
  if (!events) return;
  HWINEVENTHOOK unhook[2] = {nullptr, nullptr};
  events->TakeAllHooks(unhook);
  // Once removed, no procedure runs anywhere that could still hold the state.
  Unhook(unhook);
  delete events;
}

}  // namespace GUI
}  // namespace Pollux
