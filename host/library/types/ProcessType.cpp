/*
 * Holds the processes of one plug-in type and forwards the host's per-instance calls to them by
 * instance number. Settings for the whole type are stored here and then broadcast to the listed
 * processes. A small cache keeps resource tables named after the type's four-byte id;
 * CreateInstance fills it before it makes the process. Deleting a process takes it off the list,
 * uninitializes it, and then either releases its component or hands it to the retired list, since
 * a call into it may still be running.
 */
#include "host/library/types/ProcessType.h"

#include "DigiExt.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/process/Process.h"
#include "host/library/resources/PlugInResourceFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Marks a cache entry that has not held a table yet; GetResourceTable fills such entries first.
constexpr uint32_t kNoTable = 0x2D2D2D2D;  // '----'
// An entry with this stamp is passed over when GetResourceTable picks one to replace.
constexpr uint32_t kNeverReplaced = 0xFFFFFFFF;
constexpr int32_t kStemFormatsProperty = 29;
constexpr int32_t kSupportFlagsProperty = 21;

// Calls the operation on every process in list order, all of them even after
// a failure, and answers the first non-zero answer. The calls are one
// dispatch: a process the host deletes during one of them (it waits until
// the dispatch ends) is not called afterwards, nor one it makes.
template <class Operation>
int32_t Broadcast(OneBasedPtrVector<CProcess>& processes, Operation operation) {
  const Pollux::Core::CDispatchScope dispatch;
  // Iterates over a copy, because an operation may add or delete processes and so change the list
  // itself.
  const std::vector<CProcess*> listed(processes.begin(), processes.end());
  int32_t result = 0;
  for (size_t i = 0; i < listed.size(); ++i) {
    CProcess* process = listed[i];
    // The quick test covers the usual case of an untouched list; otherwise the list is searched.
    // If the call on A in A, B, C deletes B, then B is no longer found and is skipped, while C is
    // found at its new place and called.
    const bool unchanged = processes.Size() == listed.size() && processes.ElementAt(i) == process;
    if (!unchanged && std::find(processes.begin(), processes.end(), process) == processes.end()) continue;
    const int32_t answer = operation(*process);
    if (result == 0) result = answer;
  }
  return result;
}

}  // namespace

const uint32_t CProcessType::kTableKinds[kTableCount] = {
    0x5067544C,  // 'PgTL'
    0x4D6B544C,  // 'MkTL'
    0x5063544C,  // 'PcTL'
    0x4672544C,  // 'FrTL'
    0x4867544C,  // 'HgTL'
    0x44674551,  // 'DgEQ'
    0x44674350,  // 'DgCP'
    0x44674754,  // 'DgGT'
    0x426B4353,  // 'BkCS'
    0x426B5346,  // 'BkSF'
};

// Without a host tick function the answer is 0, so all stamps are equal and a full cache replaces
// the first entry that may be replaced.
uint32_t HostTickCount() {
  DigiExt::TickCountProc ticks = DigiExt::TickCount();
  return ticks != nullptr ? ticks() : 0;
}

// The group passed in only supplies starting values, with the library's group standing in for null
// and zeros when there is neither. group_ itself stays null until SetGroup.
CProcessType::CProcessType(CProcessGroupInterface* group) : group_(nullptr) {
  CProcessGroupInterface* source = group != nullptr ? group : GetLibraryGroup();
  sampleRate_ = source != nullptr ? source->GetSampleRate() : 0;
  timeCode_[0] = source != nullptr ? source->GetTimeCodeFirst() : 0;
  timeCode_[1] = source != nullptr ? source->GetTimeCodeSecond() : 0;
  const uint32_t now = HostTickCount();
  for (CachedTable& table : tables_) table = {nullptr, kNoTable, now, 0};
}

CProcessType::~CProcessType() {
  // Only the cached tables are freed in this body; the processes are deleted through
  // DeleteAllProcesses.
  for (CachedTable& table : tables_) delete[] table.data;
}

int32_t CProcessType::Initialize() { return 0; }

// Takes the first process until none is left. The loop ends because DeleteProcess removes its
// process from the list before doing anything else.
int32_t CProcessType::DeleteAllProcesses() {
  while (processes_.Size() > 0) DeleteProcess(processes_.ElementAt(0));
  processes_.DeleteAll();  // empty by now: releases the storage
  return 0;
}

