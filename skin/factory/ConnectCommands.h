// Deferred connections by id. A model element that names another object
// never looks it up while the document is parsed (the object may come later,
// from an include or from a collection item that does not exist yet): its
// builder queues one of these commands with the model factory, and the link
// phase runs it once and destroys it.
//
// Executing looks the id up as interface I (reporting a missing object or a
// wrong type through the dictionary's log), hands the object to the
// target's connect operation and answers whether the object was found. On
// failure the target is left as it was. The connect operation may be
// declared by the target's class or any of its bases.
//
// A binding made by a command lets go when the object it found leaves the
// model (a collection item goes): the command's binding end watches the
// entry it found (ObjectWatches.h) and runs its let-go then, while the object
// still lives. The connect itself may make the object leave (a connection's
// first synchronisation writes a count whose items remove the item of the
// object): it runs as an inner dispatch (DispatchScope.h), so that what it
// removes is put aside, and once it returns the binding either watches the
// entry, which still holds what it found, or lets go at once, before
// anything removed is freed.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Disconnect.h"
#include "core/text/CharString.h"
#include "core/threads/DispatchScope.h"
#include "skin/model/ObjectLookup.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

using CLinkCommand = Core::TIReturnCommand<bool>;

// What a binding does when an object it found by id leaves the model: the
// let-go, which must leave the binder reading nothing of the object (a
// widget goes back to a placeholder, a model object is disconnected). Each
// watch it makes is kept, and disconnected, by the holder: the model of
// the binder, which goes with it. An empty end watches nothing.
class CBindingEnd {
 public:
  CBindingEnd() = default;
  CBindingEnd(ISkinModel& holder, std::function<void()> letGo) : m_holder(&holder), m_letGo(std::move(letGo)) {}

  // Watches the entry under id of objects; may be called for several ids,
  // each watch running the let-go once.
  void Watch(const ISkinDynamicObjectsDictionary& objects, const char* id) const {
    if (m_holder == nullptr || !m_letGo || id == nullptr) return;
    if (CObjectWatch* watch = objects.WatchEntry(id, new CLetGo(m_letGo))) m_holder->AddDisconnectable(watch, 1);
  }
  // Runs the let-go now: the object found left while the binding was being
  // made, before it could watch.
  void LetGo() const {
    if (m_letGo) m_letGo();
  }

  // The end of a binder that is disconnected when its object leaves (a
  // link, a formula, a history: they then do nothing); empty for a binder
  // that cannot be disconnected, which must then outlive what it binds.
  template <class T>
  static CBindingEnd Disconnecting(ISkinModel& holder, T* binder) {
    if constexpr (std::is_base_of<Core::IDisconnect, T>::value) {
      Core::IDisconnect* disconnect = binder;
      return CBindingEnd(holder, [disconnect] { disconnect->Disconnect(); });
    } else {
      return CBindingEnd();
    }
  }

 private:
  class CLetGo : public Core::ICommand {
   public:
    explicit CLetGo(std::function<void()> letGo) : m_letGo(std::move(letGo)) {}
    void Execute() override { m_letGo(); }

   private:
    std::function<void()> m_letGo;
  };

  ISkinModel* m_holder = nullptr;
  std::function<void()> m_letGo;
};

namespace Detail {

// The interface an id is looked up as for a connect operation taking I:
// I without const, except for a parameter description, which the
// dictionary holds as const only.
template <class I>
struct TLookupKind {
  using Type = std::remove_const_t<I>;
};
template <>
struct TLookupKind<const DataModel::Objects::IConstParamInfo> {
  using Type = const DataModel::Objects::IConstParamInfo;
};

// The lookup shared by the three commands: the dictionary, a copy of the id
// (null stays null), the interface looked up and the binding's end.
template <class I>
class TConnectLookup : public virtual CLinkCommand {
 public:
  using Found = typename TLookupKind<I>::Type;

  const char* GetId() const { return m_hasId ? m_id.GetCString() : nullptr; }

