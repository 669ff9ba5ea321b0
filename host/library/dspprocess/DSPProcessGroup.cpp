#include "host/library/dspprocess/DSPProcessGroup.h"

#include "DSPManager.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/library/errors/DAEError.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSP.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCorruptUseCount = -7150;

IDSPManagerInterface* DSPManager() { return static_cast<IDSPManagerInterface*>(GetDSPManagerInterface()); }

// Every DSP process of every type of the group.
template <typename Visit>
void ForEachDSPProcess(CProcessGroup& group, Visit visit) {
  OneBasedPtrVector<CProcessType>* types = group.ProcessTypes();
  if (types == nullptr) return;
  for (CProcessType* type : *types) {
    for (CProcess* process : type->Processes()) {
      if (auto* dspProcess = dynamic_cast<CDSPProcess*>(process)) visit(*dspProcess);
    }
  }
}

}  // namespace

CDSPProcessGroup::~CDSPProcessGroup() { CDSPProcessGroup::ReleaseGroupResources(); }

HRESULT CDSPProcessGroup::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (object != nullptr && iid == IID_IProcessGroup) {
    NonDelegatingAddRef();
    *object = static_cast<IProcessGroup*>(this);
    return S_OK;
  }
  return CUnknown::NonDelegatingQueryInterface(iid, object);
}

void CDSPProcessGroup::DeleteLists() {
  m_contexts.reset();
  m_processDSPs.reset();
  m_sharedDSPs.reset();
}

int32_t CDSPProcessGroup::Initialize() {
  try {
    m_contexts.reset(new OneBasedPtrVector<DSIDSPRecord>);
    m_processDSPs.reset(new OneBasedPtrVector<CProcessDSP>);
    m_sharedDSPs.reset(new OneBasedPtrVector<void>);
    ThrowDAEErrorIfError(InitSADriver());
    CProcessGroup::Initialize();
    if (OneBasedPtrVector<CProcessType>* types = ProcessTypes()) {
      for (CProcessType* type : *types) {
        if (auto* dspType = dynamic_cast<CDSPProcessType*>(type)) {
          dspType->SetProcessDSPList(m_processDSPs.get());
          dspType->SetSharedDSPList(m_sharedDSPs.get());
        }
      }
    }
  } catch (...) {
    DeleteLists();
    throw;
  }
  return 0;
}

int32_t CDSPProcessGroup::DeleteInstance(uint32_t type, int32_t instance) {
  int32_t result = CProcessGroup::DeleteInstance(type, instance);
  if (result != 0 || m_processDSPs == nullptr) return result;
  std::vector<CProcessDSP*> unused;
  for (CProcessDSP* dsp : *m_processDSPs) {
    if (dsp->GetUseCount() < 0) return kCorruptUseCount;
    if (dsp->GetUseCount() == 0) unused.push_back(dsp);
  }
  for (CProcessDSP* dsp : unused) {
    m_processDSPs->Remove(dsp);
    dsp->Detach();
    result = WillDeleteProcessDSP(dsp);
    delete dsp;
  }
  return result;
}

int32_t CDSPProcessGroup::GetGroupData(int32_t* size, char** data) {
  return DOA::CatchAll([&] { return CProcessGroup::GetGroupData(size, data); });
}

int32_t CDSPProcessGroup::GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) {
  return DOA::CatchAll([&] { return CProcessGroup::GetCapability(kind, supported, count, value); });
}

int32_t CDSPProcessGroup::GetDSPProperty(void* object, int16_t kind, int32_t) {
  if (kind == 4) return GetDSPUsePercent(static_cast<DSIDSPRecord*>(object));
  return -1;
}

int32_t CDSPProcessGroup::ReleaseGroupResources() {
  // The processes go first: they give their uses of the DSP objects back.
  const int32_t result = CProcessGroup::ReleaseGroupResources();
  if (m_processDSPs != nullptr) {
    for (CProcessDSP* dsp : *m_processDSPs) dsp->Detach();
    m_processDSPs->DeleteAll();
  }
  DeleteLists();
  return result;
}

int16_t CDSPProcessGroup::GetDSPUsePercent(DSIDSPRecord* record) {
  double sum = 0;
  ForEachDSPProcess(*this, [&](CDSPProcess& process) {
    if (process.GetDSPRecord() == record) sum += process.GetDSPLoadReal();
  });
  return static_cast<int16_t>(std::min(sum, 100.0) + 0.5);
}

bool CDSPProcessGroup::IsClientValueInUse(intptr_t value) {
  bool used = false;
  ForEachDSPProcess(*this, [&](CDSPProcess& process) { used = used || process.GetClientValue() == value; });
  return used;
}

int32_t CDSPProcessGroup::AcquireManagedDSP(void** dsp) {
  if (dsp != nullptr) *dsp = nullptr;
  IDSPManagerInterface* manager = DSPManager();
  return manager != nullptr ? manager->AcquireDSP(static_cast<IProcessGroup*>(this), dsp) : 0;
}

int32_t CDSPProcessGroup::ReleaseManagedDSP(void* dsp) {
  IDSPManagerInterface* manager = DSPManager();
  return manager != nullptr ? manager->ReleaseDSP(dsp) : 0;
}

int16_t CDSPProcessGroup::GetDSPCyclesPerSample(DSIDSPRecord* record) {
  const int32_t rate = GetSampleRate();
  if (rate == 0) return 0;
  uint8_t info[80] = {};
  GetDSPInfoRecord(record, info);
  int32_t cycles;
  std::memcpy(&cycles, info + 68, sizeof cycles);
  return static_cast<int16_t>(cycles / 2 / rate);
}

void CDSPProcessGroup::SumDSPUse(int16_t* first, int16_t* second, DSIDSPRecord* record) {
  *first = 0;
  *second = 0;
  OneBasedPtrVector<CProcessType>* types = ProcessTypes();
  if (types == nullptr) return;
  for (CProcessType* type : *types) {
    auto* dspType = dynamic_cast<CDSPProcessType*>(type);
    if (dspType == nullptr) continue;
    int16_t a = 0, b = 0;
    dspType->GetDSPUse(&a, &b, record);
    *first = static_cast<int16_t>(*first + a);
    *second = static_cast<int16_t>(*second + b);
  }
}
