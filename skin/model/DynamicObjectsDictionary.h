#pragma once

// The id-to-object table behind every skin model: dynamic objects registered
// under text ids (case-sensitive, any non-empty text), owned or not, found
// again by id, with an event for every addition and removal. Duplicate ids
// are refused and reported to the optional message log. Single-threaded.

#include "core/containers/Iterator.h"
#include "core/events/ArgEventProvider.h"
#include "core/objects/DynamicObject.h"
#include "core/objects/Ownership.h"
#include "core/system/MessageLog.h"
#include "core/text/TextKeyMap.h"
#include "skin/model/ObjectWatches.h"

namespace Pollux {
namespace Runtime {

class IDynamicObjectsDictionary {
 public:
  // Destroys every entry (owned objects with them) without events.
  virtual void Clear() = 0;
  // Registers object under a copy of id. False, and an owned object is
  // destroyed, for an id already taken, a null or empty id or a null object.
  virtual bool AddObject(const char* id, IDynamicObject* object, bool owned) = 0;
  // Removes the entry without destroying the object and hands it over with
  // whether the dictionary owned it; null (owned untouched) when absent.
  // Null (owned false) too when what the removal runs (a watch's let-go, a
  // removed-event listener) removed or replaced the entry: the object may be
  // gone by then.
  virtual IDynamicObject* DetachObject(const char* id, bool& owned) = 0;
  // Removes the entry, destroying an owned object; false when absent.
  virtual bool RemoveObject(const char* id) = 0;
  // The object, or null (also for a null id).
  virtual IDynamicObject* GetObject(const char* id) const = 0;
  // New iterators (the caller destroys them) over the objects and the ids,
  // in the table's order; valid while the dictionary does not change.
  virtual Containers::IIterator<IDynamicObject>* CreateIterator() = 0;
  virtual Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateIdIterator() const = 0;
  virtual ~IDynamicObjectsDictionary() = default;
};

}  // namespace Runtime

namespace AppEngine {

class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary {
 public:
  // The argument of the added and removed events; the id is valid during
  // the notification.
  struct Entry {
    const char* id;
    Runtime::IDynamicObject* object;
  };

  // Returns the previous log; null is allowed.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  virtual Core::IMessageLog* GetMessageLog() const = 0;
  virtual Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() const = 0;
  // Listeners see the object still alive and registered.
  virtual Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() const = 0;
  // A watch on the entry under id, owned by the caller (ObjectWatches.h):
  // letGo (owned by the watch) runs once, when the entry leaves through
  // RemoveObject or DetachObject, before the removed event, the object still
  // registered and alive. Clear and destruction stop every watch unrun.
  // Null (letGo destroyed) from a dictionary whose entries never leave.
  virtual CObjectWatch* WatchEntry(const char* /*id*/, Core::ICommand* letGo) const {
    delete letGo;
    return nullptr;
  }
};

class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary {
 public:
  explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr) : m_log(log) {}
  CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
  CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
  ~CDynamicObjectsDictionary() override { Clear(); }

  void Clear() override {
    m_watches.Forget();
    m_entries.Clear();
  }
  bool AddObject(const char* id, Runtime::IDynamicObject* object, bool owned) override;
  Runtime::IDynamicObject* DetachObject(const char* id, bool& owned) override;
  bool RemoveObject(const char* id) override;
  Runtime::IDynamicObject* GetObject(const char* id) const override;
  Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() override;
  Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override;
  Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  Core::IMessageLog* GetMessageLog() const override { return m_log; }
  Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() const override { return m_added; }
  Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() const override { return m_removed; }
  CObjectWatch* WatchEntry(const char* id, Core::ICommand* letGo) const override { return m_watches.Watch(id, letGo); }
  const CObjectWatches& GetWatches() const { return m_watches; }

  int GetCount() const { return m_entries.GetCount(); }

 private:
  using Holder = Core::TOwnership<Runtime::IDynamicObject>;

  CoreUtilities::TTextKeyMap<Holder> m_entries;
  Core::IMessageLog* m_log;
  mutable Core::TArgEventProvider<Entry&> m_added;
  mutable Core::TArgEventProvider<Entry&> m_removed;
  mutable CObjectWatches m_watches;
};

}  // namespace AppEngine
}  // namespace Pollux
