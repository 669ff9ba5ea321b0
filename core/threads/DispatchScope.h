// The dispatches of one thread, and what is put aside until they end.
//
// Every window procedure of the framework, every input a light widget takes
// and every call run from a thread's queue is a dispatch. What a dispatch
// removes because a value changed (a skin collection shrinking under the
// knob that set its count, say) may still have code of its own running
// further up the stack: it is taken out of everything at once, put aside in
// a TDeferredDeletion, and deleted when the outermost dispatch of the thread
// ends, when no code of it runs any more. Outside every dispatch nothing is
// put aside: it is deleted at once, as before.
//
// A thread's dispatches and the holders it put things aside in belong to
// that thread alone.
#pragma once

#include <memory>
#include <vector>

namespace Pollux {
namespace Core {

// One dispatch while it lives; the outermost one of the thread, as it ends,
// releases every holder that asked for it (each once per asking), holders
// that ask meanwhile included, before it returns.
class CDispatchScope {
 public:
  CDispatchScope();
  ~CDispatchScope();
  CDispatchScope(const CDispatchScope&) = delete;
  CDispatchScope& operator=(const CDispatchScope&) = delete;

  // Whether a dispatch runs on the calling thread (the release at the end
  // of one counts as part of it).
  static bool IsDispatching();
  // Whether what is removed now is put aside: a dispatch runs and no
  // teardown (CTeardownScope) does.
  static bool PutsAside();
};

// A teardown on the calling thread while it lives: whatever an object being
// destroyed removes with it goes at once, even inside a dispatch, as its
// owner goes anyway and no code of what it removes runs on.
class CTeardownScope {
 public:
  CTeardownScope();
  ~CTeardownScope();
  CTeardownScope(const CTeardownScope&) = delete;
  CTeardownScope& operator=(const CTeardownScope&) = delete;
};

// A holder of objects put aside until the outermost dispatch ends.
class CDeferredRelease {
 public:
  CDeferredRelease() = default;
  CDeferredRelease(const CDeferredRelease&) = delete;
  CDeferredRelease& operator=(const CDeferredRelease&) = delete;
  // Leaves the thread's list of holders waiting (releasing nothing).
  virtual ~CDeferredRelease();

 protected:
  // ReleaseDeferred runs once, when the outermost dispatch of the calling
  // thread ends; at once when none runs. Asking again while waiting changes
  // nothing.
  void ReleaseAfterDispatch();
  virtual void ReleaseDeferred() = 0;

 private:
  friend class CDispatchScope;
  bool m_waiting = false;
  CDeferredRelease* m_previous = nullptr;
  CDeferredRelease* m_next = nullptr;
};

// Deletes what it is given: at once outside every dispatch and during a
// teardown, otherwise when the outermost dispatch ends, newest first; what
// it still holds when it goes is deleted then, newest first.
template <class T>
class TDeferredDeletion : private CDeferredRelease {
 public:
  TDeferredDeletion() = default;
  ~TDeferredDeletion() override { ReleaseDeferred(); }

  void Delete(std::unique_ptr<T> object) {
    if (!object || !CDispatchScope::PutsAside()) return;
    m_objects.push_back(std::move(object));
    ReleaseAfterDispatch();
  }
  // The objects waiting.
  size_t GetCount() const { return m_objects.size(); }

 private:
  void ReleaseDeferred() override {
    // Each leaves the list before it goes: its destruction may put more
    // aside here.
    while (!m_objects.empty()) {
      std::unique_ptr<T> object = std::move(m_objects.back());
      m_objects.pop_back();
      object.reset();
    }
  }

  std::vector<std::unique_ptr<T>> m_objects;
};

}  // namespace Core
}  // namespace Pollux
