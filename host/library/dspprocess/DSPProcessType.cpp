/*
 * Creates and deletes the DSP instances of one plug-in type and finds DSPs for them. A new
 * instance is added to the DSP manager and then placed; deletion unplaces and removes it before
 * the process goes. DSP objects and shared DSPs follow one pattern: reuse a listed one with room,
 * otherwise ask for another, from the host for the first kind and from the DSP manager for the
 * second. Unused ones are given back. The lists belong to the group and are null until it hands
 * them in, so the code tests them before use.
 */
#include "host/library/dspprocess/DSPProcessType.h"

#include "DSPManager.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/dspprocess/DSPProcessGroup.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/ProcessDSP.h"

#include <algorithm>

namespace {

constexpr int32_t kNoDSPManager = -7080;

IDSPManagerInterface* DSPManager() { return static_cast<IDSPManagerInterface*>(GetDSPManagerInterface()); }

// Adding, placing and removing all use this one cast, so the manager is given the same pointer for
// a process each time.
IUnknown* InterfaceOf(CDSPProcess* process) { return static_cast<IProcess2*>(process); }

}  // namespace

HRESULT CDSPProcessType::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (object != nullptr && (iid == IID_IProcessType || iid == IID_IProcessType2)) {
    NonDelegatingAddRef();
    *object = static_cast<IProcessType2*>(this);
    return S_OK;
  }
  return CUnknown::NonDelegatingQueryInterface(iid, object);
}

int32_t CDSPProcessType::GetTypeName(int32_t maximumLength, char* name) {
  return DOA::CatchAll([&] { return CProcessType::GetTypeName(maximumLength, name); });
}

IProcessGroup* CDSPProcessType::GetProcessGroup() {
  // Null both without a group and with a group that is not a DSP group.
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  return group != nullptr ? static_cast<IProcessGroup*>(group) : nullptr;
}

int32_t CDSPProcessType::GetGroupData(int32_t* size, char** data) {
  return DOA::CatchAll([&] {
    CProcessGroupInterface* group = GetGroup();
    return group != nullptr ? group->GetGroupData(size, data) : DAEErrorCode::kNoProcessGroup;
  });
}

int32_t CDSPProcessType::GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) {
  return DOA::CatchAll([&] {
    CProcessGroupInterface* group = GetGroup();
    return group != nullptr ? group->GetCapability(kind, supported, count, value) : DAEErrorCode::kNoProcessGroup;
  });
}

int32_t CDSPProcessType::GetTypeID(uint32_t* typeID) {
  ThrowDAEErrorIfNull(typeID);
  *typeID = MakeOSType('s', 'w', 'D', 'S');
  return 0;
}

int32_t CDSPProcessType::CreateProcess(int32_t* instance) {
  CDSPProcess* process = NewProcess();
  if (process == nullptr) return DAEErrorCode::kNullPointer;
  // Finds the lowest free instance index. After a match the scan restarts, because an earlier
  // process may hold the next number: with indices 2 and 1 in the list, 1 is taken, then 2 is
  // taken, and the new process gets 3.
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
    // The list does not hold the process yet, so it is deleted directly; failures after this point
    // go through DeleteProcess.
    delete process;
    throw;
  }
  if (instance != nullptr) *instance = index;
  try {
    // Owner, type and indices are in place before Initialize, so it can already rely on them.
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
  // A local takes the number, so the caller's variable is not touched when the base fails.
  if (const int32_t result = CProcessType::CreateInstance(&reference)) return result;
  if (instance != nullptr) *instance = reference;
  auto* process = dynamic_cast<CDSPProcess*>(FindProcess(reference));
  // An instance that is not a DSP process, or one made in the alternate open mode, is complete
  // without the DSP manager.
  if (process == nullptr || IsAlternateOpenMode()) return 0;
  // Takes the half-made instance away again.
  const auto undo = [&](int32_t result) {
    process->ResetInstance();
    DeleteProcess(process);
    if (instance != nullptr) *instance = 0;
    return result;
  };
  IDSPManagerInterface* manager = DSPManager();
  // A missing manager is an error here, unlike in the group's AcquireManagedDSP, which answers 0.
  if (manager == nullptr) return undo(kNoDSPManager);
  if (const int32_t result = manager->AddProcess(InterfaceOf(process))) return undo(result);
  if (const int32_t result = manager->PlaceProcess(InterfaceOf(process))) {
    // The process is about to be deleted, so it must leave the manager first.
    manager->RemoveProcess(InterfaceOf(process));
    return undo(result);
  }
  return 0;
}

