// The dispatches of one thread, and what is put aside until they end.
//
// Every window procedure of the framework, every input a light widget takes
// and every call run from a thread's queue is a dispatch. What a dispatch
// removes because a value changed (a skin collection shrinking under the
// knob that set its count, say) may still have code of its own running
// further up the stack: it is taken out of everything at once, put aside in
// a TDeferredDeletion, and deleted once no code of it can run any more.
// Outside every dispatch nothing is put aside: it is deleted at once, as
// before; so code that changes a skin's values (a framework caller, a test)
// does so inside a dispatch, as input, timers and posted calls do. The few
// steps of the skin's own that may remove what called them open an inner
// dispatch (CInnerDispatchScope), which puts aside even there.
//
// When that is: code of an object runs only in what was called after the
// object was made. So an object put aside with the moment it was made (Now)
// goes when the dispatch ends in which it was made, however deep that one
// is, since nothing further out was called after it; and when that dispatch
// is one a nested message loop serves (a message box's, a menu's, a dialog's:
// CNestedLoopScope), whose waiting runs no code of anything a dispatch
// removes, it takes along everything made since the loop began, but for
// what the loop's own level put aside (a host's callback writing a value
// between the dispatches the loop serves): a dispatch at the loop's level may
// be one that code of that level opened, with that code still running below
// it (a collection item's link that took its own count down, and whose
// windows the layout moves), so what the level put aside waits for the
// loop's next step. Anything else, and whatever is put aside without the
// moment it was made, goes when the outermost dispatch of the thread ends
// (an inner dispatch releases nothing). However long a nested loop runs,
// what waits is then what was made before it began.
//
// A thread's dispatches, loops and the holders it put things aside in
// belong to that thread alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Pollux {
namespace Core {

// One dispatch while it lives. Ending, it releases what was made since it
// began (or since the nested loop that serves it began), and the outermost
// one of the thread releases everything put aside, holders that ask
// meanwhile included, before it returns.
class CDispatchScope {
 public:
  CDispatchScope() : CDispatchScope(false) {}
  ~CDispatchScope();
  CDispatchScope(const CDispatchScope&) = delete;
  CDispatchScope& operator=(const CDispatchScope&) = delete;

  // Whether a dispatch runs on the calling thread (the release at the end
  // of one counts as part of it).
  static bool IsDispatching();
  // Whether what is removed now is put aside: a dispatch runs and no
  // teardown (CTeardownScope) does.
  static bool PutsAside();
  // The calling thread's moment now, in the order in which its dispatches
  // and nested loops begin: kept by an object made now, to be put aside
  // with it (TDeferredDeletion::Delete).
  static uint64_t Now();
  // The moment the calling thread's current span began: its outermost
  // dispatch, the dispatch the innermost nested loop serves, or the step of
  // that loop its own level runs in (CNestedLoopScope::Step); 0 outside
  // every dispatch. Whatever is made and put aside within a span goes, at
  // the latest, when the span ends, so work a span repeats is bounded per
  // span (a skin's counts written back by their own items, say).
  static uint64_t Span();

 protected:
  explicit CDispatchScope(bool inner);

 private:
  uint64_t m_began;
  // The span around this dispatch, given back when it ends.
  uint64_t m_outerSpan;
  const bool m_inner;
};

// A dispatch that code of the skin's own opens around a step that may
// remove what called it (a binding's connect writing a count, an action's
// wait serving the queue), which may run outside every dispatch (an item
// built by a framework caller's write). It puts aside as any dispatch does,
// but ending it releases nothing, even when no dispatch runs around it: what
// it put aside goes when the dispatch around it ends, else when the next
// outermost one does, or with its holder. (Even what was made inside it may
// still be referred to by the build that called it: the queue of windows a
// skin opens once it is read, say.)
class CInnerDispatchScope : public CDispatchScope {
 public:
  CInnerDispatchScope() : CDispatchScope(true) {}
};

// A nested message loop of the calling thread while it waits and serves the
// queue (a message box, a menu, a dialog, a modal window): between the
// dispatches it serves it runs nothing of what they may remove, so what is
// made inside it and put aside goes, at the latest, when the dispatch it
// serves that put it aside ends. It covers the waiting alone, not what its
// caller does with the answer.
//
// Between two dispatches it serves no code of anything made since it began
// can run either: each step of the wait (a message about to be served)
// releases that (Step). A system loop says so through the thread's message
// filter (WH_MSGFILTER), which the outermost loop of the thread installs;
// the library's own loops pass their messages through CallMsgFilterA too.
// So what the loop's own level changes (a host callback or a plain timer
// procedure writing a skin's values) waits at most until the next message,
// and each step begins a span of its own for what that level runs next;
// once the loop ends, the span of its caller goes on. An owner that knows
// no code of what it removed there runs any more may let it go sooner
// (OwnLevelBegan, TDeferredDeletion::DeleteMadeSince).
class CNestedLoopScope {
 public:
  CNestedLoopScope();
  ~CNestedLoopScope();
  CNestedLoopScope(const CNestedLoopScope&) = delete;
  CNestedLoopScope& operator=(const CNestedLoopScope&) = delete;

