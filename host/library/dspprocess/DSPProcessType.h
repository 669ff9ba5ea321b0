// The process type of DSP-capable plug-ins: every instance it creates gets
// the lowest free instance number and is handed to the host's DSP manager
// (added, then placed), and every instance it deletes is taken back from the
// manager first. It numbers its processes per DSP and answers what its
// processes ask of it through their interface.
#pragma once

#include "DSI.h"
#include "host/library/com/Unknown.h"
#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/types/ProcessType.h"

class CDSP;
class CDSPProcess;
class CProcessDSP;
struct IProcessGroup;

// {297F5762-2366-11D2-817A-0060089A8916}
inline constexpr IID IID_IProcessType = {0x297F5762, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};
// {51811C94-80D1-11D3-A4B0-006094EB6D0A}
inline constexpr IID IID_IProcessType2 = {0x51811C94, 0x80D1, 0x11D3, {0xA4, 0xB0, 0x00, 0x60, 0x94, 0xEB, 0x6D, 0x0A}};

// What the DSP manager asks of a process type.
struct IProcessType : DOA::IUnknown {
  virtual int32_t ReleaseProcessDSP(CDSP* dsp) = 0;
  virtual int32_t AcquireProcessDSP(CDSP** dsp, int32_t ignored) = 0;
  virtual int32_t GetTypeName(int32_t maximumLength, char* name) = 0;
  virtual int32_t ReleaseSharedDSPIfUnused(void* dsp) = 0;
  virtual int32_t AcquireSharedDSP(void** dsp) = 0;
  virtual IProcessGroup* GetProcessGroup() = 0;
  virtual int32_t GetTypeCode(uint32_t* code) = 0;
};

struct IProcessType2 : IProcessType {
  virtual int32_t GetGroupData(int32_t* size, char** data) = 0;
  virtual int32_t GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) = 0;
};

class CDSPProcessType : public CProcessType, public IProcessType2, public DOA::CUnknown {
 public:
  explicit CDSPProcessType(CProcessGroupInterface* group) : CProcessType(group) {}