int32_t CDSPProcessType::DeleteInstance(int32_t instance) {
  if (auto* process = dynamic_cast<CDSPProcess*>(FindProcess(instance))) {
    SFicPlugInSpec spec{};
    process->GetPlugInSpec(&spec);
    // Keeps the first 32 bytes of the spec and clears the rest, which includes the identifier
    // words at 32, 36 and 40 and the instance word at 48.
    for (size_t i = 32; i < sizeof spec.bytes; ++i) spec.bytes[i] = 0;
    process->SetPlugInSpec(&spec);
    // Fetched before unplacing, because a disconnect clears the process's own pointer to the DSP.
    CDSP* dsp = process->GetDSP();
    IDSPManagerInterface* manager = DSPManager();
    if (manager == nullptr) throw CDAEError(kNoDSPManager);
    manager->UnplaceProcess(InterfaceOf(process));
    manager->RemoveProcess(InterfaceOf(process));
    // If the process was already disconnected, SetDSP finds no stored DSP and drops nothing, so
    // the use is not given back twice.
    if (dsp != nullptr) {
      // The process's own use goes with it first.
      process->SetDSP(nullptr, nullptr);
      ReleaseProcessDSP(dsp);
    }
  }
  // Comes last because the steps above need the process alive. An instance that is not a DSP
  // process goes straight here.
  return CProcessType::DeleteInstance(instance);
}

void CDSPProcessType::RefreshProcesses() {
  // An address of -1 matches neither a real record nor the 0 of an unconnected process, so the
  // first process always opens a new run.
  DSIDSPRecord* running = reinterpret_cast<DSIDSPRecord*>(intptr_t{-1});
  int16_t counter = 1;
  for (CProcess* each : Processes()) {
    auto* process = dynamic_cast<CDSPProcess*>(each);
    if (process == nullptr) continue;
    auto* owner = reinterpret_cast<DSIDSPRecord*>(process->GetDSPOwner());
    // Numbers restart at 1 whenever the owner differs from the previous process's: owners A, A, B
    // give the indices 1, 2, 1.
    if (owner != running) {
      counter = 1;
      running = owner;
    }
    process->SetDSPIndex(counter++);
  }
}

int32_t CDSPProcessType::QueryDSPCapability() {
  int32_t supported = 0;
  uint32_t values[10] = {};
  // Only the supported flag is of interest. It stays 0 if the query writes nothing, and the ten
  // values are thrown away.
  GetCapability(IsAnyDSP321() ? 29 : 21, &supported, 10, values);
  return supported;
}

// A null DSP does not count as unused, so there is nothing to release for it.
bool CDSPProcessType::IsDSPUnused(CDSP* dsp) { return dsp != nullptr && dsp->GetUseCount() == 0; }

int32_t CDSPProcessType::ReleaseProcessDSP(CDSP* dsp) {
  return DOA::CatchAll([&] { return ReleaseUnusedProcessDSP(dsp); });
}

int32_t CDSPProcessType::ReleaseUnusedProcessDSP(CDSP* dsp) {
  if (!IsDSPUnused(dsp) || m_processDSPs == nullptr) return 0;
  auto* processDSP = dynamic_cast<CProcessDSP*>(dsp);
  // Only objects on the group's list may be deleted here. Any other DSP is left alone, and that is
  // not an error.
  if (processDSP == nullptr ||
      std::find(m_processDSPs->begin(), m_processDSPs->end(), processDSP) == m_processDSPs->end()) {
    return 0;
  }
  // Record and user value are read now because they are needed after the object is deleted.
  DSIDSPRecord* record = processDSP->GetDSPRecord();
  const intptr_t userValue = processDSP->GetUserValue();
  if (auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup())) {
    // A nonzero answer stops the deletion while the object is still listed and attached.
    if (const int32_t result = group->WillDeleteProcessDSP(processDSP)) return result;
  }
  m_processDSPs->Remove(processDSP);
  processDSP->Detach();
  delete processDSP;
  // The host gets the DSP back only once no object is attached to it.
  return FreeDSPResources(record, userValue, record);
}