int32_t CProcessType::SetGroup(CProcessGroupInterface* group) {
  group_ = group;
  return 0;
}

int32_t CProcessType::GetNumProcesses() { return static_cast<int32_t>(processes_.Size()); }

int32_t CProcessType::SetIndex(int16_t index) {
  index_ = index;
  for (CProcess* process : processes_) process->SetTypeIndex(index);
  return 0;
}

// Makes one forwarder per listed operation, with kNoProcessInstance as the fallback answer given
// to CallProcess. The view variant below drops what the process answers and returns 0; the page
// variant has 0 as its fallback, so its callers get no error code for a missing instance.
#define HOST_DEFINE_TYPE_OPERATION(result, name, parameters, arguments)                       \
  result CProcessType::name(int32_t instance HOST_EXPAND parameters) {                        \
    return CallProcess(instance, result(DAEErrorCode::kNoProcessInstance),                    \
                       [&](CProcess& process) { return process.name(HOST_TAIL arguments); }); \
  }
HOST_INSTANCE_OPERATIONS(HOST_DEFINE_TYPE_OPERATION)
#undef HOST_DEFINE_TYPE_OPERATION

#define HOST_DEFINE_TYPE_VIEW_OPERATION(result, name, parameters, arguments)                        \
  result CProcessType::name(int32_t instance HOST_EXPAND parameters) {                              \
    return CallProcess(instance, result(DAEErrorCode::kNoProcessInstance), [&](CProcess& process) { \
      process.name(HOST_TAIL arguments);                                                            \
      return result(0);                                                                             \
    });                                                                                             \
  }
HOST_INSTANCE_VIEW_OPERATIONS(HOST_DEFINE_TYPE_VIEW_OPERATION)
#undef HOST_DEFINE_TYPE_VIEW_OPERATION

#define HOST_DEFINE_TYPE_PAGE_OPERATION(result, name, parameters, arguments)                                       \
  result CProcessType::name(int32_t instance HOST_EXPAND parameters) {                                             \
    return CallProcess(instance, result(0), [&](CProcess& process) { return process.name(HOST_TAIL arguments); }); \
  }
HOST_INSTANCE_PAGE_OPERATIONS(HOST_DEFINE_TYPE_PAGE_OPERATION)
#undef HOST_DEFINE_TYPE_PAGE_OPERATION

int32_t CProcessType::GetKeyedText(int32_t instance, int32_t key, uint8_t* text) {
  return CallProcess(instance, int32_t(DAEErrorCode::kNoProcessInstance),
                     [&](CProcess& process) { return process.GetKeyedText(key, text); });
}

int32_t CProcessType::HandleProcessEvent(int32_t, EventRecord*) { return 0; }

int32_t CProcessType::GetTypeOption(int32_t* option) {
  if (option != nullptr) *option = 0;
  return 0;
}

int32_t CProcessType::GetTypeName(int32_t maximumLength, char* name) {
  static const char kUnnamed[] = "Unnamed";
  if (name != nullptr && maximumLength > 0) {
    // The maximum counts the terminator: 4 leaves room for three characters and gives "Unn". The
    // test for a positive maximum above keeps the subtraction from wrapping.
    const size_t length = std::min(sizeof kUnnamed - 1, static_cast<size_t>(maximumLength) - 1);
    std::memcpy(name, kUnnamed, length);
    name[length] = '\0';
  }
  return 0;
}

int32_t CProcessType::SetSampleRate(int32_t rate) {
  sampleRate_ = rate;
  return Broadcast(processes_, [rate](CProcess& process) { return process.SetSampleRate(rate); });
}

int32_t CProcessType::SetHostSetting(int32_t setting) {
  hostSetting_ = setting;
  return Broadcast(processes_, [setting](CProcess& process) { return process.SetHostSetting(setting); });
}

int32_t CProcessType::SetTimeCodeInfo(SFicTimeCodeInfo* info) {
  // A null record leaves the type's own pair as it was, but is still passed to the processes,
  // which must accept it.
  if (info != nullptr) {
    timeCode_[0] = info->first;
    timeCode_[1] = info->second;
  }
  return Broadcast(processes_, [info](CProcess& process) { return process.SetTimeCodeInfo(info); });
}

// GetTypeIDText turns this id into the name under which the type's resource tables are looked up.
int32_t CProcessType::GetTypeID(uint32_t* typeID) {
  if (typeID != nullptr) *typeID = 0x7377436C;  // 'swCl'
  return 0;
}

