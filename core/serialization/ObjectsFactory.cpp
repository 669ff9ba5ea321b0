/*
 * Maps a pair of ids, joined into one text key, to the factory that creates the object.
 * Registration fills the map of the single registry, and creation looks the pair up and passes the
 * call on to the factory found. The free functions at the end forward to that registry.
 */
#include "core/serialization/ObjectsFactory.h"

#include "core/text/TextKeyMap.h"

namespace Pollux {
namespace Runtime {

size_t CObjectsFactory::KeyHash::operator()(const Core::CCharString& key) const {
  return CoreUtilities::CCharHash()(key.GetCString());
}

// Ids "{A}" and "{B}" give "{A}-{B}"; order matters, so swapping them names another entry.
Core::CCharString CObjectsFactory::MakeKey(const char* classId, const char* interfaceId) {
  Core::CCharString key(classId);
  key.Append("-", false);
  key.Append(interfaceId, false);
  return key;
}

void* CObjectsFactory::Create(const char* classId, const char* interfaceId) {
  auto it = m_factories.find(MakeKey(classId, interfaceId));
  if (it == m_factories.end()) return nullptr;
  // The factory receives both ids again and may still refuse them with null, as TObjectFactory
  // does on a mismatch.
  return it->second.factory->Create(classId, interfaceId);
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, IObjectFactory* factory) {
  // Refusing null here lets Create call the stored factory without a check.
  if (!factory) return false;
  Entry entry{factory, Core::CCharString(classId), Core::CCharString(interfaceId)};
  return m_factories.emplace(MakeKey(classId, interfaceId), entry).second;
}

void CObjectsFactory::Unregister(const char* classId, const char* interfaceId) {
  // Drops only the entry; the factory itself is not deleted, and an unknown pair changes nothing.
  m_factories.erase(MakeKey(classId, interfaceId));
}

CObjectsFactory& GetObjectsFactory() {
  // A local static is built on first use, so registrations made by static initialisers in other
  // source files find it ready whatever their order.
  static CObjectsFactory registry;
  return registry;
}

bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory) {
  return GetObjectsFactory().Register(classId, interfaceId, factory);
}

void UnregisterObjectFactory(const char* classId, const char* interfaceId) {
  GetObjectsFactory().Unregister(classId, interfaceId);
}

void* CreateObject(const char* classId, const char* interfaceId) {
  return GetObjectsFactory().Create(classId, interfaceId);
}

void* CreateObjectByClassId(const char* classId) { return GetObjectsFactory().CreateByClassId(classId); }

}  // namespace Runtime
}  // namespace Pollux
