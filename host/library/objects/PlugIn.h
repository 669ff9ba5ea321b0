// The plug-in object model's instance objects: a running plug-in (CPlugIn)
// with its numbered inputs and outputs, its workers (the render entry the
// host calls, with the ports and data it serves) and, in PlugInData.h, its
// data blocks. Each object registers with the host's plug-in object service
// when made and unregisters first when destroyed; the plug-in publishes the
// whole tree.
#pragma once

#include <cstdint>

#include "host/library/containers/OneBasedPtrVector.h"

class CPlugIn;
class CPlugInData;
class CPlugInNameText;
class CPlugInType;
class CSNPlugInControl;
class CPlugInUserInterface;

// The five words that name a plug-in: a first word, two four-character
// codes and a group-level identifier, then the link word, which for a
// plug-in built from a type is the first plug-in of its chain (an address,
// so it is pointer-sized).
struct SPlugInIdentification {
  int32_t words[4];
  intptr_t link;
};

// The function the host calls for each block: its instance record and its
// block context.
typedef void (*PlugInRenderEntry)(void* instanceRecord, void* hostContext);

class CPlugInPort {
 public:
  CPlugInPort(const CPlugInPort&) = delete;
  CPlugInPort& operator=(const CPlugInPort&) = delete;
  virtual ~CPlugInPort() = default;

  virtual bool IsConnected() const { return m_connection != 0; }
  virtual bool IsAvailable() const { return true; }
  virtual int32_t Connect(int32_t connection) {
    m_connection = connection;
    return 0;
  }
  virtual int32_t Disconnect() {
    m_connection = 0;
    return 0;
  }
  // Operations the object model reserves, with their fixed answers: the
  // first writes 0 into each output given.
  virtual int32_t Reserved01(int32_t* first, int32_t* second);
  virtual int32_t Reserved02() { return 0; }
  virtual int32_t Reserved03(int32_t) { return kNotProvided; }
  virtual int32_t Reserved04(int32_t) { return kNotProvided; }
  virtual int32_t Reserved05(int32_t) { return kNotProvided; }
  virtual int32_t Reserved06(int32_t) { return kNotProvided; }
  virtual int32_t Reserved07(int32_t) { return kNotProvided; }
  virtual int32_t Reserved08(int32_t) { return kNotProvided; }
  virtual int32_t Reserved09(int32_t) { return kNotProvided; }
  virtual int32_t Reserved10() { return 0; }
  virtual void Reserved11() {}
  // 1, the owning plug-in, the port number.
  virtual void Publish();

  static constexpr int32_t kNotProvided = -9007;

  CPlugIn* GetPlugIn() const { return m_plugIn; }
  int32_t GetNumber() const { return m_number; }

 protected:
  CPlugInPort(CPlugIn* plugIn, int32_t number) : m_plugIn(plugIn), m_number(number) {}
  // The plug-in is gone first: the port no longer belongs to any list.
  void ForgetPlugIn() { m_plugIn = nullptr; }
  friend class CPlugIn;

 private:
  int32_t m_connection = 0;
  CPlugIn* m_plugIn;
  int32_t m_number;
};

// A number of 0 makes the port one more than the plug-in's current count.
class CPlugInInput : public CPlugInPort {
 public:
  CPlugInInput(CPlugIn* plugIn, int32_t number);
  ~CPlugInInput() override;
};

class CPlugInOutput : public CPlugInPort {
 public:
  CPlugInOutput(CPlugIn* plugIn, int32_t number);
  ~CPlugInOutput() override;
};

class CPlugInWorker {
 public:
  // Joins the owner's workers.
  CPlugInWorker(CPlugIn* owner, PlugInRenderEntry renderEntry, void* context);
  CPlugInWorker(const CPlugInWorker&) = delete;
  CPlugInWorker& operator=(const CPlugInWorker&) = delete;
  virtual ~CPlugInWorker();

  // 1, the render entry, 4, the data list, the input and output port lists,
  // the extra list, the context, the flags.
  virtual void Publish();