int32_t CProcessType::GetStemFormats(int32_t, SFicPlugInStemFormats* formats) {
  if (formats != nullptr) {
    // The same format number an unset stem carries. The array is filled even when the answer below
    // is an error.
    for (int32_t& format : formats->formats) format = -100;
  }
  int32_t unavailable = 0;
  QueryTypeProperty(kStemFormatsProperty, &unavailable);
  return unavailable != 0 ? DAEErrorCode::kStemFormatsUnavailable : 0;
}

int32_t CProcessType::StartAll() { return 0; }
int32_t CProcessType::StopAll() { return 0; }

int32_t CProcessType::CreateInstance(int32_t* instance) {
  // A missing table does not stop the creation: the preload answers 0 in either case and leaves a
  // null table in the cache.
  PreloadResourceTables();
  return CreateProcess(instance);
}

int32_t CProcessType::DeleteInstance(int32_t instance) {
  CProcess* process = FindProcess(instance);
  if (process == nullptr) return DAEErrorCode::kNoProcessInstance;
  DeleteProcess(process);
  return 0;
}

int32_t CProcessType::GetTypeFlags(int16_t* flags) {
  if (flags != nullptr) *flags = 0;
  return 0;
}

int32_t CProcessType::GetDSPPartner(int32_t instance, intptr_t* value) {
  CProcess* process = FindProcess(instance);
  if (process == nullptr) return DAEErrorCode::kNoProcessInstance;
  // An unknown instance returns before this, so the caller's value is left untouched then.
  if (value != nullptr) *value = process->GetDSPPartner();
  return 0;
}

int32_t CProcessType::GetDSPOwner(int32_t instance, intptr_t* value) {
  CProcess* process = FindProcess(instance);
  if (process == nullptr) return DAEErrorCode::kNoProcessInstance;
  if (value != nullptr) *value = process->GetDSPOwner();
  return 0;
}

int32_t CProcessType::GetTypeText(int32_t, char* text, int32_t* length) {
  if (text == nullptr || length == nullptr) return DAEErrorCode::kNullOutArgument;
  text[0] = '\0';
  *length = 0;
  return 0;
}

int32_t CProcessType::GetTypeValue(int32_t, int32_t* value) {
  if (value == nullptr) return DAEErrorCode::kNullOutArgument;
  *value = 0;
  return 0;
}

int32_t CProcessType::GetTypeSupportFlags(int32_t, uint32_t* flags) {
  // Starts at 0, so the flags are defined even if the query fails without writing; the query's
  // result is passed on.
  int32_t value = 0;
  const int32_t result = QueryTypeProperty(kSupportFlagsProperty, &value);
  if (flags != nullptr) *flags = static_cast<uint32_t>(value);
  return result;
}

int32_t CProcessType::GetTypeCapability(int32_t, uint32_t, uint32_t, int32_t* value) {
  if (value != nullptr) *value = 1;
  return 0;
}

int32_t CProcessType::SetAllFlagA(uint8_t flag) {
  return Broadcast(processes_, [flag](CProcess& process) { return process.ReservedInstanceOperationC(flag); });
}

int32_t CProcessType::SetAllFlagB(uint8_t flag) {
  return Broadcast(processes_, [flag](CProcess& process) { return process.ReservedInstanceOperationD(flag); });
}

int32_t CProcessType::GetIndex(int16_t* index) {
  if (index != nullptr) *index = index_;
  return index_;
}

int32_t CProcessType::GetTypeIdentifier(int32_t* identifier) {
  if (identifier != nullptr) *identifier = static_cast<int32_t>(kindCode_);
  return 0;
}

// Answers 0 for whatever property is asked. With this answer GetStemFormats reports no error and
// GetTypeSupportFlags gives no flags.
int32_t CProcessType::QueryTypeProperty(int32_t, int32_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}

int32_t CProcessType::GetInstanceViewState(int32_t, int32_t, int32_t, int16_t*) { return 0; }

int32_t CProcessType::SetHostInfo(int32_t first, int32_t second) {
  // The type keeps only the second value; the processes get both.
  hostInfo_ = second;
  return Broadcast(processes_, [first, second](CProcess& process) { return process.SetInstanceTag(first, second); });
}

int32_t CProcessType::PreloadResourceTables() {
  for (uint32_t kind : kTableKinds) GetResourceTable(kind);
  return 0;
}

