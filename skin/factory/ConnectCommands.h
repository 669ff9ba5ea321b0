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
#pragma once

#include <type_traits>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Disconnect.h"
#include "core/text/CharString.h"
#include "skin/model/ObjectLookup.h"

namespace Pollux {
namespace AppEngine {

using CLinkCommand = Core::TIReturnCommand<bool>;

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
// (null stays null) and the interface looked up.
template <class I>
class TConnectLookup : public virtual CLinkCommand {
 public:
  using Found = typename TLookupKind<I>::Type;

  const char* GetId() const { return m_hasId ? m_id.GetCString() : nullptr; }

 protected:
  TConnectLookup(const ISkinDynamicObjectsDictionary& objects, const char* id)
      : m_objects(&objects), m_id(id), m_hasId(id != nullptr) {}

  Found* Find() const { return GetObjectAs<Found>(*m_objects, GetId(), true); }

 private:
  const ISkinDynamicObjectsDictionary* m_objects;
  Core::CCharString m_id;
  bool m_hasId;
};

}  // namespace Detail

// connect receives a pointer to the found object.
template <class T, class I>
class TConnectCommand : public Detail::TConnectLookup<I> {
 public:
  template <class U>
  TConnectCommand(const ISkinDynamicObjectsDictionary& objects, T* target, void (U::*connect)(I*), const char* id)
      : Detail::TConnectLookup<I>(objects, id), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(found);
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
  TConnectByRefCommand(const ISkinDynamicObjectsDictionary& objects, T* target, void (U::*connect)(I&), const char* id)
      : Detail::TConnectLookup<I>(objects, id), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(*found);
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
                             void (U::*connect)(const char*, I&), const char* id)
      : Detail::TConnectLookup<I>(objects, id), m_connect(static_cast<U*>(target), connect) {}

  bool Execute() override {
    auto* found = this->Find();
    if (found == nullptr) return false;
    m_connect.Call(this->GetId(), *found);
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
