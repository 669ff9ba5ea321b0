// The ordered listener list behind the event providers. Entries are never
// erased while a walk runs: a removal then only clears the entry, and the
// last walk to finish drops the cleared entries. So walks stay valid whatever
// their listeners add or remove.
#pragma once

#include <list>

namespace Pollux {
namespace Core {

template <class C>
class TListenerList {
 public:
  struct Entry {
    C* command;  // null once removed
    bool busy;   // its call is running
  };
  using Iterator = typename std::list<Entry>::iterator;

  TListenerList() = default;
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;

  void Append(C* command) { m_entries.push_back(Entry{command, false}); }

  // Removes every entry of command; true when there was one.
  bool RemoveAll(C* command) {
    bool found = false;
    for (Iterator it = m_entries.begin(); it != m_entries.end();) {
      Iterator current = it++;
      if (current->command == command) {
        Remove(current);
        found = true;
      }
    }
    return found;
  }

  // Removes the first entry of command; true when there was one.
  bool RemoveFirst(C* command) {
    for (Iterator it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->command == command) {
        Remove(it);
        return true;
      }
    }
    return false;
  }

  int GetCount() const {
    int count = 0;
    for (const Entry& entry : m_entries) count += entry.command != nullptr ? 1 : 0;
    return count;
  }

  Iterator End() { return m_entries.end(); }

  // Calls call(command) for every entry, first to last, that is neither
  // removed nor busy; an entry is busy while its call runs. The walk keeps
  // its position in cursor: walks that share one cursor (nested walks of one
  // provider) end together, walks with their own cursor go on independently.
  template <class F>
  void Walk(Iterator& cursor, F&& call) {
    WalkScope walk(*this);
    cursor = m_entries.begin();
    while (cursor != m_entries.end()) {
      const Iterator current = cursor;
      Entry& entry = *current;
      if (!entry.busy && entry.command != nullptr) {
        BusyScope busy(entry);
        call(*entry.command);
      }
      // A nested walk on the same cursor has moved it to the end: stop there.
      // Otherwise step on now, so that entries appended meanwhile are seen.
      if (cursor == current) ++cursor;
    }
  }

 private:
  struct WalkScope {
    explicit WalkScope(TListenerList& list) : list(list) { ++list.m_walks; }
    ~WalkScope() {
      if (--list.m_walks == 0 && list.m_removed) list.Purge();
    }
    TListenerList& list;
  };
  struct BusyScope {
    explicit BusyScope(Entry& entry) : entry(entry) { entry.busy = true; }
    ~BusyScope() { entry.busy = false; }
    Entry& entry;
  };

  void Remove(Iterator it) {
    if (m_walks > 0) {
      it->command = nullptr;
      m_removed = true;
    } else {
      m_entries.erase(it);
    }
  }

  void Purge() {
    m_entries.remove_if([](const Entry& entry) { return entry.command == nullptr; });
    m_removed = false;
  }

  std::list<Entry> m_entries;
  int m_walks = 0;
  bool m_removed = false;
};

}  // namespace Core
}  // namespace Pollux
