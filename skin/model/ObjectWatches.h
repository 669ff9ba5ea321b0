#pragma once

// Bindings that hear when the object they bound leaves its model.
//
// A binding made by id (a widget on a parameter, a link's end, a formula's
// variable, a custom action's object) keeps the object it found and the
// listeners it attached to it. An object of a collection item is freed when
// the item goes, and the item first takes it out of the model it was found
// in: the dictionary then tells every watch on that id, and each binding lets
// go (a widget goes back to the model's placeholder, a link or formula is
// disconnected), while the object still lives. Nothing bound to it reads it
// again.
//
// A watch belongs to whoever made the binding, which disconnects it when the
// binding itself goes; the dictionary's watches, in turn, stop unrun when the
// dictionary is cleared or destroyed. A watch costs nothing while its object
// stays. Single-threaded: watches live on the thread of their dictionary.

#include <memory>
#include <string>
#include <unordered_map>

#include "core/events/Command.h"
#include "core/objects/Disconnect.h"

namespace Pollux {
namespace AppEngine {

class CObjectWatches;

// One binding's watch on the entry it found its object under. Its let-go
// command runs once, when the entry leaves the dictionary; Disconnect (and
// destruction) stop it unrun.
class CObjectWatch : public virtual Core::IDisconnect {
 public:
  CObjectWatch(const CObjectWatch&) = delete;
  CObjectWatch& operator=(const CObjectWatch&) = delete;
  ~CObjectWatch() override;

  void Disconnect() override;
  // Whether the let-go can still run.
  bool IsWatching() const { return m_list != nullptr; }

 private:
  friend class CObjectWatches;
  struct CList;

  explicit CObjectWatch(Core::ICommand* letGo) : m_letGo(letGo) {}

  std::unique_ptr<Core::ICommand> m_letGo;
  CObjectWatches* m_owner = nullptr;
  CList* m_list = nullptr;
  CObjectWatch* m_previous = nullptr;
  CObjectWatch* m_next = nullptr;
};

// The watches of one dictionary, by id. Finding the watches of an id costs
// one hash lookup; a watch leaves its list in constant time.
class CObjectWatches {
 public:
  CObjectWatches() = default;
  CObjectWatches(const CObjectWatches&) = delete;
  CObjectWatches& operator=(const CObjectWatches&) = delete;
  // Every watch left stops, unrun.
  ~CObjectWatches() { Forget(); }

  // A new watch, owned by the caller, that runs letGo (owned by the watch;
  // null does nothing) when the entry under id ends. Null for a null id
  // (letGo destroyed).
  CObjectWatch* Watch(const char* id, Core::ICommand* letGo);
  // The entry under id ends: each of its watches stops and then runs its
  // let-go, oldest first, once. A let-go may disconnect or destroy any
  // watch, this one's included, and may end other entries.
  void End(const char* id);
  // Every watch stops, unrun.
  void Forget();

  // The ids watched (for tests).
  size_t GetWatchedIdCount() const { return m_lists.size(); }

 private:
  friend class CObjectWatch;
  using Lists = std::unordered_map<std::string, CObjectWatch::CList>;

  void Unlink(CObjectWatch& watch);
  void EraseIfEmpty(CObjectWatch::CList& list);

  Lists m_lists;
};

struct CObjectWatch::CList {
  const std::string* id = nullptr;  // the map's key
  CObjectWatch* first = nullptr;
  CObjectWatch* last = nullptr;
  int ending = 0;  // End runs on this list: it stays until the outermost End is done
};

}  // namespace AppEngine
}  // namespace Pollux