 protected:
  TConnectLookup(const ISkinDynamicObjectsDictionary& objects, const char* id, CBindingEnd end = CBindingEnd())
      : m_objects(&objects), m_id(id), m_hasId(id != nullptr), m_end(std::move(end)) {}

  Found* Find() const { return GetObjectAs<Found>(*m_objects, GetId(), true); }
  // After the connect (inside the dispatch it ran in, so that found still
  // lives): the binding watches the entry while it holds found, else lets
  // go at once.
  void WatchFound(const Found* found) const {
    if (GetObjectAs<Found>(*m_objects, GetId(), false) == found) {
      m_end.Watch(*m_objects, GetId());
    } else {
      m_end.LetGo();
    }
  }

 private:
  const ISkinDynamicObjectsDictionary* m_objects;
  Core::CCharString m_id;
  bool m_hasId;
  CBindingEnd m_end;
};

}  // namespace Detail

// connect receives a pointer to the found object.
template <class T, class I>
class TConnectCommand : public Detail::TConnectLookup<I> {
 public:
  template <class U>
  TConnectCommand(const ISkinDynamicObjectsDictionary& objects, T* target, void (U::*connect)(I*), const char* id,
                  CBindingEnd end = CBindingEnd())
      : Detail::TConnectLookup<I>(objects, id, std::move(end)), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    const Core::CInnerDispatchScope connecting;
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(found);
    this->WatchFound(found);
    return true;
  }

 private:
  Core::Detail::TBoundMember<void, I*> m_connect;
};

// connect receives a reference to the found object.
template <class T, class I>
class TConnectByRefCommand : public Detail::TConnectLookup<I> {
 public:
  template <class U>
  TConnectByRefCommand(const ISkinDynamicObjectsDictionary& objects, T* target, void (U::*connect)(I&), const char* id,
                       CBindingEnd end = CBindingEnd())
      : Detail::TConnectLookup<I>(objects, id, std::move(end)), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    const Core::CInnerDispatchScope connecting;
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(*found);
    this->WatchFound(found);
    return true;
  }

 private:
  Core::Detail::TBoundMember<void, I&> m_connect;
};

// connect receives the id text and a reference to the found object.
template <class T, class I>
class TConnectByRefWithIdCommand : public Detail::TConnectLookup<I> {
 public:
  template <class U>
  TConnectByRefWithIdCommand(const ISkinDynamicObjectsDictionary& objects, T* target,
                             void (U::*connect)(const char*, I&), const char* id, CBindingEnd end = CBindingEnd())
      : Detail::TConnectLookup<I>(objects, id, std::move(end)), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    const Core::CInnerDispatchScope connecting;
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(this->GetId(), *found);
    this->WatchFound(found);
    return true;
  }

 private:
  Core::Detail::TBoundMember<void, const char*, I&> m_connect;
};

// Keeps a command listening to an event until disconnected. The provider is
// not owned; the command is when ownedCommand is set, and is then deleted
// with the connector. Destruction alone detaches nothing: the owner
// disconnects first.
class CEventConnector : public virtual Core::IDisconnect {
 public:
  CEventConnector(Core::IEventProvider& provider, Core::ICommand& command, bool ownedCommand = false)
      : m_provider(&provider), m_command(&command), m_ownedCommand(ownedCommand) {
    m_provider->AddListener(*m_command);
  }
  CEventConnector(const CEventConnector&) = delete;
  CEventConnector& operator=(const CEventConnector&) = delete;
  ~CEventConnector() override {
    if (m_ownedCommand) delete m_command;
  }

  void Disconnect() override {
    if (m_provider != nullptr) m_provider->RemoveListener(*m_command);
    m_provider = nullptr;
  }

 private:
  Core::IEventProvider* m_provider;
  Core::ICommand* m_command;
  bool m_ownedCommand;
};

}  // namespace AppEngine
}  // namespace Pollux
