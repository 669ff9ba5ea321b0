// One plug-in type of the object model: the plug-ins made for it, found by
// their identifier, and the default objects (plug-in, port, control, user
// interface) that answer for one that is asked for but does not exist. The
// default type of a group takes no plug-ins.
#pragma once

#include <cstdint>

#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/containers/VoidPtrMap.h"
#include "host/library/objects/PlugIn.h"
#include "host/library/objects/PlugInNames.h"
#include "host/library/objects/PlugInUserInterface.h"
#include "host/library/objects/SNPlugInControl.h"

class CPlugInGroup;

// The plug-in that answers when none is found: no ports, and -7026 for what
// it cannot do.
class CDefaultPlugIn : public CPlugIn {
 public:
  static constexpr int32_t kNoPlugIn = -7026;

  explicit CDefaultPlugIn(CPlugInType* type) : CPlugIn(type) {}

  int32_t GetNumInputs() const override { return m_inputCount; }
  int32_t GetNumOutputs() const override { return m_outputCount; }
  int32_t SetNumInputs(int32_t) override { return kNoPlugIn; }
  int32_t SetNumOutputs(int32_t) override { return kNoPlugIn; }
  int32_t Reserved15(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t Reserved17(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t Reserved19() override { return kNoPlugIn; }
  int32_t Reserved20(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t Reserved22(int32_t) override { return kNoPlugIn; }
  int32_t Reserved23(int32_t) override { return kNoPlugIn; }
  int32_t Reserved24(int32_t) override { return kNoPlugIn; }
  int32_t Reserved35(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t Reserved36(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t HandleGroupNotificationA(int32_t) override { return kNoPlugIn; }
  int32_t HandleGroupNotificationB(int32_t) override { return kNoPlugIn; }
  int32_t HandleGroupNotificationC(int32_t) override { return kNoPlugIn; }
  int32_t HandleGroupNotificationD(int32_t, int32_t) override { return kNoPlugIn; }
  int32_t Reserved38(int32_t) override { return kNoPlugIn; }
  int32_t HandleGroupNotificationE(uint8_t) override { return kNoPlugIn; }
  int32_t Reserved39(int32_t) override { return kNoPlugIn; }

 private:
  int32_t m_inputCount = 0;
  int32_t m_outputCount = 0;
};

// The port that answers when none is found: connected, never available,
// and -7106 for a change.
class CDefaultPlugInPort : public CPlugInPort {
 public:
  static constexpr int32_t kNoPort = -7106;

  explicit CDefaultPlugInPort(CPlugIn* plugIn) : CPlugInPort(plugIn, 0) {}

  bool IsConnected() const override { return true; }
  bool IsAvailable() const override { return false; }
  int32_t Connect(int32_t) override { return kNoPort; }
  int32_t Disconnect() override { return kNoPort; }
  int32_t Reserved01(int32_t*, int32_t*) override { return kNoPort; }
  int32_t Reserved03(int32_t) override { return kNoPort; }
  int32_t Reserved04(int32_t) override { return kNoPort; }
};

class CPlugInType {
 public:
  static constexpr int32_t kNotByDefault = -7055;

  // Builds the default objects, then registers (kind 2).
  explicit CPlugInType(CPlugInGroup* group);
  CPlugInType(const CPlugInType&) = delete;
  CPlugInType& operator=(const CPlugInType&) = delete;
  // Unregisters, destroys every plug-in still in its list and leaves its
  // group's lists.
  virtual ~CPlugInType();

  // The plug-in mapped under the identifier, else the default plug-in.
  virtual CPlugIn* FindPlugIn(int32_t identifier);
  virtual CPlugIn* GetDefaultPlugIn() { return &m_defaultPlugIn; }
  // -7055, '    ', '    ', the group's identifier, 0.
  virtual void GetSpec(SPlugInIdentification* spec) const;
  virtual int32_t Reserved01() { return 0; }
  virtual int32_t GetKind() const { return 3; }
  virtual bool Reserved02() { return false; }
  // The longest of its names that fits the text.
  virtual int32_t GetName(CPlugInNameText* text);
  // Writes 0 and answers 0.
  virtual int32_t Reserved03(int32_t, int32_t* value);
  // Makes the plug-in of a new identifier (CreatePlugIn), lists it, maps it
  // and publishes it: -7126 for an identifier in use (nothing is made);
  // -9013 with the identifier set to 0 when nothing is made.
  virtual int32_t AddPlugIn(int32_t* identifier);
  // AddPlugIn with a host instance record's word 12 as the identifier, the
  // group's identifier being its word 11 meanwhile.
  virtual int32_t AddPlugInForRecord(int32_t* record);
  // -7001 for an identifier whose plug-in is not listed; else the plug-in
  // leaves the list and the map and is destroyed.
  virtual int32_t RemovePlugIn(int32_t identifier);
  // A new plug-in for the identifier; none here.
  virtual CPlugIn* CreatePlugIn(int32_t /*identifier*/) { return nullptr; }

  CPlugInPort* GetDefaultPort() { return &m_defaultPort; }
  CSNPlugInControl* GetDefaultControl() { return &m_defaultControl; }
  CPlugInUserInterface* GetDefaultUserInterface() { return &m_defaultUserInterface; }
  CPlugInNameList& GetNames() { return m_names; }
  OneBasedPtrVector<CPlugIn>& GetPlugIns() { return m_plugIns; }
  CPlugInGroup* GetGroup() const { return m_group; }
  // The group is going first.
  void ForgetGroup() { m_group = nullptr; }

 private:
  CPlugInNameList m_names;
  OneBasedPtrVector<CPlugIn> m_plugIns;
  CPlugInGroup* m_group;
  CVoidPtrMap m_byIdentifier;
  CDefaultPlugIn m_defaultPlugIn;
  CDefaultPlugInPort m_defaultPort;
  CDefaultPlugInControl m_defaultControl;
  CDefaultPlugInUserInterface m_defaultUserInterface;
};

// A group's fallback type: it takes no plug-ins.
class CDefaultPlugInType : public CPlugInType {
 public:
  using CPlugInType::CPlugInType;
  int32_t AddPlugIn(int32_t*) override { return kNotByDefault; }
  int32_t RemovePlugIn(int32_t) override { return kNotByDefault; }
};