int32_t CDSPProcessType::AcquireProcessDSP(CDSP** dsp, int32_t) {
  return DOA::CatchAll([&] {
    ThrowDAEErrorIfNull(dsp);
    *dsp = nullptr;
    // The local is needed because a CDSP** cannot be passed as a CProcessDSP**; its type also
    // selects the other overload.
    CProcessDSP* acquired = nullptr;
    AcquireProcessDSP(&acquired);
    *dsp = acquired;
    return 0;
  });
}

void CDSPProcessType::AcquireProcessDSP(CProcessDSP** dsp) {
  *dsp = nullptr;
  if (m_processDSPs != nullptr) {
    for (CProcessDSP* each : *m_processDSPs) {
      // The first listed object that passes both tests is taken; later ones are not compared for a
      // better fit.
      if (CanShareProcessDSP(each->GetDSPRecord()) && HasCyclesOnProcessDSP(each->GetDSPRecord())) {
        *dsp = each;
        return;
      }
    }
  }
  DSIDSPRecord* record = nullptr;
  intptr_t hostValue = 0;
  // The record and host value are required outputs of the call but are not needed here.
  AllocateProcessDSP(&record, dsp, &hostValue);
}

// Default figures for the host's request in AllocateProcessDSP; a type with other needs overrides
// this.
void CDSPProcessType::GetDSPRequirements(int16_t* first, int16_t* second, int16_t* third, int16_t* fourth) {
  *first = 1;
  *second = 1;
  *third = 0;
  *fourth = 0;
}

void CDSPProcessType::AllocateProcessDSP(DSIDSPRecord** record, CProcessDSP** dsp, intptr_t* hostValue) {
  constexpr int32_t kNoDSPGiven = -7077;
  ThrowDAEErrorIfNull(record);
  ThrowDAEErrorIfNull(dsp);
  ThrowDAEErrorIfNull(hostValue);
  *record = nullptr;
  *dsp = nullptr;
  *hostValue = 0;
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  if (group == nullptr) throw CDAEError(DAEErrorCode::kNoProcessGroup);
  int16_t requirements[4] = {};
  GetDSPRequirements(&requirements[0], &requirements[1], &requirements[2], &requirements[3]);
  intptr_t answeredRecord = 0;
  intptr_t answeredValue = 0;
  ThrowDAEErrorIfError(static_cast<int16_t>(group->RequestHostA(&answeredRecord, &answeredValue, requirements[0],
                                                                requirements[1], requirements[2], requirements[3])));
  // The host can report success and still give no record, which is treated as a failure of its
  // own.
  if (answeredRecord == 0) throw CDAEError(kNoDSPGiven);
  auto* given = reinterpret_cast<DSIDSPRecord*>(answeredRecord);
  *hostValue = answeredValue;
  if (m_processDSPs != nullptr) {
    for (CProcessDSP* each : *m_processDSPs) {
      // The host may answer with a DSP that already has an object in the list. That object is used
      // again, so a record does not get two.
      if (each->GetDSPRecord() == given) {
        *record = given;
        *dsp = each;
        return;
      }
    }
  }
  CProcessDSP* made = nullptr;
  try {
    if (m_contexts != nullptr) m_contexts->Add(given);
    const intptr_t userValue = QueryHostObjectValue(given);
    // Puts the new object on the group's list itself, which is the same list as the one searched
    // above.
    group->CreateProcessDSP(given, &made, reinterpret_cast<intptr_t>(given), userValue);
    ThrowDAEErrorIfError(static_cast<int16_t>(CheckNewProcessDSP(given, made)));
    GiveHostMasks(given, userValue, made);
  } catch (...) {
    if (m_contexts != nullptr) m_contexts->Remove(given);
    // Still null when CreateProcessDSP threw, since that call removes and deletes its own object.
    // It is set when the check or the mask requests failed afterwards.
    if (made != nullptr) {
      if (m_processDSPs != nullptr) m_processDSPs->Remove(made);
      made->Detach();
      group->WillDeleteProcessDSP(made);
      delete made;
    }
    // The DSP goes back under the host's value for it; when the host will
    // not say, under the value it gave with the DSP.
    intptr_t releaseValue = answeredValue;
    try {
      releaseValue = QueryHostObjectValue(given);
    } catch (const CDAEError&) {
    }
    // The result is ignored so that the original failure is the one passed on.
    group->RequestHostB(answeredRecord, releaseValue);
    throw;
  }
  *record = given;
  *dsp = made;
}