  OneBasedPtrVector<CPlugInData>& GetData() { return m_data; }
  OneBasedPtrVector<CPlugInPort>& GetInputs() { return m_inputs; }
  OneBasedPtrVector<CPlugInPort>& GetOutputs() { return m_outputs; }
  PlugInRenderEntry GetRenderEntry() const { return m_renderEntry; }
  void SetRenderEntry(PlugInRenderEntry entry) { m_renderEntry = entry; }
  void* GetContext() const { return m_context; }

 private:
  friend class CPlugIn;

  OneBasedPtrVector<CPlugInData> m_data;
  OneBasedPtrVector<CPlugInPort> m_inputs;
  OneBasedPtrVector<CPlugInPort> m_outputs;
  OneBasedPtrVector<void> m_extra;
  CPlugIn* m_owner;
  PlugInRenderEntry m_renderEntry;
  void* m_context;
  int32_t m_flags = 0;
};

class CPlugIn {
 public:
  static constexpr int32_t kNotProvided = -9007;
  static constexpr int32_t kNoChunk = -7157;

  // From a host record, as it stands; no type.
  explicit CPlugIn(const SPlugInIdentification& identification);
  // From its type's identification, linked to the first plug-in of its chain
  // (itself when none is given).
  explicit CPlugIn(CPlugInType* type, CPlugIn* first = nullptr);
  CPlugIn(const CPlugIn&) = delete;
  CPlugIn& operator=(const CPlugIn&) = delete;
  // Ports still on the plug-in's lists go with it, and its user interface;
  // workers and controls still on its lists are left without an owner.
  virtual ~CPlugIn();

  virtual void GetSpec(SPlugInIdentification* identification) const;

  virtual int32_t GetNumInputs() const { return static_cast<int32_t>(m_inputs.Size()); }
  // Fixed counts answer -7152 (outputs -7153) for a change; a port that
  // cannot be made or found -9013. Publishes after every change, and also
  // when the count stays.
  virtual int32_t SetNumInputs(int32_t count);
  // The port at that 1-based number, else the type's default port.
  virtual CPlugInPort* GetInput(int32_t number);
  virtual int32_t GetNumOutputs() const { return static_cast<int32_t>(m_outputs.Size()); }
  virtual int32_t SetNumOutputs(int32_t count);
  virtual CPlugInPort* GetOutput(int32_t number);
  virtual int32_t GetNumControls() const { return static_cast<int32_t>(m_controls.Size()); }
  virtual CSNPlugInControl* GetControl(int32_t number);
  virtual CPlugInUserInterface* GetUserInterface();

  // Operations the object model reserves, with their fixed answers; the
  // texts given are emptied and the outputs given get 0.
  virtual int32_t Reserved01() { return 0; }
  virtual int32_t Reserved02(int32_t) { return 0; }
  virtual int32_t Reserved03(int32_t, CPlugInNameText* text);
  virtual int32_t Reserved04(int32_t, int32_t* value);
  virtual int32_t Reserved05(int32_t) { return 0; }
  virtual int32_t Reserved06(int32_t, int32_t) { return 0; }
  virtual bool Reserved07() { return false; }
  virtual void Reserved08() {}
  virtual void Reserved09(int32_t, int32_t, int32_t) {}
  virtual void Reserved10(int32_t) {}
  virtual void Reserved11(int32_t, int32_t, int32_t) {}
  virtual void Reserved12() {}
  virtual void Reserved13(int32_t, int32_t) {}
  virtual int32_t Reserved14() { return 0; }
  virtual int32_t Reserved15(int32_t, int32_t) { return kNotProvided; }
  virtual bool Reserved16(int32_t) { return false; }
  virtual int32_t Reserved17(int32_t, int32_t) { return kNotProvided; }
  virtual bool Reserved18(int32_t) { return false; }
  virtual int32_t Reserved19() { return kNotProvided; }
  virtual int32_t Reserved20(int32_t, int32_t) { return kNotProvided; }
  virtual int32_t Reserved21(int32_t, int32_t second) { return second; }
  virtual int32_t Reserved22(int32_t) { return kNotProvided; }
  virtual int32_t Reserved23(int32_t) { return kNotProvided; }
  virtual int32_t Reserved24(int32_t) { return kNotProvided; }
  virtual int32_t Reserved25(int32_t, CPlugInNameText* text);
  virtual int32_t Reserved26() { return 0; }
  virtual int32_t Reserved27() { return 0; }
  virtual int32_t Reserved28() { return 0; }
  virtual int32_t Reserved29() { return 0; }
  virtual void Reserved30() {}
  virtual int32_t Reserved31() { return 0; }
  virtual uint32_t Reserved32(int32_t) { return 0x20202020; }  // '    '
  virtual int32_t Reserved33(int32_t, CPlugInNameText* text);
  virtual int32_t Reserved34(int32_t) { return 0; }
  virtual int32_t Reserved35(int32_t, int32_t) { return kNoChunk; }
  virtual int32_t Reserved36(int32_t, int32_t) { return kNoChunk; }
  virtual bool Reserved37(int32_t) { return false; }