  // The innermost loop of the calling thread is between two of the
  // dispatches it serves: what was made since it began and put aside goes
  // now, and what its level runs next is a new span. Nothing inside a
  // dispatch, outside every loop or under a teardown.
  static void Step();
  // The moment the innermost nested loop of the calling thread began, while
  // the thread runs at that loop's own level (in no dispatch of its own,
  // inner ones included, and under no teardown); 0 anywhere else. Nothing
  // further out than that level can touch what was made since then.
  static uint64_t OwnLevelBegan();

 private:
  friend class CDispatchScope;

  // The depth of the dispatches it runs inside, the moment it began, the
  // loop it runs in, if any, and the span of its caller.
  const int m_depth;
  const uint64_t m_began;
  const CNestedLoopScope* const m_outer;
  const uint64_t m_outerSpan;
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

// A holder of objects put aside until the dispatches that may run their
// code have ended.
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
  // At the end of a dispatch that is not the outermost, or at a nested
  // loop's step: releases what was made at or after the moment since
  // (CDispatchScope::Now), but for what was put aside at the own level of
  // the loop that began at keepLoop (0: none kept), and answers whether it
  // released anything. A holder that cannot tell releases nothing here.
  virtual bool ReleaseMadeSince(uint64_t since, uint64_t keepLoop);

 private:
  friend class CDispatchScope;
  friend class CNestedLoopScope;
  bool m_waiting = false;
  CDeferredRelease* m_previous = nullptr;
  CDeferredRelease* m_next = nullptr;
};

// Deletes what it is given: at once outside every dispatch and during a
// teardown, otherwise once no code of it can run (the rule at the top),
// newest first; what it still holds when it goes is deleted then, newest
// first.
template <class T>
class TDeferredDeletion : private CDeferredRelease {
 public:
  TDeferredDeletion() = default;
  ~TDeferredDeletion() override { ReleaseDeferred(); }

  // made: CDispatchScope::Now() when the object was made; without it the
  // object waits for the outermost dispatch to end.
  void Delete(std::unique_ptr<T> object, uint64_t made = 0) {
    if (!object || !CDispatchScope::PutsAside()) return;
    m_objects.push_back(SPutAside{std::move(object), made, m_putAside++, CNestedLoopScope::OwnLevelBegan()});
    if (made > m_newest) m_newest = made;
    ReleaseAfterDispatch();
  }
  // Deletes every object waiting now, newest first (its owner goes).
  void DeleteAll() { ReleaseDeferred(); }
  // The objects waiting.
  size_t GetCount() const { return m_objects.size(); }
  // How many objects it has been given to put aside so far.
  uint64_t CountPutAside() const { return m_putAside; }
  // Deletes at once, newest first, the objects waiting that it was given
  // once it had been given putAside (CountPutAside) and that were made at or
  // after since (Now), with what their deletion puts aside: for an owner
  // that knows no code of them can run any more.
  void DeleteMadeSince(uint64_t since, uint64_t putAside) { Release(since, 0, putAside); }

 private:
  struct SPutAside {
    std::unique_ptr<T> object;
    uint64_t made;
    // Its place among all it was given, and the loop at whose own level it
    // was put aside (0 for none).
    uint64_t order;
    uint64_t loop;
  };

  void ReleaseDeferred() override {
    // Each leaves the list before it goes: its destruction may put more
    // aside here.
    while (!m_objects.empty()) {
      std::unique_ptr<T> object = std::move(m_objects.back().object);
      m_objects.pop_back();
      object.reset();
    }
    m_newest = 0;
  }
  bool ReleaseMadeSince(uint64_t since, uint64_t keepLoop) override { return Release(since, keepLoop, 0); }
  bool Release(uint64_t since, uint64_t keepLoop, uint64_t putAside) {
    // However many wait, a dispatch ending after all of them were made
    // looks at none.
    if (m_newest < since) return false;
    bool released = false;
    for (size_t i = m_objects.size(); i > 0;) {
      --i;
      const SPutAside& waiting = m_objects[i];
      if (waiting.made < since || waiting.order < putAside || (keepLoop != 0 && waiting.loop == keepLoop)) continue;
      std::unique_ptr<T> object = std::move(m_objects[i].object);
      m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
      object.reset();
      released = true;
      // What the destruction put aside joins the end; look again from there.
      i = m_objects.size();
    }
    // What stays was made before, or was kept.
    m_newest = 0;
    for (const SPutAside& waiting : m_objects) m_newest = std::max(m_newest, waiting.made);
    return released;
  }

  std::vector<SPutAside> m_objects;
  // No object waiting was made after this moment.
  uint64_t m_newest = 0;
  uint64_t m_putAside = 0;
};

// What owners of T let go of while code of it may still run further up the
// stack (an editor or a skin window deleted from a host's timer while one of
// its menus waits): the one holder for T, whose rule is TDeferredDeletion's.
// The GUI thread's; ReleaseAll deletes what waits (its library closes).
template <class T>
class TRetired {
 public:
  static void Delete(std::unique_ptr<T> object, uint64_t made = 0) { Holder().Delete(std::move(object), made); }
  static void ReleaseAll() { Holder().DeleteAll(); }
  static size_t GetCount() { return Holder().GetCount(); }

 private:
  static TDeferredDeletion<T>& Holder() {
    static TDeferredDeletion<T> retired;
    return retired;
  }
};

}  // namespace Core
}  // namespace Pollux
