// Whether an object has been destroyed since a step began to watch it, for
// steps that call out (an event, a listener, a child) and touch the object
// afterwards: whatever they called may have destroyed it.
//
// The object holds a CWatchedLife and ends it as its destruction starts
// (before anything of it is released, so that code its destructor calls
// finds every watch already told); a step keeps a CLifeWatch on the stack
// for as long as it may touch the object. An object already being destroyed
// when the watch begins counts as alive: its destructor, further up the
// stack, has not ended, and nothing can be known of it that the step does
// not know already. Watches cost no allocation. One thread's, like the
// objects they watch.
#pragma once

namespace Pollux {
namespace Core {

class CLifeWatch;

class CWatchedLife {
 public:
  CWatchedLife() = default;
  CWatchedLife(const CWatchedLife&) = delete;
  CWatchedLife& operator=(const CWatchedLife&) = delete;
  ~CWatchedLife() { End(); }

  // Tells every watch that the object goes; later calls change nothing.
  void End();
  bool HasEnded() const { return m_ended; }

 private:
  friend class CLifeWatch;

  // Newest first; each watch leaves the list when it goes.
  mutable CLifeWatch* m_watches = nullptr;
  bool m_ended = false;
};

class CLifeWatch {
 public:
  // Null watches nothing and is never gone.
  explicit CLifeWatch(const CWatchedLife* life);
  explicit CLifeWatch(const CWatchedLife& life) : CLifeWatch(&life) {}
  CLifeWatch(const CLifeWatch&) = delete;
  CLifeWatch& operator=(const CLifeWatch&) = delete;
  ~CLifeWatch();

  bool Gone() const { return m_gone; }

 private:
  friend class CWatchedLife;

  // Null when the watch is in no list (nothing to watch, or it ended).
  const CWatchedLife* m_life = nullptr;
  CLifeWatch* m_previous = nullptr;
  CLifeWatch* m_next = nullptr;
  bool m_gone = false;
};

}  // namespace Core
}  // namespace Pollux
