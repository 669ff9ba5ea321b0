// The top of the plug-in object model: a group of plug-in types from one
// manufacturer, which finds a type (or its default type) by identification,
// keeps a selection of types and broadcasts the group's notifications to
// every plug-in of every type.
#pragma once

#include <cstdint>

#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/objects/PlugInNames.h"
#include "host/library/objects/PlugInType.h"

class CPlugInGroup {
 public:
  static constexpr uint32_t kManufacturerCode = 0x44696769;  // 'Digi'

  // Names its manufacturer, then registers (kind 1).
  explicit CPlugInGroup(int32_t groupIdentifier);
  CPlugInGroup(const CPlugInGroup&) = delete;
  CPlugInGroup& operator=(const CPlugInGroup&) = delete;
  // Unregisters; the types it lists are not its own and stay.
  virtual ~CPlugInGroup();

  // FindType with the identification of a host instance record (its words
  // 8 to 12).
  virtual CPlugInType* FindTypeForRecord(const int32_t* record);
  // The first listed type whose own identification has the same first four
  // words, else the default type.
  virtual CPlugInType* FindType(const SPlugInIdentification& identification);
  virtual CPlugInType* GetDefaultType() { return &m_defaultType; }
  // The plug-in of that identifier in the type found.
  virtual CPlugIn* FindPlugInForRecord(const int32_t* record, int32_t identifier);
  virtual CPlugIn* FindPlugIn(const SPlugInIdentification& identification, int32_t identifier);
  virtual int32_t GetNumSelectedTypes() { return static_cast<int32_t>(m_selectedTypes.Size()); }
  // The identification of the selected type at the 1-based position (of the
  // default type outside); answers the record.
  virtual SPlugInIdentification* GetSelectedTypeSpec(SPlugInIdentification* record, int32_t number);
  virtual int32_t Reserved01(int32_t, int32_t, int32_t) { return CPlugInType::kNotByDefault; }
  // Appends every listed type of that kind to the selection (which it does
  // not empty first).
  virtual int32_t SelectTypesOfKind(int32_t kind);
  virtual bool Reserved02() { return false; }
  virtual void Reserved03(int32_t) {}
  virtual void SetGroupIdentifier(int32_t value) { m_groupIdentifier = value; }
  virtual int32_t GetName(CPlugInNameText* text);
  virtual int32_t GetManufacturerName(CPlugInNameText* text);
  // Outputs given get 0.
  virtual int32_t Reserved04(int32_t* first, int32_t* second);
  virtual int32_t Reserved05(int32_t, int32_t* second, int32_t, int32_t);
  virtual int32_t Reserved06() { return 0; }
  // Every plug-in of every listed type, in list order, until one answers
  // with low 16 bits that are not 0 (that answer); 0 otherwise. The first
  // also keeps its value.
  virtual int32_t BroadcastNotificationA(int32_t value);
  virtual int32_t BroadcastNotificationB(int32_t value);
  virtual int32_t BroadcastNotificationC(int32_t value);
  virtual int32_t BroadcastNotificationD(int32_t first, int32_t second);
  virtual int32_t BroadcastNotificationE(uint8_t value);

  int32_t GetGroupIdentifier() const { return m_groupIdentifier; }
  uint32_t GetManufacturerCode() const { return m_manufacturerCode; }
  int32_t GetLastNotificationValue() const { return m_lastNotificationValue; }
  CPlugInNameList& GetNames() { return m_names; }
  // Lists a type of the group (which stays its maker's).
  void AddType(CPlugInType* type) { m_types.Add(type); }
  // Takes a type off the lists (a type going away does so).
  void RemoveType(CPlugInType* type);
  OneBasedPtrVector<CPlugInType>& GetTypes() { return m_types; }
  OneBasedPtrVector<CPlugInType>& GetSelectedTypes() { return m_selectedTypes; }

 private:
  template <typename Notify>
  int32_t Broadcast(Notify notify);

  CPlugInNameList m_names;
  uint32_t m_manufacturerCode = kManufacturerCode;
  CPlugInNameList m_manufacturerNames;
  // Before the default type, whose default plug-in's identification holds it.
  int32_t m_groupIdentifier;
  CDefaultPlugInType m_defaultType;
  OneBasedPtrVector<CPlugInType> m_types;
  OneBasedPtrVector<CPlugInType> m_selectedTypes;
  int32_t m_lastNotificationValue = 0;
};
