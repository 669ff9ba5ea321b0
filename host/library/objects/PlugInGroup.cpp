/*
 * Resolves plug-in types and plug-ins by identification and passes notifications down to them. A
 * lookup walks the listed types, then asks the type it found for the plug-in; a miss at either
 * step yields a default object instead of null. The group does not own the listed types, so when
 * either side goes, it has to drop the pointer the other holds to it.
 */
#include "host/library/objects/PlugInGroup.h"

#include <cstring>

#include "PlugInObjectService.h"
#include "host/library/objects/HostPlugInObjectService.h"

CPlugInGroup::CPlugInGroup(int32_t groupIdentifier) : m_groupIdentifier(groupIdentifier), m_defaultType(this) {
  m_manufacturerNames.AddName("Host Vendor Inc.");
  RegisterHostPlugInObject(this, kPlugInObjectGroup);
}

CPlugInGroup::~CPlugInGroup() {
  UnregisterHostPlugInObject(this);
  // These types can outlive the group. With the back pointer cleared, their destructors skip
  // RemoveType, which would otherwise run on a destroyed group.
  for (CPlugInType* type : m_types) type->ForgetGroup();
  for (CPlugInType* type : m_selectedTypes) type->ForgetGroup();
  // The default type is a member declared before both lists, so it is destroyed after them; its
  // destructor must not reach RemoveType by then.
  m_defaultType.ForgetGroup();
}

void CPlugInGroup::RemoveType(CPlugInType* type) {
  // Repeats until nothing is removed, because a type can be listed more than once: two calls of
  // SelectTypesOfKind with one kind select it twice.
  while (m_types.Remove(type)) {
  }
  while (m_selectedTypes.Remove(type)) {
  }
}

CPlugInType* CPlugInGroup::FindTypeForRecord(const int32_t* record) {
  SPlugInIdentification identification{};
  // A null record leaves the identification all zero. The base GetSpec puts -7055 in the first
  // word, so such types do not match and the default type answers.
  if (record != nullptr) {
    std::memcpy(identification.words, record + 8, sizeof identification.words);
    identification.link = record[12];
  }
  return FindType(identification);
}

CPlugInType* CPlugInGroup::FindType(const SPlugInIdentification& identification) {
  for (CPlugInType* type : m_types) {
    SPlugInIdentification spec{};
    type->GetSpec(&spec);
    if (std::memcmp(spec.words, identification.words, sizeof spec.words) == 0) return type;
  }
  return GetDefaultType();
}

CPlugIn* CPlugInGroup::FindPlugInForRecord(const int32_t* record, int32_t identifier) {
  return FindTypeForRecord(record)->FindPlugIn(identifier);
}

CPlugIn* CPlugInGroup::FindPlugIn(const SPlugInIdentification& identification, int32_t identifier) {
  return FindType(identification)->FindPlugIn(identifier);
}

SPlugInIdentification* CPlugInGroup::GetSelectedTypeSpec(SPlugInIdentification* record, int32_t number) {
  if (record == nullptr) return nullptr;
  CPlugInType* type = m_selectedTypes.IsValidIndex(number) ? m_selectedTypes.GetAt(number) : GetDefaultType();
  type->GetSpec(record);
  return record;
}

int32_t CPlugInGroup::SelectTypesOfKind(int32_t kind) {
  for (CPlugInType* type : m_types) {
    if (type->GetKind() == kind) m_selectedTypes.Add(type);
  }
  return 0;
}

int32_t CPlugInGroup::GetName(CPlugInNameText* text) {
  if (text != nullptr) m_names.SelectName(*text);
  return 0;
}

int32_t CPlugInGroup::GetManufacturerName(CPlugInNameText* text) {
  if (text != nullptr) m_manufacturerNames.SelectName(*text);
  return 0;
}

int32_t CPlugInGroup::Reserved04(int32_t* first, int32_t* second) {
  if (first != nullptr) *first = 0;
  if (second != nullptr) *second = 0;
  return 0;
}

int32_t CPlugInGroup::Reserved05(int32_t, int32_t* second, int32_t, int32_t) {
  if (second != nullptr) *second = 0;
  return 0;
}

template <typename Notify>
int32_t CPlugInGroup::Broadcast(Notify notify) {
  for (CPlugInType* type : m_types) {
    for (CPlugIn* plugIn : type->GetPlugIns()) {
      const int32_t answer = notify(*plugIn);
      // Only the low 16 bits decide: 0x10000 counts as success and the walk goes on, while -7026
      // ends it and is returned whole.
      if ((answer & 0xFFFF) != 0) return answer;
    }
  }
  return 0;
}

int32_t CPlugInGroup::BroadcastNotificationA(int32_t value) {
  // Kept before the walk, so the value stays even when a plug-in stops the broadcast.
  m_lastNotificationValue = value;
  return Broadcast([&](CPlugIn& plugIn) { return plugIn.HandleGroupNotificationA(value); });
}

int32_t CPlugInGroup::BroadcastNotificationB(int32_t value) {
  return Broadcast([&](CPlugIn& plugIn) { return plugIn.HandleGroupNotificationB(value); });
}

int32_t CPlugInGroup::BroadcastNotificationC(int32_t value) {
  return Broadcast([&](CPlugIn& plugIn) { return plugIn.HandleGroupNotificationC(value); });
}

int32_t CPlugInGroup::BroadcastNotificationD(int32_t first, int32_t second) {
  return Broadcast([&](CPlugIn& plugIn) { return plugIn.HandleGroupNotificationD(first, second); });
}

int32_t CPlugInGroup::BroadcastNotificationE(uint8_t value) {
  return Broadcast([&](CPlugIn& plugIn) { return plugIn.HandleGroupNotificationE(value); });
}