  // IProcessType and IProcessType2 give the IProcessType2 interface.
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** object) override;
  DOA_FORWARD_UNKNOWN

  // IProcessType, IProcessType2: no exception leaves them (-7401, a library
  // error its code).
  int32_t GetTypeName(int32_t maximumLength, char* name) override;
  // The group's IProcessGroup interface; null without a DSP process group.
  IProcessGroup* GetProcessGroup() override;
  int32_t GetTypeCode(uint32_t* code) override { return CDSPProcessType::GetTypeID(code); }
  int32_t GetGroupData(int32_t* size, char** data) override;
  int32_t GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) override;

  // 'swDS'.
  int32_t GetTypeID(uint32_t* typeID) override;
  // The base creation, then the DSP manager's add and place: -7080 without a
  // manager; a failed add or place takes the process away again and answers
  // the failure. In the library's alternate-open mode the manager is left out.
  int32_t CreateInstance(int32_t* instance) override;
  // Makes the process (NewProcess; -7053 for none) with the lowest free
  // instance number and sets it up; a failure resets and deletes it and is
  // thrown on.
  int32_t CreateProcess(int32_t* instance) override;
  // The DSP manager's unplace and remove, the process's DSP released when no
  // one uses it, then the base deletion; -7080 without a manager.
  int32_t DeleteInstance(int32_t instance) override;

  // A new process object of the type; none here.
  virtual CDSPProcess* NewProcess() { return nullptr; }
  // Numbers the processes per DSP: 1, 2, ... for each run of processes on
  // the same DSP, in list order.
  virtual void RefreshProcesses();
  virtual int32_t NotifyFromProcess(int32_t /*value*/) { return 0; }
  // The group's capability of kind 29 when a DSP321 core is installed, else
  // of kind 21.
  virtual int32_t QueryDSPCapability();
  virtual bool IsDSPUnused(CDSP* dsp);
  // A DSP object of the process DSP list that no one uses any more: the
  // group's WillDeleteProcessDSP (a failure is answered and keeps it), then
  // it leaves the list, is detached and deleted, and its DSP's resources are
  // freed (FreeDSPResources). 0 for an object still in use.
  int32_t ReleaseProcessDSP(CDSP* dsp) override;
  // A DSP object for a new process: the first of the process DSP list that
  // can be shared and has the cycles, else a new one (AllocateProcessDSP).
  // The interface form answers a library error as its code, anything else
  // as -7401; the own form throws.
  int32_t AcquireProcessDSP(CDSP** dsp, int32_t ignored) override;
  virtual void AcquireProcessDSP(CProcessDSP** dsp);
  // Asks the host for a DSP with the type's requirements and attaches a
  // process DSP object to it (the list's object for that DSP, or a new one
  // made by the group). -7077 for a host success without a DSP. On a failure
  // the new object and the host's DSP go back and the error is thrown.
  virtual void AllocateProcessDSP(DSIDSPRecord** record, CProcessDSP** dsp, intptr_t* hostValue);
  // Gives the host back what it gave for the DSP: the share and property-35
  // requests, then the release; clears the DSP's client value and takes it
  // off the context list. The release's result.
  virtual int32_t FreeDSPResources(DSIDSPRecord* record, intptr_t hostValue, DSIDSPRecord* same);
  virtual int32_t GetDSPShareMode() { return 0; }
  virtual bool CanShareProcessDSP(DSIDSPRecord* /*record*/) { return false; }
  virtual bool HasCyclesOnProcessDSP(DSIDSPRecord* record) { return HasCyclesOnSharedDSP(record); }
  // Card count, DSP count and two options the host is asked for: 1, 1, 0, 0.
  virtual void GetDSPRequirements(int16_t* first, int16_t* second, int16_t* third, int16_t* fourth);
  virtual int32_t CheckNewProcessDSP(DSIDSPRecord* /*record*/, CProcessDSP* /*dsp*/) { return 0; }
  // The masks the host gives a new DSP object: with a share mode, the two
  // shared masks (request 12, preset to 0xFC00 in mode 2, else 0xFFFF) go to
  // its Message8; with property 35, one mask (request 19, preset to 0xFC00
  // for property value 1, else 0) to its Message7Address. A refused request
  // is thrown.
  virtual void GiveHostMasks(DSIDSPRecord* record, intptr_t hostValue, CProcessDSP* dsp);

  // The DSP's use by this type: 0 and 0 here; and the use a new process
  // would add: 0 and 0.
  virtual void GetDSPUse(int16_t* first, int16_t* second, DSIDSPRecord* record);
  virtual void GetExtraDSPUse(int16_t* first, int16_t* second, DSIDSPRecord* record);
  // Room for this type's outputs among the outputs of every process whose
  // client value is the DSP, within the group's capacity.
  virtual bool HasRoomOnDSP(void* dsp);
  // The summed uses and the extra use stay below the DSP's cycles per sample.
  virtual bool HasCyclesOnSharedDSP(DSIDSPRecord* record);
  // A DSP of the DSP manager onto the shared list: -7027 without a DSP
  // process group or its list, -7077 for a success without a DSP; a DSP
  // taken goes back on a failure. Thrown as CDAEError.
  virtual void AllocateSharedDSP(void** dsp);
  // The manager's release; on success the DSP leaves the shared list.
  virtual int32_t ReleaseSharedDSP(void* dsp);
  // The first shared DSP with room and cycles, else a new one.
  int32_t AcquireSharedDSP(void** dsp) override;
  // 0 while a process has the DSP as its client value; else its release.
  int32_t ReleaseSharedDSPIfUnused(void* dsp) override;

  void SetProcessDSPList(OneBasedPtrVector<CProcessDSP>* list) { m_processDSPs = list; }
  void SetSharedDSPList(OneBasedPtrVector<void>* list) { m_sharedDSPs = list; }
  void SetContextList(OneBasedPtrVector<DSIDSPRecord>* list) { m_contexts = list; }
  OneBasedPtrVector<DSIDSPRecord>* GetContextList() const { return m_contexts; }
  OneBasedPtrVector<CProcessDSP>* GetProcessDSPList() const { return m_processDSPs; }

 private:
  int32_t ReleaseUnusedProcessDSP(CDSP* dsp);
  // The type's property 35 (0 when it does not answer).
  int32_t QueryMaskProperty();

  OneBasedPtrVector<CProcessDSP>* m_processDSPs = nullptr;
  OneBasedPtrVector<void>* m_sharedDSPs = nullptr;
  OneBasedPtrVector<DSIDSPRecord>* m_contexts = nullptr;
};