// Answers from the cache or loads the table into an entry. The cache owns the returned bytes,
// which stay valid only until a later load replaces that entry or the type is destroyed, so
// callers must not delete or keep them.
uint8_t* CProcessType::GetResourceTable(uint32_t kind) {
  for (CachedTable& table : tables_) {
    if (table.kind == kind) {
      // Each use renews the stamp, so replacement takes the table unused for longest. The data may
      // be null here: a failed load is remembered too and not tried again while its entry lasts.
      table.stamp = HostTickCount();
      return table.data;
    }
  }
  // An entry that never held a table first: loads within one tick would
  // otherwise all replace the same entry, the first of the equally old.
  CachedTable* oldest = nullptr;
  for (CachedTable& table : tables_) {
    if (table.kind == kNoTable) {
      oldest = &table;
      break;
    }
    // Among stamps 40, 25 and 31 the entry with 25 is chosen; of equal stamps the first wins.
    if (table.stamp != kNeverReplaced && (oldest == nullptr || table.stamp < oldest->stamp)) oldest = &table;
  }
  // Reached with null only when every entry is marked as never replaced.
  if (oldest == nullptr) return nullptr;
  delete[] oldest->data;
  // LoadResourceTable reports the size through this member, so it is cleared first and a failed
  // load cannot pick up the size of the table before.
  loadedSize_ = 0;
  oldest->data = LoadResourceTable(kind);
  oldest->size = oldest->data != nullptr ? loadedSize_ : 0;
  oldest->kind = kind;
  oldest->stamp = HostTickCount();
  return oldest->data;
}

// Looks only at what is cached: it neither loads a table nor renews the stamp, so GetResourceTable
// has to come first. A remembered failed load gives 0.
int32_t CProcessType::GetResourceTableSize(uint32_t kind) const {
  for (const CachedTable& table : tables_) {
    if (table.kind == kind && table.data != nullptr) return table.size;
  }
  return 0;
}

namespace {

bool SameCountedText(const uint8_t* a, const uint8_t* b) {
  // The lengths are compared first, so memcmp reads no further than the shorter text.
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Whether the resource's own name is the wanted text, byte for byte.
bool IsNamed(Handle resource, const uint8_t* wanted) {
  // Zeroed, so without the host function the name reads as empty and does not match;
  // LoadResourceTable never asks for an empty name.
  unsigned char name[256] = {0};
  int16_t id = 0;
  OSType kind = 0;
  if (DigiExt::GetResourceInfoProc info = DigiExt::GetResourceInfo()) info(resource, &id, &kind, name);
  return SameCountedText(name, wanted);
}

void Release(Handle resource) {
  if (DigiExt::ReleaseResourceProc release = DigiExt::ReleaseResource()) release(resource);
}

// The resource of the kind whose name is the text, detached from its file; null
// when there is none. The host's lookup by name may ignore case, so every
// candidate's name is checked.
Handle FindNamedTable(uint32_t kind, const uint8_t* name) {
  DigiExt::GetNamedResourceProc byName = DigiExt::GetNamedResource();
  Handle found = byName != nullptr ? byName(kind, name) : nullptr;
  if (found != nullptr && !IsNamed(found, name)) {
    // The host's match differs from the wanted text, so it is given back and the kind's resources
    // are tried one by one.
    Release(found);
    found = nullptr;
    DigiExt::CountResourcesProc count = DigiExt::CountResources();
    DigiExt::GetIndexedResourceProc byPosition = DigiExt::GetIndexedResource();
    // Positions run from the count down to 1. A missing count function gives 0 and the loop does
    // not start.
    for (int16_t position = count != nullptr ? count(kind) : 0; position >= 1 && byPosition != nullptr; --position) {
      Handle candidate = byPosition(kind, position);
      if (candidate == nullptr) continue;
      if (IsNamed(candidate, name)) {
        found = candidate;
        break;
      }
      Release(candidate);
    }
  }
  if (found != nullptr) {
    // Detaching lets the handle outlive the resource file, which may close when the caller's scope
    // ends. The caller must then free the block itself.
    if (DigiExt::DetachResourceProc detach = DigiExt::DetachResource()) detach(found);
  }
  return found;
}

}  // namespace

uint8_t* CProcessType::LoadResourceTable(uint32_t kind) {
  uint8_t name[5] = {0};
  // An id that cannot be had, or an empty one, means no table, and the resource file is not
  // opened.
  if (GetTypeIDText(name) != 0 || name[0] == 0) return nullptr;
  Handle found = nullptr;
  try {
    // The scope covers only the search. It ends before the bytes are copied, which works because
    // the handle found is already detached.
    CPlugInResourceFileScope scope;
    found = FindNamedTable(kind, name);
  } catch (const CDAEError&) {
    return nullptr;  // no resource file: no table
  }
  if (found == nullptr) return nullptr;
  // A locked block cannot move while its bytes are copied through the handle.
  if (DigiExt::LockBlockProc lock = DigiExt::LockBlock()) lock(found);
  DigiExt::BlockSizeProc sizeOf = DigiExt::BlockSize();
  const int32_t size = sizeOf != nullptr ? sizeOf(found) : 0;
  uint8_t* copy = nullptr;
  if (size >= 0 && *found != nullptr) {
    // Two zero bytes follow the data and are not counted in the size: a resource of 10 bytes gets
    // 12, with zeros at 10 and 11. If the allocation fails, the copy stays null and the handle is
    // still unlocked and freed below.
    copy = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 2];
    if (copy != nullptr) {
      std::memcpy(copy, *found, static_cast<size_t>(size));
      copy[size] = 0;
      copy[size + 1] = 0;
      loadedSize_ = size;
    }
  }
  if (DigiExt::UnlockBlockProc unlock = DigiExt::UnlockBlock()) unlock(found);
  if (DigiExt::FreeBlockProc free = DigiExt::FreeBlock()) free(found);
  return copy;
}

