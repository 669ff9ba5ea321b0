// What a change causes. Code that runs because something changed (a skin
// collection's count, say) runs in that change's cause, and so does what it
// builds or wakes: a listener appended to an event while a cause is current
// keeps it, and runs in it again whenever a notification reaches it, now or
// later (ListenerList.h). So a change can tell whether it was asked for by
// an earlier change of its own, through whatever that one built or woke and
// whatever follows them (CCause::Current().Has(origin)), from a write that
// comes from anywhere else: a knob, a host's state, a timer, a chain of
// links that merely passes by.
//
// A cause is a set of origins (what changed), shared and never changed once
// made. The calling thread's current cause joins the causes of everything
// running on its stack: a scope (CCauseScope) adds to it, never takes away,
// and gives the one around back when it ends. Outside every scope there is
// none. Origins are process-wide and never made twice; each thread has its
// own current cause.
#pragma once

#include <cstdint>

namespace Pollux {
namespace Core {

class CCause {
 public:
  // None.
  CCause() = default;
  CCause(const CCause& other);
  CCause(CCause&& other) noexcept : m_set(other.m_set) { other.m_set = nullptr; }
  CCause& operator=(CCause other) noexcept {
    Swap(other);
    return *this;
  }
  ~CCause() {
    if (m_set != nullptr) Release();
  }

  // The calling thread's current cause.
  static CCause Current();
  // A new origin, for something whose changes may come back to it.
  static uint64_t MakeOrigin();

  explicit operator bool() const { return m_set != nullptr; }
  bool Has(uint64_t origin) const;
  // How many origins it joins.
  int GetSize() const;

 private:
  friend class CCauseScope;
  struct SSet;

  explicit CCause(SSet* set) : m_set(set) {}
  // Drops this reference to the set, deleting it with the last.
  void Release();
  void Swap(CCause& other) noexcept {
    SSet* set = m_set;
    m_set = other.m_set;
    other.m_set = set;
  }

  // Held by the innermost scope of the thread, or null.
  static thread_local SSet* s_current;

  SSet* m_set = nullptr;
};

// While it lives, what the calling thread runs runs in cause as well, and,
// when origin is given (not 0), because origin changed. An empty cause and
// no origin change nothing, at the cost of a test.
class CCauseScope {
 public:
  explicit CCauseScope(const CCause& cause, uint64_t origin = 0) {
    if (cause || origin != 0) Enter(cause, origin);
  }
  ~CCauseScope() {
    if (m_entered) Leave();
  }
  CCauseScope(const CCauseScope&) = delete;
  CCauseScope& operator=(const CCauseScope&) = delete;

 private:
  void Enter(const CCause& cause, uint64_t origin);
  void Leave();

  bool m_entered = false;
  // The cause now, held while the scope lives, and the one around it.
  CCause m_now;
  CCause::SSet* m_outer = nullptr;
};

}  // namespace Core
}  // namespace Pollux
