/*
 * Owns the DSP objects of a plug-in group and adds up the load its processes put on each DSP.
 * Initialize makes the lists and lends them to the DSP process types, which search and change them
 * while the group keeps ownership. Objects enter through CreateProcessDSP and leave when an
 * instance is deleted and nobody uses them, or when the group's resources are released. Shared
 * DSPs are borrowed from the DSP manager instead. The load and client value questions are answered
 * by walking the processes each time, so no running totals have to be kept in step.
 */
#include "host/library/dspprocess/DSPProcessGroup.h"

#include "DSPManager.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/ProcessDSP.h"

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
      // Processes of other classes in the same lists are passed over.
      if (auto* dspProcess = dynamic_cast<CDSPProcess*>(process)) visit(*dspProcess);
    }
  }
}

}  // namespace

// The qualified name spells out that overrides in derived classes no longer run during
// destruction. After an earlier release the list pointer is null, so no DSP object is deleted
// twice.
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
    // Comes after the base's start and reaches the types present at that moment.
    if (OneBasedPtrVector<CProcessType>* types = ProcessTypes()) {
      for (CProcessType* type : *types) {
        if (auto* dspType = dynamic_cast<CDSPProcessType*>(type)) {
          // The types get plain pointers and must not delete the lists.
          dspType->SetProcessDSPList(m_processDSPs.get());
          dspType->SetSharedDSPList(m_sharedDSPs.get());
          dspType->SetContextList(m_contexts.get());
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
  // Unused objects are collected first, because removing them from the list inside the loop would
  // disturb the iteration.
  std::vector<CProcessDSP*> unused;
  for (CProcessDSP* dsp : *m_processDSPs) {
    // Checked before anything is deleted, so a corrupt count leaves the list as it was.
    if (dsp->GetUseCount() < 0) return kCorruptUseCount;
    if (dsp->GetUseCount() == 0) unused.push_back(dsp);
  }
  for (CProcessDSP* dsp : unused) {
    // Taken off the list before deletion, so the list never holds a dead pointer.
    // WillDeleteProcessDSP still gets a live object, but one already detached.
    m_processDSPs->Remove(dsp);
    dsp->Detach();
    result = WillDeleteProcessDSP(dsp);
    delete dsp;
  }
  return result;
}

int32_t CDSPProcessGroup::GetGroupData(int32_t* size, char** data) {
  // This also answers callers of the IProcessGroup interface, so exceptions are turned into codes
  // here.
  return DOA::CatchAll([&] { return CProcessGroup::GetGroupData(size, data); });
}

int32_t CDSPProcessGroup::GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) {
  return DOA::CatchAll([&] { return CProcessGroup::GetCapability(kind, supported, count, value); });
}

int32_t CDSPProcessGroup::GetDSPProperty(void* object, int16_t kind, intptr_t value) {
  constexpr int32_t kGroupNameKind = 1;
  constexpr int32_t kUsePercentKind = 4;
  constexpr int32_t kGroupNameLength = 16;
  switch (kind) {
    case kGroupNameKind: {
      // For this kind the value is the address of the caller's text buffer. It is emptied first,
      // so a failing lookup does not leave old text in it.
      auto* name = reinterpret_cast<char*>(value);
      if (name == nullptr) return DAEErrorCode::kNullPointer;
      name[0] = 0;
      return DOA::CatchAll([&] { return GetGroupNameOfLength(name, kGroupNameLength); });
    }
    case kUsePercentKind:
      return GetDSPUsePercent(static_cast<DSIDSPRecord*>(object));
    default:
      return -1;
  }
}

// Card and core type are passed for the sake of overrides; the default goes by the record alone.
CProcessDSP* CDSPProcessGroup::NewProcessDSP(int16_t, int16_t, DSIDSPRecord* record) {
  return GetNewCProcessDSP(record);
}

void CDSPProcessGroup::CreateProcessDSP(DSIDSPRecord* record, CProcessDSP** dsp, intptr_t hostValue,
                                        intptr_t userValue) {
  // The result stays null until everything has succeeded. AllocateProcessDSP relies on that to
  // know that a throw from here left it nothing to delete.
  ThrowDAEErrorIfNull(dsp);
  *dsp = nullptr;
  int32_t cardType = 0;
  uint32_t coreType = 0;
  GetDSPCardType(record, &cardType);
  GetDSPCoreType(record, &coreType);
  const auto card = static_cast<int16_t>(cardType);
  const auto core = static_cast<int16_t>(coreType);
  const int32_t codeReference = GetDSPCodeRef(card, core, record);
  CProcessDSP* made = NewProcessDSP(card, core, record);
  // Nothing is listed or attached yet, so deleting the object is enough; deleting null does
  // nothing.
  if (made == nullptr || m_processDSPs == nullptr) {
    delete made;
    throw CDAEError(DAEErrorCode::kNullPointer);
  }
  // Lets the handler call Detach only when Attach has completed.
  bool attached = false;
  try {
    m_processDSPs->Add(made);
    made->Attach(record);
    attached = true;
    made->SetUserValue(userValue);
    // Only the low 16 bits of the host's answer decide whether this is an error. The user value is
    // set before the shell goes out.
    ThrowDAEErrorIfError(static_cast<int16_t>(SendDSPShellToHost(hostValue, userValue, made->GetShell())));
    SPlugInModuleRecord module{};
    GetPlugInModuleHandle(&module);
    made->LoadShell(module.module, codeReference);
  } catch (...) {
    if (attached) made->Detach();
    m_processDSPs->Remove(made);
    delete made;
    throw;
  }
  *dsp = made;
}

int32_t CDSPProcessGroup::SendDSPShellToHost(intptr_t hostValue, intptr_t userValue, DSIShellRecord* shell) {
  return CallHostWithThreeValuesShort(hostValue, userValue, reinterpret_cast<intptr_t>(shell));
}

int32_t CDSPProcessGroup::ReleaseGroupResources() {
  // The processes go first: they give their uses of the DSP objects back.
  const int32_t result = CProcessGroup::ReleaseGroupResources();
  if (m_processDSPs != nullptr) {
    // Every object is detached from its DSP before any is deleted.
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
  // The cast cuts off the fraction, so adding 0.5 rounds: 33.4 gives 33, 99.6 gives 100, and a sum
  // of 250 is first held to 100.
  return static_cast<int16_t>(std::min(sum, 100.0) + 0.5);
}

bool CDSPProcessGroup::IsClientValueInUse(intptr_t value) {
  bool used = false;
  // The walk cannot stop early; once a match is found the remaining comparisons are skipped.
  ForEachDSPProcess(*this, [&](CDSPProcess& process) { used = used || process.GetClientValue() == value; });
  return used;
}

int32_t CDSPProcessGroup::AcquireManagedDSP(void** dsp) {
  // Cleared first, so without a manager the caller sees success with a null DSP and has to test
  // for it, as AllocateSharedDSP does.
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
  // Guards the division below.
  if (rate == 0) return 0;
  DSIDSPInfoRecord info{};
  GetDSPInfoRecord(record, reinterpret_cast<uint8_t*>(&info));
  // Whole-number division drops the remainder: 80000000 cycles at a rate of 44100 give 40000000 /
  // 44100 = 907.
  return static_cast<int16_t>(info.cycles / 2 / rate);
}

void CDSPProcessGroup::SumDSPUse(int16_t* first, int16_t* second, DSIDSPRecord* record) {
  *first = 0;
  *second = 0;
  OneBasedPtrVector<CProcessType>* types = ProcessTypes();
  if (types == nullptr) return;
  for (CProcessType* type : *types) {
    auto* dspType = dynamic_cast<CDSPProcessType*>(type);
    if (dspType == nullptr) continue;
    // Set to 0 for each type, so that one type's figures cannot be counted again for the next.
    int16_t a = 0, b = 0;
    dspType->GetDSPUse(&a, &b, record);
    *first = static_cast<int16_t>(*first + a);
    *second = static_cast<int16_t>(*second + b);
  }
}
