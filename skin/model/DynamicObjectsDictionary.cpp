#include "skin/model/DynamicObjectsDictionary.h"

#include <string>

#include "core/containers/StdIterator.h"

namespace Pollux {
namespace AppEngine {

namespace {

using Map = CoreUtilities::TTextKeyMap<Core::TOwnership<Runtime::IDynamicObject>>::Map;

struct CObjectOf {
  template <class E>
  Runtime::IDynamicObject* operator()(E& entry) const {
    return entry.second.Get();
  }
};

struct CIdOf {
  template <class E>
  const char* operator()(E& entry) const {
    return entry.first;
  }
};

}  // namespace

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, bool owned) {
  Holder holder(object, owned);
  if (id == nullptr || *id == '\0' || object == nullptr) return false;
  auto inserted = m_entries.Insert(id, std::move(holder));
  if (!inserted.second) {
    if (m_log != nullptr) {
      const std::string text =
          std::string("'") + id + "' : this object identifier already exists, use another identifier.";
      m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    }
    return false;  // the holder destroys an owned object
  }
  Entry added{m_entries.FindKey(id), object};  // the stored copy of the id
  m_added.Notify(added);
  return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, bool& owned) {
  if (id == nullptr) return nullptr;
  Holder* holder = m_entries.Find(id);
  if (holder == nullptr) return nullptr;
  Runtime::IDynamicObject* object = holder->Get();
  // The bindings let go first, then the removed event's listeners run; any
  // of them may remove or replace the entry, destroying an owned object.
  // The object is handed over only from the entry it was found in.
  m_watches.End(id);
  holder = m_entries.Find(id);
  if (holder != nullptr && holder->Get() == object) {
    Entry removed{id, object};
    m_removed.Notify(removed);
    holder = m_entries.Find(id);
  }
  if (holder == nullptr || holder->Get() != object) {
    owned = false;
    return nullptr;
  }
  owned = holder->IsOwned();
  holder->Detach();
  m_entries.Erase(id);
  return object;
}

bool CDynamicObjectsDictionary::RemoveObject(const char* id) {
  if (id == nullptr) return false;
  if (m_entries.Find(id) == nullptr) return false;
  // The bindings let go first; one may have changed the table.
  m_watches.End(id);
  Holder* holder = m_entries.Find(id);
  if (holder == nullptr) return true;
  Entry removed{id, holder->Get()};
  m_removed.Notify(removed);
  m_entries.Erase(id);
  return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::GetObject(const char* id) const {
  if (id == nullptr) return nullptr;
  const Holder* holder = m_entries.Find(id);
  return holder != nullptr ? holder->Get() : nullptr;
}

Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateIterator() {
  return new Containers::TStdIterator<Runtime::IDynamicObject, Map, CObjectOf>(const_cast<Map&>(m_entries.GetMap()));
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const {
  return new Containers::TStdConstIterator<Runtime::IDynamicObject, Map, CObjectOf>(m_entries.GetMap());
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const {
  return new Containers::TStdConstValueIterator<const char*, Map, CIdOf>(m_entries.GetMap());
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = m_log;
  m_log = log;
  return previous;
}

}  // namespace AppEngine
}  // namespace Pollux
