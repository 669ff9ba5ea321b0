// The process group of DSP-capable plug-ins: it keeps the DSP objects its
// types made, with the DSP contexts and the shared DSPs, hands those lists to
// its DSP process types, frees DSP objects no one uses once an instance is
// deleted, answers DSP load questions, and offers the DSP manager its
// IProcessGroup interface.
#pragma once

#include "DSI.h"
#include "host/library/com/Unknown.h"
#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/group/ProcessGroup.h"

#include <memory>

class CDSP;
class CProcessDSP;

// {E01FF6A0-3865-11D2-B4BE-B87E918E1B5A}
inline constexpr IID IID_IProcessGroup = {0xE01FF6A0, 0x3865, 0x11D2, {0xB4, 0xBE, 0xB8, 0x7E, 0x91, 0x8E, 0x1B, 0x5A}};

struct IProcessGroup : DOA::IUnknown {
  virtual int32_t GetGroupData(int32_t* size, char** data) = 0;
  virtual int32_t GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) = 0;
};

class CDSPProcessGroup : public CProcessGroup, public IProcessGroup, public DOA::CUnknown {
 public:
  CDSPProcessGroup() = default;
  ~CDSPProcessGroup() override;

  HRESULT NonDelegatingQueryInterface(REFIID iid, void** object) override;
  DOA_FORWARD_UNKNOWN

  // The three lists, the card interface's driver, the base's start, then
  // every DSP process type gets the lists; on a failure the lists go again.
  int32_t Initialize() override;
  // The base's deletion, then DSP objects no one uses are detached, passed
  // to WillDeleteProcessDSP and deleted; -7150 for a use count below 0.
  int32_t DeleteInstance(uint32_t type, int32_t instance) override;
  int32_t GetGroupData(int32_t* size, char** data) override;
  int32_t GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) override;
  // Kind 4: the use percent of the DSP record given as the object; other
  // kinds -1.
  int32_t GetDSPProperty(void* object, int16_t kind, int32_t value) override;
  // The base's (the types with their processes), then the DSP objects are
  // detached and deleted with the lists.
  int32_t ReleaseGroupResources() override;

  // The loads of every process on the DSP, at most 100, rounded.
  virtual int16_t GetDSPUsePercent(DSIDSPRecord* record);
  virtual bool IsClientValueInUse(intptr_t value);
  virtual int32_t WillDeleteProcessDSP(CProcessDSP* /*dsp*/) { return 0; }
  // A DSP of the DSP manager for this group, and its return; 0 without a
  // manager.
  virtual int32_t AcquireManagedDSP(void** dsp);
  virtual int32_t ReleaseManagedDSP(void* dsp);
  virtual int32_t GetDSPCapacity(void* /*dsp*/) { return 1; }
  // The DSP's cycles per sample over two at the group's sample rate (its
  // information record's word at 68); 0 at a rate of 0.
  virtual int16_t GetDSPCyclesPerSample(DSIDSPRecord* record);
  // The two use figures of every process type for the DSP, summed.
  virtual void SumDSPUse(int16_t* first, int16_t* second, DSIDSPRecord* record);

  OneBasedPtrVector<void>* GetSharedDSPList() const { return m_sharedDSPs.get(); }

  OneBasedPtrVector<CProcessDSP>* GetProcessDSPList() const { return m_processDSPs.get(); }

 private:
  void DeleteLists();

  std::unique_ptr<OneBasedPtrVector<DSIDSPRecord>> m_contexts;
  std::unique_ptr<OneBasedPtrVector<CProcessDSP>> m_processDSPs;
  std::unique_ptr<OneBasedPtrVector<void>> m_sharedDSPs;
};
