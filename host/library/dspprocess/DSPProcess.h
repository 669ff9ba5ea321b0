// The process base of plug-ins whose instances take part in the host's audio
// connections: a COM-style object that the DSP manager connects to a DSP
// object through IProcess2. Connecting and disconnecting put the instance's
// talkers (outputs) and listeners (inputs) back into or out of the engine's
// connections, all or nothing; links and connections of its ports become
// messages to the connected DSP object.
#pragma once

#include "host/library/connections/ConversantInfo.h"
#include "host/library/dspprocess/ProcessInterfaces.h"
#include "host/library/process/Process.h"

class CDSPProcess : public virtual CProcess, public DOA::CUnknown, public IProcess2 {
 public:
  CDSPProcess() = default;
  ~CDSPProcess() override = default;

  // IProcess and IProcess2 give the IProcess2 interface; anything else goes
  // to the base (IUnknown, or E_NOINTERFACE and null).
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** object) override;
  DOA_FORWARD_UNKNOWN

  virtual int16_t GetDSPLoad() { return 100; }
  virtual double GetDSPLoadReal() { return GetDSPLoad(); }
  CDSP* GetDSP() override { return m_dsp; }
  // Takes the DSP's record and user value, puts listeners and then talkers
  // back into the connections (when the host manages connections, 'cmvc'),
  // and marks the process connected; a failure is thrown as CDAEError.
  virtual void ConnectDSP(CDSP* dsp);
  virtual void SetDSPIndex(int16_t index) { m_dspIndex = index; }
  virtual int16_t GetDSPIndex() const { return m_dspIndex; }
  // Takes a use of the new DSP, or without one drops the use of the stored
  // one.
  virtual void SetDSP(DSIDSPRecord* record, CDSP* dsp);
  virtual int32_t DeactivateTalkers();
  virtual int32_t DeactivateListeners();
  virtual int32_t ReactivateTalkers();
  virtual int32_t ReactivateListeners();
  virtual int32_t GetFirstOutputIndex() { return 1; }
  virtual int32_t GetFirstInputIndex() { return 1; }

  // Drops the use of the connected DSP (its shell starts again once no one
  // uses it), then the base's.
  int32_t Uninitialize() override;
  // Messages to the connected DSP object; nothing without one.
  int32_t LinkPort(int32_t channel, intptr_t value) override;
  int32_t ConnectPort(int32_t channel, intptr_t value) override;
  int32_t UnlinkPort(int32_t channel) override;
  int32_t DisconnectPort(int32_t channel) override;

  // IProcess, IProcess2.
  CDSPProcessType* GetProcessType() override { return m_processType; }
  int32_t Disconnect() override;
  int32_t Connect(CDSP* dsp) override;
  uint8_t IsConnected() override { return m_connected; }
  uint8_t IsReserved() override { return 0; }
  int32_t NotifyProcessType(int32_t value) override;
  int32_t QueryProcessType() override;
  void ClearClientValue() override { m_clientValue = 0; }
  int32_t SetClientValue(intptr_t value) override {
    m_clientValue = value;
    return 0;
  }
  DSIDSPRecord* GetDSPRecord() override { return m_dspRecord; }
  intptr_t GetClientValue() override { return m_clientValue; }
  int16_t RunHostPrecCallback() override;

  void SetProcessType(CDSPProcessType* type) { m_processType = type; }

 private:
  // Partner and owner from the connected DSP, or cleared.
  void SetPartnerAndOwner(CDSP* dsp);
  void RefreshType();

  CDSP* m_dsp = nullptr;
  CDSPProcessType* m_processType = nullptr;
  DSIDSPRecord* m_dspRecord = nullptr;
  intptr_t m_clientValue = 0;
  int16_t m_dspIndex = -1;
  uint8_t m_connected = 0;
};

// The conversant info of a DSP process, built where it is used: its spec as
// the engine knows it, its channels and side-chain, the library's DAE calls.
// Failures of the process's counts are thrown as CDAEError.
struct SConversantInfoFromCDSPProcess final : SConversantInfo {
  explicit SConversantInfoFromCDSPProcess(CDSPProcess& process);
  uint8_t IsChannelLinked(int32_t channel) override;

  CDSPProcess& process;
};
