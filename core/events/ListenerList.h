// The ordered listener list behind the event providers. Entries are never
// erased while a walk runs: a removal then only clears the entry, and the
// last walk to finish drops the cleared entries. So walks stay valid whatever
// their listeners add or remove.
//
// A listener may also destroy the list (its provider, with the object that
// embeds it): every walk running on it, nested ones included, then ends as
// soon as that listener returns, touching nothing of the list again.
//
// A long list also keeps, for each command, its live entries in list order,
// so that removing a command looks at that command's own entries alone, not
// at the whole list: a parameter that thousands of controls listen to loses
// each of them at the cost of that one.
//
// A listener runs in the cause of what notifies it (Cause.h): the cause
// current where the notification is made. One exception: an entry appended
// while a cause is current, during a walk of the list, is reached by that
// walk as by something that began before it existed, so the walk calls it in
// the cause it was appended in (joined with the walk's): what a change built
// and a notification already under way then reaches answers as part of that
// change. Later walks call it as any other. Such entries are few, and only
// while walks run: their causes are kept beside the list and dropped when the
// last walk ends, so that the walk's loop and the other entries cost what
// they did before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/events/Cause.h"

namespace Pollux {
namespace Core {

// The listener entries removals have looked at, in every list of the
// process since the last reset (tests read it).
uint64_t CountListenerEntriesVisited();
void ResetListenerEntriesVisited();
void AddListenerEntriesVisited(uint64_t visits);

// The entries removed on the calling thread while a walk was in their call
// (a listener that took itself out, or was taken out by what it called):
// code that takes objects out of everything can tell by the count whether a
// listener of theirs was running further up the stack.
uint64_t CountRunningListenersRemoved();
void AddRunningListenerRemoved();

template <class C>
class TListenerList {
 public:
  struct Entry {
    C* command;  // null once removed
  };
  using Iterator = typename std::list<Entry>::iterator;

  // From this many entries on, a list keeps its index of entries by command;
  // a shorter one is looked through, and appending to it allocates the entry
  // alone.
  static constexpr size_t kIndexedFrom = 16;

  TListenerList() = default;
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;
  // Tells each walk still running that the list is gone.
  ~TListenerList() {
    for (WalkMark* walk = m_walk; walk != nullptr; walk = walk->outer) walk->state = kGone;
  }

  void Append(C* command) {
    m_entries.push_back(Entry{command});
    if (m_walk != nullptr) KeepCauseForRunningWalks();
    if (m_index) {
      (*m_index)[command].items.push_back(std::prev(m_entries.end()));
    } else if (m_entries.size() >= kIndexedFrom) {
      BuildIndex();
    }
  }

  // Removes every entry of command; true when there was one.
  bool RemoveAll(C* command) {
    if (!m_index) {
      bool found = false;
      uint64_t visits = 0;
      for (Iterator it = m_entries.begin(); it != m_entries.end();) {
        Iterator current = it++;
        ++visits;
        if (current->command == command) {
          Remove(current);
          found = true;
        }
      }
      AddListenerEntriesVisited(visits);
      return found;
    }
    const auto found = m_index->find(command);
    if (found == m_index->end()) return false;
    const Entries entries = std::move(found->second);
    m_index->erase(found);
    for (size_t i = entries.first; i < entries.items.size(); ++i) Remove(entries.items[i]);
    AddListenerEntriesVisited(entries.items.size() - entries.first);
    return true;
  }

  // Removes the first entry of command; true when there was one.
  bool RemoveFirst(C* command) {
    if (!m_index) {
      uint64_t visits = 0;
      for (Iterator it = m_entries.begin(); it != m_entries.end(); ++it) {
        ++visits;
        if (it->command == command) {
          AddListenerEntriesVisited(visits);
          Remove(it);
          return true;
        }
      }
      AddListenerEntriesVisited(visits);
      return false;
    }
    const auto found = m_index->find(command);
    if (found == m_index->end()) return false;
    Entries& entries = found->second;
    const Iterator first = entries.items[entries.first++];
    uint64_t visits = 1;
    if (entries.first == entries.items.size()) {
      m_index->erase(found);
    } else if (entries.first >= kIndexedFrom && entries.first * 2 >= entries.items.size()) {
      // The entries gone from the front are given back once they are many
      // and at least half: each removal pays for about one more entry moved.
      entries.items.erase(entries.items.begin(), entries.items.begin() + static_cast<std::ptrdiff_t>(entries.first));
      visits += entries.items.size();
      entries.first = 0;
    }
    AddListenerEntriesVisited(visits);
    Remove(first);
    return true;
  }

