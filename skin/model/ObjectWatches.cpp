/*
 * Keeps, for each watched id, a doubly linked list of watches in the order they were made, and
 * runs their commands when the id's entry ends. The binding owns the watch and the map owns the
 * list, so whichever goes first cuts the pointers to the other: Unlink for one watch, Forget for
 * all.
 */
#include "skin/model/ObjectWatches.h"

#include <utility>

namespace Pollux {
namespace AppEngine {

CObjectWatch::~CObjectWatch() { Disconnect(); }

void CObjectWatch::Disconnect() {
  if (m_owner != nullptr) m_owner->Unlink(*this);
}

CObjectWatch* CObjectWatches::Watch(const char* id, Core::ICommand* letGo) {
  if (id == nullptr) {
    delete letGo;
    return nullptr;
  }
  auto* watch = new CObjectWatch(letGo);
  auto found = m_lists.try_emplace(id).first;
  CObjectWatch::CList& list = found->second;
  // An unordered_map keeps its elements in place when it grows, so these pointers to the key and
  // the list hold until the element is erased.
  list.id = &found->first;
  watch->m_owner = this;
  watch->m_list = &list;
  watch->m_previous = list.last;
  if (list.last != nullptr) {
    list.last->m_next = watch;
  } else {
    list.first = watch;
  }
  list.last = watch;
  return watch;
}

void CObjectWatches::Unlink(CObjectWatch& watch) {
  CObjectWatch::CList* list = watch.m_list;
  if (list == nullptr) return;
  (watch.m_previous != nullptr ? watch.m_previous->m_next : list->first) = watch.m_next;
  (watch.m_next != nullptr ? watch.m_next->m_previous : list->last) = watch.m_previous;
  watch.m_list = nullptr;
  watch.m_owner = nullptr;
  watch.m_previous = nullptr;
  watch.m_next = nullptr;
  EraseIfEmpty(*list);
}

void CObjectWatches::EraseIfEmpty(CObjectWatch::CList& list) {
  if (list.first == nullptr && list.ending == 0) m_lists.erase(*list.id);
}

void CObjectWatches::End(const char* id) {
  if (id == nullptr) return;
  auto found = m_lists.find(id);
  if (found == m_lists.end()) return;
  CObjectWatch::CList& list = found->second;
  // Without the count, unlinking the last watch would erase the list this loop still reads. The
  // head is read afresh each time because a let-go may unlink other watches; one it adds under
  // this id is run in the same loop.
  ++list.ending;
  while (CObjectWatch* watch = list.first) {
    Unlink(*watch);
    // The command leaves the watch first: running it may destroy the watch.
    std::unique_ptr<Core::ICommand> letGo = std::move(watch->m_letGo);
    if (letGo) letGo->Execute();
  }
  --list.ending;
  EraseIfEmpty(list);
}

void CObjectWatches::Forget() {
  for (auto& entry : m_lists) {
    for (CObjectWatch* watch = entry.second.first; watch != nullptr;) {
      CObjectWatch* next = watch->m_next;
      watch->m_list = nullptr;
      watch->m_owner = nullptr;
      watch->m_previous = nullptr;
      watch->m_next = nullptr;
      watch = next;
    }
    entry.second.first = entry.second.last = nullptr;
  }
  // A list an End runs on stays until that End is done with it.
  for (auto it = m_lists.begin(); it != m_lists.end();) it = it->second.ending == 0 ? m_lists.erase(it) : ++it;
}

}  // namespace AppEngine
}  // namespace Pollux
