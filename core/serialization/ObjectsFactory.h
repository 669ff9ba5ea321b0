#pragma once

#include "core/text/CharString.h"

#include <unordered_map>

namespace Pollux {
namespace Runtime {

// Creates objects from a class id and an interface id (braced GUID texts,
// compared as exact, case-sensitive text). The caller owns a new object and
// destroys it through the interface's virtual destructor.
class IObjectFactory {
 public:
  // Create with the class id given as both ids: only classes registered as
  // their own interface answer.
  virtual void* CreateByClassId(const char* classId) { return Create(classId, classId); }
  // A new object already converted to the requested interface, or null.
  virtual void* Create(const char* classId, const char* interfaceId) = 0;
  virtual ~IObjectFactory() {}
};

// The process-wide registry: (class id, interface id) to a factory it does not
// own. Filled during static initialisation and only read afterwards.
class CObjectsFactory : public virtual IObjectFactory {
 public:
  void* Create(const char* classId, const char* interfaceId) override;

  // False, and the earlier factory stays, when the pair is registered already.
  bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);
  void Unregister(const char* classId, const char* interfaceId);
  // The class id, '-', the interface id.
  static Core::CCharString MakeKey(const char* classId, const char* interfaceId);

  int GetCount() const { return static_cast<int>(m_factories.size()); }
  // Calls visit (class id, interface id) for every registered pair, in the
  // map's order.
  template <class Visitor>
  void ForEachRegistration(Visitor visit) const {
    for (const auto& entry : m_factories)
      visit(entry.second.classId.GetCString(), entry.second.interfaceId.GetCString());
  }

 private:
  struct KeyHash {
    size_t operator()(const Core::CCharString& key) const;
  };
  struct KeyEqual {
    bool operator()(const Core::CCharString& a, const Core::CCharString& b) const { return a.Equals(b); }
  };
  struct Entry {
    IObjectFactory* factory;
    Core::CCharString classId;
    Core::CCharString interfaceId;
  };
  std::unordered_map<Core::CCharString, Entry, KeyHash, KeyEqual> m_factories;
};

// The registry, built on the first call (during static initialisation) and
// destroyed at process exit.
CObjectsFactory& GetObjectsFactory();
bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
void UnregisterObjectFactory(const char* classId, const char* interfaceId);
// A new object as the requested interface, or null when the pair is not
// registered or the factory refuses.
void* CreateObject(const char* classId, const char* interfaceId);
void* CreateObjectByClassId(const char* classId);

}  // namespace Runtime
}  // namespace Pollux