  // The group's notifications: 0.
  virtual int32_t HandleGroupNotificationA(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationB(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationC(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationD(int32_t, int32_t) { return 0; }
  virtual int32_t Reserved38(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationE(uint8_t) { return 0; }
  virtual int32_t Reserved39(int32_t) { return 0; }

  // Begin; every input, output, worker and worker's data block; the plug-in's
  // own description; end.
  virtual void Publish();
  // The update frame around a publication: 2 to begin, 3 to end.
  virtual void PublishUpdateFrame(bool begin);

  // Write 0 and answer 0.
  virtual int32_t Reserved40(int32_t, int32_t, int32_t* value);
  virtual int32_t Reserved41(int32_t, int32_t, int32_t* value);
  virtual int32_t Reserved42(int32_t) { return 0; }

  // Clears the five identification words (words 8 to 12) of a host instance
  // record.
  virtual int32_t ClearRecordSpec(int32_t* record);
  // Writes 0 and answers -7026.
  virtual int32_t GetHostValue(int32_t* value);

  // The type's default objects; a plug-in without a type throws -9060.
  virtual CPlugInPort* GetDefaultPort();
  virtual CSNPlugInControl* GetDefaultControl();
  virtual CPlugInUserInterface* GetDefaultUserInterface();

  virtual bool CanChangeNumInputs() const { return false; }
  virtual CPlugInPort* CreateInput(int32_t number);
  virtual bool CanChangeNumOutputs() const { return false; }
  virtual CPlugInPort* CreateOutput(int32_t number);

  CPlugInType* GetType() const { return m_type; }
  OneBasedPtrVector<CPlugInPort>& GetInputs() { return m_inputs; }
  OneBasedPtrVector<CPlugInPort>& GetOutputs() { return m_outputs; }
  OneBasedPtrVector<CSNPlugInControl>& GetControls() { return m_controls; }
  OneBasedPtrVector<CPlugInWorker>& GetWorkers() { return m_workers; }

 protected:
  // The plug-in owns its user interface from then on (a previous one goes).
  void SetUserInterface(CPlugInUserInterface* userInterface);

 private:
  int32_t SetNumPorts(OneBasedPtrVector<CPlugInPort>& ports, int32_t count, bool canChange, int32_t fixedError,
                      CPlugInPort* (CPlugIn::*create)(int32_t));

  SPlugInIdentification m_identification;
  CPlugInType* m_type = nullptr;
  OneBasedPtrVector<CPlugInPort> m_inputs;
  OneBasedPtrVector<CPlugInPort> m_outputs;
  OneBasedPtrVector<CSNPlugInControl> m_controls;
  CPlugInUserInterface* m_userInterface = nullptr;
  OneBasedPtrVector<CPlugInWorker> m_workers;
};
