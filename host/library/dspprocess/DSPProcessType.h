// The process type of DSP-capable plug-ins: every instance it creates gets
// the lowest free instance number and is handed to the host's DSP manager
// (added, then placed), and every instance it deletes is taken back from the
// manager first. It numbers its processes per DSP and answers what its
// processes ask of it through their interface.
#pragma once

#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/types/ProcessType.h"

class CDSP;
class CDSPProcess;
class CProcessDSP;

class CDSPProcessType : public CProcessType {
 public:
  explicit CDSPProcessType(CProcessGroupInterface* group) : CProcessType(group) {}

  // 'swDS'.
  int32_t GetTypeID(uint32_t* typeID) override;
  // The base creation, then the DSP manager's add and place: -7080 without a
  // manager; a failed add or place takes the process away again and answers
  // the failure.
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
  // A DSP object of the process DSP list that no one uses any more is taken
  // off the list, detached and deleted; 0.
  virtual int32_t ReleaseProcessDSP(CDSP* dsp);

  void SetProcessDSPList(OneBasedPtrVector<CProcessDSP>* list) { m_processDSPs = list; }
  OneBasedPtrVector<CProcessDSP>* GetProcessDSPList() const { return m_processDSPs; }

 private:
  OneBasedPtrVector<CProcessDSP>* m_processDSPs = nullptr;
};