  int GetCount() const {
    int count = 0;
    for (const Entry& entry : m_entries) count += entry.command != nullptr ? 1 : 0;
    return count;
  }

  // Calls call(command) for every entry, first to last, that is neither
  // removed nor running (its call from a walk around this one has not
  // returned). Entries appended meanwhile are reached. Nested walks that go
  // together (those of one provider that keeps one position for all its
  // walks) end together: when the innermost ends, having reached the end
  // or because a call in it threw, the walks around it stop as their calls
  // return (a throw goes on to the caller of the walk it left; a walk around
  // it whose listener catches it ends there), so no listener after the
  // thrower runs in that notification and none runs again. Walks that do
  // not go together each go on by themselves, from their own entry. When a
  // call destroys the list, the walk returns at once and touches nothing of
  // it again. Made part of each provider's Notify, so that the argument stays
  // where the call finds it instead of being read again for each listener;
  // the throw is met around the walk, not around each call, which leaves the
  // loop as lean as one without it.
  template <class F>
  [[gnu::always_inline]] inline void Walk(bool together, F call) {
    WalkMark walk(m_walk, together);
    m_walk = &walk;
    EWalkState state;
    try {
      // The outermost walk, by far the most common, meets no running entry;
      // its loop comes first.
      state = __builtin_expect(walk.outer == nullptr, 1) ? Go<false>(walk, call) : Go<true>(walk, call);
      if (__builtin_expect(state == kCaused, 0)) state = GoInCauses(call);
    } catch (...) {
      if (walk.state != kGone) LeaveWalk();
      throw;
    }
    if (state != kGone) EndWalk(walk);
  }

 private:
  // kCaused: an entry that keeps its cause for this walk was appended while
  // it ran, so the walk looks for causes from then on.
  enum EWalkState : unsigned char { kGoing, kCaused, kEnded, kGone };
  // The running walks, innermost first, each on its caller's stack, each
  // with the entry whose call it is in: the list's destructor marks them all
  // gone, and a walk marked gone leaves the list alone (no purge).
  struct WalkMark {
    // The running entry is set before each call, never read before: left
    // unset here, so that setting up a walk writes no more than it needs.
    WalkMark(WalkMark* outer, bool together) : outer(outer), state(kGoing), together(together) {}
    WalkMark* outer;
    const Entry* running;
    EWalkState state;
    bool together;
  };

  // Walks the entries: kGoing at their end, else the state that stopped
  // it (kGone when the list has gone).
  template <bool kNested, class F>
  [[gnu::always_inline]] inline EWalkState Go(WalkMark& walk, F& call) {
    // Entries are only cleared, never erased, while a walk runs: the
    // position stays valid whatever the listeners remove.
    for (Iterator it = m_entries.begin(); it != m_entries.end(); ++it) {
      Entry& entry = *it;
      if (entry.command == nullptr || (kNested && IsRunning(walk.outer, entry))) continue;
      walk.running = &entry;
      call(*entry.command);
      if (walk.state != kGoing) return walk.state;
    }
    return kGoing;
  }

  // The rest of the innermost walk, after its running entry, once an entry
  // that keeps its cause for it was appended: out of the walk, which most
  // walks never leave. It takes a copy of the call, so that the walk's own
  // stays where the walk's loop finds it, and finds the walk through the
  // list, so that the walk keeps no register for its own address.
  template <class F>
  [[gnu::noinline]] EWalkState GoInCauses(F call) {
    WalkMark& walk = *m_walk;
    for (Iterator it = std::next(Find(walk.running)); it != m_entries.end(); ++it) {
      Entry& entry = *it;
      if (entry.command == nullptr || IsRunning(walk.outer, entry)) continue;
      walk.running = &entry;
      if (const CCause* cause = FindCause(entry, walk)) {
        // The scope holds the cause itself: the call may remove the entry
        // or destroy the list.
        const CCauseScope scope(*cause);
        call(*entry.command);
      } else {
        call(*entry.command);
      }
      if (walk.state >= kEnded) return walk.state;
    }
    return kGoing;
  }

  // The position of an entry (entries never move within the list).
  [[gnu::noinline]] Iterator Find(const Entry* entry) {
    Iterator it = m_entries.begin();
    while (it != m_entries.end() && &*it != entry) ++it;
    return it;
  }

  // Whether a walk from outer out is in the entry's call.
  static bool IsRunning(const WalkMark* outer, const Entry& entry) {
    for (; outer != nullptr; outer = outer->outer) {
      if (outer->running == &entry) return true;
    }
    return false;
  }

