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
class CSNPlugInControl;
class CPlugInUserInterface;

// The five words that name a plug-in: a first word, two four-character
// codes, a group-level identifier and a link word.
struct SPlugInIdentification {
  int32_t words[5];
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
  // 1, the owning plug-in, the port number.
  virtual void Publish();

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
  // From a host record, as it stands; no type.
  explicit CPlugIn(const SPlugInIdentification& identification);
  CPlugIn(const CPlugIn&) = delete;
  CPlugIn& operator=(const CPlugIn&) = delete;
  // Ports still on the plug-in's lists go with it; workers still on its list
  // are left without an owner.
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

  // The group's notifications: 0.
  virtual int32_t HandleGroupNotificationA(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationB(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationC(int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationD(int32_t, int32_t) { return 0; }
  virtual int32_t HandleGroupNotificationE(uint8_t) { return 0; }

  // Begin; every input, output, worker and worker's data block; the plug-in's
  // own description; end.
  virtual void Publish();
  // The update frame around a publication: 2 to begin, 3 to end.
  virtual void PublishUpdateFrame(bool begin);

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

  OneBasedPtrVector<CPlugInPort>& GetInputs() { return m_inputs; }
  OneBasedPtrVector<CPlugInPort>& GetOutputs() { return m_outputs; }
  OneBasedPtrVector<CPlugInWorker>& GetWorkers() { return m_workers; }

 private:
  int32_t SetNumPorts(OneBasedPtrVector<CPlugInPort>& ports, int32_t count, bool canChange, int32_t fixedError,
                      CPlugInPort* (CPlugIn::*create)(int32_t));

  SPlugInIdentification m_identification;
  OneBasedPtrVector<CPlugInPort> m_inputs;
  OneBasedPtrVector<CPlugInPort> m_outputs;
  OneBasedPtrVector<CSNPlugInControl> m_controls;
  CPlugInUserInterface* m_userInterface = nullptr;
  OneBasedPtrVector<CPlugInWorker> m_workers;
};
