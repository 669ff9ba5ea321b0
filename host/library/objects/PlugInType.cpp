/*
 * Creates, finds and destroys the plug-ins of one type. A list owns them and a map finds them by
 * identifier, so adding and removing must change both together. The group supplies the identifier
 * reported in the type's specification and may be gone before the type, which leaves a null
 * pointer here.
 */
#include "host/library/objects/PlugInType.h"

#include "PlugInObjectService.h"
#include "host/library/errors/DAEError.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/objects/PlugInGroup.h"

namespace {

constexpr int32_t kIdentifierInUse = -7126;
constexpr int32_t kNotListed = -7001;
constexpr int32_t kBlank = 0x20202020;  // '    '

}  // namespace

// The default plug-in has to be declared before the default control, whose constructor adds itself
// to that plug-in's controls and whose destructor removes itself again.
CPlugInType::CPlugInType(CPlugInGroup* group)
    : m_group(group),
      m_defaultPlugIn(this),
      m_defaultPort(&m_defaultPlugIn),
      m_defaultControl(&m_defaultPlugIn),
      m_defaultUserInterface(&m_defaultPlugIn) {
  RegisterHostPlugInObject(this, kPlugInObjectType);
}

CPlugInType::~CPlugInType() {
  UnregisterHostPlugInObject(this);
  while (m_plugIns.Size() > 0) {
    CPlugIn* plugIn = m_plugIns.ElementAt(m_plugIns.Size() - 1);
    m_plugIns.Remove(plugIn);
    delete plugIn;
  }
  if (m_group != nullptr) m_group->RemoveType(this);
}

CPlugIn* CPlugInType::FindPlugIn(int32_t identifier) {
  auto* plugIn = static_cast<CPlugIn*>(m_byIdentifier.Find(identifier));
  return plugIn != nullptr ? plugIn : GetDefaultPlugIn();
}

void CPlugInType::GetSpec(SPlugInIdentification* spec) const {
  if (spec == nullptr) return;
  spec->words[0] = kNotByDefault;
  spec->words[1] = kBlank;
  spec->words[2] = kBlank;
  spec->words[3] = m_group != nullptr ? m_group->GetGroupIdentifier() : 0;
  spec->link = 0;
}

int32_t CPlugInType::GetName(CPlugInNameText* text) {
  if (text != nullptr) m_names.SelectName(*text);
  return 0;
}

int32_t CPlugInType::Reserved03(int32_t, int32_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}

int32_t CPlugInType::AddPlugIn(int32_t* identifier) {
  if (identifier == nullptr) return DAEErrorCode::kNullPointer;
  if (m_byIdentifier.Find(*identifier) != nullptr) return kIdentifierInUse;
  CPlugIn* plugIn = CreatePlugIn(*identifier);
  if (plugIn == nullptr) {
    *identifier = 0;
    return DAEErrorCode::kNullOutArgument;
  }
  // Listed and mapped before publishing, so FindPlugIn already returns the new plug-in while
  // Publish runs.
  m_plugIns.Add(plugIn);
  m_byIdentifier.Set(*identifier, plugIn);
  plugIn->Publish();
  return 0;
}

int32_t CPlugInType::AddPlugInForRecord(int32_t* record) {
  if (record == nullptr || m_group == nullptr) return DAEErrorCode::kNullPointer;
  const int32_t previous = m_group->GetGroupIdentifier();
  // GetSpec reads the group's identifier, so during the creation it reports word 11 of the record.
  // Both ways out, return and exception, put the previous value back.
  m_group->SetGroupIdentifier(record[11]);
  int32_t result = 0;
  try {
    result = AddPlugIn(&record[12]);
  } catch (...) {
    m_group->SetGroupIdentifier(previous);
    throw;
  }
  m_group->SetGroupIdentifier(previous);
  // Keeps the low 16 bits with their sign: -7126 stays -7126, but 0x10000 would become 0.
  return static_cast<int16_t>(result);
}

int32_t CPlugInType::RemovePlugIn(int32_t identifier) {
  auto* plugIn = static_cast<CPlugIn*>(m_byIdentifier.Find(identifier));
  if (plugIn == nullptr || !m_plugIns.Remove(plugIn)) return kNotListed;
  // Both the list and the map let go before the delete, so neither is left with a dangling
  // pointer.
  m_byIdentifier.Remove(identifier);
  delete plugIn;
  return 0;
}