  // The entry just appended, while walks run: when a cause is current, those
  // walks call it in that cause.
  [[gnu::noinline]] void KeepCauseForRunningWalks() {
    CCause cause = CCause::Current();
    if (!cause) return;
    if (!m_causes) m_causes.reset(new Causes);
    (*m_causes)[&m_entries.back()] = Caused{std::move(cause), m_walk};
    for (WalkMark* walk = m_walk; walk != nullptr; walk = walk->outer) {
      if (walk->state == kGoing) walk->state = kCaused;
    }
    m_untidy = true;
  }

  // The cause the entry keeps for walk: one it was appended in while walk ran.
  const CCause* FindCause(const Entry& entry, const WalkMark& walk) const {
    if (!m_causes) return nullptr;
    const auto found = m_causes->find(&entry);
    if (found == m_causes->end()) return nullptr;
    for (const WalkMark* running = found->second.walk; running != nullptr; running = running->outer) {
      if (running == &walk) return &found->second.cause;
    }
    return nullptr;
  }

  // An inner walk has ended: the entries appended while it ran keep their
  // causes for the walks around it, which were running then too.
  [[gnu::noinline]] void ForgetWalk(const WalkMark& walk) {
    for (auto& caused : *m_causes) {
      if (caused.second.walk == &walk) caused.second.walk = walk.outer;
    }
  }

  // A listener that throws ends its walk there, and with it the walks
  // around it that go together with it: the one right around is marked
  // ended, and ending, it marks the next (EndWalk), as when the inner walk
  // reaches the end. The walk is the innermost, the list still there.
  [[gnu::noinline]] void LeaveWalk() {
    const WalkMark& walk = *m_walk;
    m_walk = walk.outer;
    if (walk.outer == nullptr) {
      if (m_untidy) Tidy();
      return;
    }
    if (m_causes) ForgetWalk(walk);
    if (walk.together && walk.outer->together) walk.outer->state = kEnded;
  }

  void EndWalk(WalkMark& walk) {
    if (__builtin_expect(walk.outer == nullptr, 1)) {
      m_walk = nullptr;
      if (__builtin_expect(m_untidy, 0)) Tidy();
      return;
    }
    EndInnerWalk();
  }

  // The innermost walk, inside another, has ended. Out of the walk, as walks
  // inside walks are few.
  [[gnu::noinline]] void EndInnerWalk() {
    const WalkMark& walk = *m_walk;
    m_walk = walk.outer;
    if (walk.together) {
      // The walks around it, as far as they go together, have reached the
      // end with it.
      for (WalkMark* outer = walk.outer; outer != nullptr && outer->together; outer = outer->outer)
        outer->state = kEnded;
    }
    if (m_causes) ForgetWalk(walk);
  }

  // The index, when kept, is already without the entry.
  void Remove(Iterator it) {
    if (m_walk != nullptr) {
      if (IsRunning(m_walk, *it)) AddRunningListenerRemoved();
      it->command = nullptr;
      m_untidy = true;
    } else {
      m_entries.erase(it);
    }
  }

  // The last walk has ended: no entry keeps a cause now, and the cleared
  // entries go. Cleared entries are in no index, so the iterators it holds
  // stay valid. Out of the walks, which seldom need it.
  [[gnu::noinline]] void Tidy() {
    m_causes.reset();
    m_entries.remove_if([](const Entry& entry) { return entry.command == nullptr; });
    m_untidy = false;
  }

  void BuildIndex() {
    m_index.reset(new Index);
    for (Iterator it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->command != nullptr) (*m_index)[it->command].items.push_back(it);
    }
  }

  // A command's live entries, first to last, from items[first] on: the
  // first entry goes without moving the others.
  struct Entries {
    std::vector<Iterator> items;
    size_t first = 0;
  };
  using Index = std::unordered_map<C*, Entries>;

  // The causes of the entries appended while walks ran and a cause was
  // current, each with the innermost walk then: made with the first of
  // them, dropped when the last walk ends.
  struct Caused {
    CCause cause;
    const WalkMark* walk;
  };
  using Causes = std::unordered_map<const Entry*, Caused>;

  std::list<Entry> m_entries;
  // The innermost walk running, or null.
  WalkMark* m_walk = nullptr;
  // Entries were cleared, or causes kept, while walks ran.
  bool m_untidy = false;
  // Made once the list is long; a provider embedded by the hundred pays a
  // pointer for it until then.
  std::unique_ptr<Index> m_index;
  std::unique_ptr<Causes> m_causes;
};

}  // namespace Core
}  // namespace Pollux