int32_t CProcessType::GetTypeIDText(uint8_t* text) {
  if (text == nullptr) return DAEErrorCode::kNullOutArgument;
  // Emptied before the id is asked for, so a failure leaves a valid text of length 0.
  text[0] = 0;
  uint32_t id = 0;
  const int32_t result = GetTypeID(&id);
  if (result != 0) return result;
  text[0] = 4;
  // The highest byte comes first, whatever the machine's byte order: 0x7377436C gives 0x73 at i =
  // 0 and 0x6C at i = 3, so the text is the length 4 followed by "swCl".
  for (int i = 0; i < 4; ++i) text[1 + i] = static_cast<uint8_t>(id >> (24 - 8 * i));
  return 0;
}

// Makes no process and leaves the instance number unwritten; a type with processes has to supply
// its own.
int32_t CProcessType::CreateProcess(int32_t*) { return 0; }

CProcess* CProcessType::FindProcess(int32_t instance) const {
  // A new process has index -1 until it is given one, so refusing 0 and below keeps such a process
  // from being found by number.
  if (instance <= 0) return nullptr;
  for (CProcess* process : processes_) {
    if (process->GetInstanceIndex() == instance) return process;
  }
  return nullptr;
}

void CProcessType::DeleteProcess(CProcess* process) {
  if (process == nullptr) return;
  // Off the list first, so calls that arrive during Uninitialize no longer find the process by its
  // number.
  processes_.Remove(process);
  process->Uninitialize();
  IACFUnknown* component = nullptr;
  // Asked after Uninitialize, so a process must still be able to answer for its component then.
  // With a component, the two releases below take the place of the deletion.
  process->GetComponentInterface(&component);
  if (component != nullptr) {
    component->Release();  // the query's reference
    component->Release();  // the type's own
  } else {
    // A call of it may still run further up the stack: the host deleted it
    // from a listener the call reached, or while a box of its editor waits.
    const uint64_t made = process->GetMadeAt();
    Pollux::Core::TRetired<CProcess>::Delete(std::unique_ptr<CProcess>(process), made);
  }
}

void CProcessType::ReleaseRetiredProcesses() { Pollux::Core::TRetired<CProcess>::ReleaseAll(); }

size_t CProcessType::CountRetiredProcesses() { return Pollux::Core::TRetired<CProcess>::GetCount(); }

int16_t CProcessType::GetInputCountOrThrow() {
  int16_t count = 0;
  // A failing count query becomes an exception here, so callers get a count only when the query
  // succeeded.
  ThrowDAEErrorIfError(static_cast<int16_t>(GetTypeInputCount(-1, &count)));
  return count;
}

int16_t CProcessType::GetOutputCountOrThrow() {
  int16_t count = 0;
  ThrowDAEErrorIfError(static_cast<int16_t>(GetTypeOutputCount(-1, &count)));
  return count;
}
