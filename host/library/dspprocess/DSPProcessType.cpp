#include "host/library/dspprocess/DSPProcessType.h"

#include "DSPManager.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSP.h"

namespace {

constexpr int32_t kNoDSPManager = -7080;

IDSPManagerInterface* DSPManager() { return static_cast<IDSPManagerInterface*>(GetDSPManagerInterface()); }

IUnknown* InterfaceOf(CDSPProcess* process) { return static_cast<IProcess2*>(process); }

}  // namespace

int32_t CDSPProcessType::GetTypeID(uint32_t* typeID) {
  ThrowDAEErrorIfNull(typeID);
  *typeID = MakeOSType('s', 'w', 'D', 'S');
  return 0;
}

int32_t CDSPProcessType::CreateProcess(int32_t* instance) {
  CDSPProcess* process = NewProcess();
  if (process == nullptr) return DAEErrorCode::kNullPointer;
  int32_t index = 1;
  for (size_t i = 0; i < Processes().Size();) {
    if (Processes().ElementAt(i)->GetInstanceIndex() == index) {
      ++index;
      i = 0;
    } else {
      ++i;
    }
  }
  try {
    Processes().Add(process);
  } catch (...) {
    delete process;
    throw;
  }
  if (instance != nullptr) *instance = index;
  try {
    process->SetOwnerType(this);
    process->SetProcessType(this);
    process->SetTypeIndex(GetIndex());
    process->SetInstanceIndex(index);
    ThrowDAEErrorIfError(static_cast<int16_t>(process->Initialize()));
    process->SetSampleRate(GetSampleRate());
    process->SetHostSetting(GetHostSetting());
  } catch (...) {
    process->ResetInstance();
    DeleteProcess(process);
    throw;
  }
  return 0;
}

int32_t CDSPProcessType::CreateInstance(int32_t* instance) {
  int32_t reference = 0;
  if (const int32_t result = CProcessType::CreateInstance(&reference)) return result;
  if (instance != nullptr) *instance = reference;
  auto* process = dynamic_cast<CDSPProcess*>(FindProcess(reference));
  if (process == nullptr) return 0;
  // Takes the half-made instance away again.
  const auto undo = [&](int32_t result) {
    process->ResetInstance();
    DeleteProcess(process);
    if (instance != nullptr) *instance = 0;
    return result;
  };
  IDSPManagerInterface* manager = DSPManager();
  if (manager == nullptr) return undo(kNoDSPManager);
  if (const int32_t result = manager->AddProcess(InterfaceOf(process))) return undo(result);
  if (const int32_t result = manager->PlaceProcess(InterfaceOf(process))) {
    manager->RemoveProcess(InterfaceOf(process));
    return undo(result);
  }
  return 0;
}

int32_t CDSPProcessType::DeleteInstance(int32_t instance) {
  if (auto* process = dynamic_cast<CDSPProcess*>(FindProcess(instance))) {
    SFicPlugInSpec spec{};
    process->GetPlugInSpec(&spec);
    for (size_t i = 32; i < sizeof spec.bytes; ++i) spec.bytes[i] = 0;
    process->SetPlugInSpec(&spec);
    CDSP* dsp = process->GetDSP();
    IDSPManagerInterface* manager = DSPManager();
    if (manager == nullptr) throw CDAEError(kNoDSPManager);
    manager->UnplaceProcess(InterfaceOf(process));
    manager->RemoveProcess(InterfaceOf(process));
    if (dsp != nullptr) {
      // The process's own use goes with it first.
      process->SetDSP(nullptr, nullptr);
      ReleaseProcessDSP(dsp);
    }
  }
  return CProcessType::DeleteInstance(instance);
}

void CDSPProcessType::RefreshProcesses() {
  DSIDSPRecord* running = reinterpret_cast<DSIDSPRecord*>(intptr_t{-1});
  int16_t counter = 1;
  for (CProcess* each : Processes()) {
    auto* process = dynamic_cast<CDSPProcess*>(each);
    if (process == nullptr) continue;
    if (process->GetDSPRecord() != running) {
      counter = 1;
      running = process->GetDSPRecord();
    }
    process->SetDSPIndex(counter++);
  }
}

int32_t CDSPProcessType::QueryDSPCapability() {
  CProcessGroupInterface* group = GetGroup();
  if (group == nullptr) return 0;
  int32_t supported = 0;
  uint32_t values[10] = {};
  group->GetCapability(IsAnyDSP321() ? 29 : 21, &supported, 10, values);
  return supported;
}

bool CDSPProcessType::IsDSPUnused(CDSP* dsp) { return dsp != nullptr && dsp->GetUseCount() == 0; }

int32_t CDSPProcessType::ReleaseProcessDSP(CDSP* dsp) {
  if (!IsDSPUnused(dsp) || m_processDSPs == nullptr) return 0;
  auto* processDSP = dynamic_cast<CProcessDSP*>(dsp);
  if (processDSP == nullptr || !m_processDSPs->Remove(processDSP)) return 0;
  processDSP->Detach();
  delete processDSP;
  return 0;
}