int32_t CDSPProcessType::FreeDSPResources(DSIDSPRecord* record, intptr_t hostValue, DSIDSPRecord*) {
  CProcessGroupInterface* group = GetGroup();
  if (group == nullptr) return DAEErrorCode::kNoProcessGroup;
  const auto recordWord = reinterpret_cast<intptr_t>(record);
  // Requests D and F run under the same conditions as C and E in GiveHostMasks, and both come
  // before the DSP itself is returned with B.
  if (GetDSPShareMode() != 0) {
    if (const int32_t result = group->RequestHostD(recordWord, hostValue)) return result;
  }
  if (QueryMaskProperty() != 0) {
    if (const int32_t result = group->RequestHostF(recordWord, hostValue)) return result;
  }
  const int32_t result = group->RequestHostB(recordWord, hostValue);
  // The client value and the context entry are cleared whatever request B answered; its code is
  // returned at the end.
  if (record != nullptr) SetDSPClientValue(record, 0);
  if (m_contexts != nullptr) m_contexts->Remove(record);
  return result;
}

int32_t CDSPProcessType::QueryMaskProperty() {
  constexpr int32_t kDSPMaskProperty = 35;
  int32_t property = 0;
  // A failed query reads as 0, which the callers take as no mask.
  return QueryTypeProperty(kDSPMaskProperty, &property) == 0 ? property : 0;
}

void CDSPProcessType::GiveHostMasks(DSIDSPRecord* record, intptr_t hostValue, CProcessDSP* dsp) {
  CProcessGroupInterface* group = GetGroup();
  if (group == nullptr || dsp == nullptr) return;
  const auto recordWord = reinterpret_cast<intptr_t>(record);
  if (const int32_t mode = GetDSPShareMode()) {
    // Share mode 2 starts with the top six bits set, other modes with all sixteen. The host gets
    // the address of the masks, and what they hold afterwards goes to the DSP object.
    const int32_t initial = mode == 2 ? 0xFC00 : 0xFFFF;
    int32_t masks[2] = {initial, initial};
    ThrowDAEErrorIfError(static_cast<int16_t>(group->RequestHostC(recordWord, hostValue, mode, masks)));
    // The casts keep the low 16 bits: 0xFC00 arrives as -1024 with the same bit pattern.
    dsp->Message8(static_cast<int16_t>(masks[0]), static_cast<int16_t>(masks[1]));
  }
  if (const int32_t property = QueryMaskProperty()) {
    // Property 1 starts from the top six bits, any other nonzero value from an empty mask.
    int32_t mask = property == 1 ? 0xFC00 : 0;
    ThrowDAEErrorIfError(
        static_cast<int16_t>(group->RequestHostE(recordWord, hostValue, reinterpret_cast<intptr_t>(&mask))));
    dsp->Message7Address(static_cast<int16_t>(mask));
  }
}

// The default reports no load, so a type that does not override this adds nothing to the group's
// sum.
void CDSPProcessType::GetDSPUse(int16_t* first, int16_t* second, DSIDSPRecord*) {
  *first = 0;
  *second = 0;
}

void CDSPProcessType::GetExtraDSPUse(int16_t* first, int16_t* second, DSIDSPRecord*) {
  *first = 0;
  *second = 0;
}

bool CDSPProcessType::HasRoomOnDSP(void* dsp) {
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  if (group == nullptr || group->ProcessTypes() == nullptr) return false;
  int32_t outputs = 0;
  for (CProcessType* type : *group->ProcessTypes()) {
    for (CProcess* each : type->Processes()) {
      auto* process = dynamic_cast<CDSPProcess*>(each);
      // A process belongs to a shared DSP when its client value is that DSP's address. Processes
      // of every type in the group count, not just those of this one.
      if (process == nullptr || process->GetClientValue() != reinterpret_cast<intptr_t>(dsp)) continue;
      int16_t count = 0;
      process->GetNumOutputs(&count);
      outputs += count;
    }
  }
  // Room is measured in outputs. With the group's default capacity of 1, an empty DSP takes one
  // instance with a single output (0 + 1), and a second is refused (1 + 1).
  return outputs + GetOutputCountOrThrow() <= group->GetDSPCapacity(dsp);
}

bool CDSPProcessType::HasCyclesOnSharedDSP(DSIDSPRecord* record) {
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  if (group == nullptr) return false;
  int16_t first = 0, second = 0, extraFirst = 0, extraSecond = 0;
  group->SumDSPUse(&first, &second, record);
  GetExtraDSPUse(&extraFirst, &extraSecond, record);
  // The load must stay below the budget: 300 + 200 + 50 + 0 = 550 fits into 907, but a sum of
  // exactly 907 does not. At a sample rate of 0 the budget is 0, so even no load is refused.
  return first + second + extraFirst + extraSecond < group->GetDSPCyclesPerSample(record);
}

void CDSPProcessType::AllocateSharedDSP(void** dsp) {
  constexpr int32_t kNoGroupList = -7027;
  constexpr int32_t kNoDSPGiven = -7077;
  *dsp = nullptr;
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  if (group == nullptr) throw CDAEError(kNoGroupList);
  void* acquired = nullptr;
  ThrowDAEErrorIfError(static_cast<int16_t>(group->AcquireManagedDSP(&acquired)));
  try {
    // Needed because the group answers 0 with a null DSP when there is no manager.
    if (acquired == nullptr) throw CDAEError(kNoDSPGiven);
    if (m_sharedDSPs == nullptr) throw CDAEError(kNoGroupList);
    m_sharedDSPs->Add(acquired);
  } catch (...) {
    if (acquired != nullptr) {
      // A DSP that could not be listed goes back to the manager, since no later release would find
      // it in the list.
      group->ReleaseManagedDSP(acquired);
      if (m_sharedDSPs != nullptr) m_sharedDSPs->Remove(acquired);
    }
    throw;
  }
  *dsp = acquired;
}

int32_t CDSPProcessType::ReleaseSharedDSP(void* dsp) {
  auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
  const int32_t result = group != nullptr ? group->ReleaseManagedDSP(dsp) : 0;
  // Taken off the list only when the release succeeded; otherwise the DSP stays listed and can
  // still be handed out by AcquireSharedDSP.
  if (result == 0 && m_sharedDSPs != nullptr) m_sharedDSPs->Remove(dsp);
  return result;
}

int32_t CDSPProcessType::AcquireSharedDSP(void** dsp) {
  return DOA::CatchAll([&] {
    *dsp = nullptr;
    if (m_sharedDSPs != nullptr) {
      for (void* shared : *m_sharedDSPs) {
        // Both the output room and the cycle budget must allow the new instance; the first DSP
        // that passes is shared.
        if (HasRoomOnDSP(shared) && HasCyclesOnSharedDSP(static_cast<DSIDSPRecord*>(shared))) {
          *dsp = shared;
          return 0;
        }
      }
    }
    AllocateSharedDSP(dsp);
    return 0;
  });
}

int32_t CDSPProcessType::ReleaseSharedDSPIfUnused(void* dsp) {
  return DOA::CatchAll([&] {
    auto* group = dynamic_cast<CDSPProcessGroup*>(GetGroup());
    // Any process in the group with this client value keeps the DSP, and the answer is then 0 with
    // nothing released. A process that is leaving must therefore clear its client value first.
    if (group != nullptr && group->IsClientValueInUse(reinterpret_cast<intptr_t>(dsp))) return 0;
    return ReleaseSharedDSP(dsp);
  });
}
