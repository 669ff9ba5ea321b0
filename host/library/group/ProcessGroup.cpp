#include "host/library/group/ProcessGroup.h"

#include "DAE.h"
#include "DigiExt.h"
#include "PlugInInfoService.h"
#include "host/library/errors/DAEError.h"
#include "host/library/process/Process.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/library/types/ProcessType.h"
#include "host/library/utilities/HostQueries.h"
#include "host/tdm/DSIAccess.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kGroupTypeID = 0x3F3F3F3F;  // '????'
constexpr int32_t kDSPValueRequest = 0x47892354;
constexpr int32_t kStereoModeKey = 2;
constexpr int32_t kTaskObjectType = 57;
constexpr int32_t kServiceTooOld = -7060;
constexpr int32_t kNoGroupLock = -7075;

// Shared by every process of the library.
void* g_sharedDataServer = nullptr;
void* g_sharedDataTask = nullptr;
uint16_t g_instancesCreated = 0;
int16_t g_previousResourceFile = 0;

const SPlugInInfoService* InfoService() { return static_cast<const SPlugInInfoService*>(GetHostPisiService()); }

// The service's version, 0 without a service.
int32_t ServiceVersion() {
  const SPlugInInfoService* service = InfoService();
  return service != nullptr ? service->version : 0;
}

void MakeResourceFileCurrent(int16_t reference) {
  if (DigiExt::UseResourceFileProc use = DigiExt::UseResourceFile()) use(reference);
}

}  // namespace

void* GetSharedDataServer() { return g_sharedDataServer; }
void* GetSharedDataTaskObject() { return g_sharedDataTask; }
uint16_t GetInstancesCreated() { return g_instancesCreated; }
int16_t GetPreviousResourceFile() { return g_previousResourceFile; }

CProcessGroup::CProcessGroup() {
  g_sharedDataServer = nullptr;
  g_sharedDataTask = nullptr;
  g_instancesCreated = 0;
}

CProcessGroup::~CProcessGroup() {
  CProcessGroup::ReleaseGroupResources();
  CProcessGroup::DeleteSharedDataObjects();
  CProcessGroup::DeleteGroupLock();
  UnbindDSIFunctions();
}

int32_t CProcessGroup::Initialize() {
  BindDSIFunctions();
  types_.reset(new OneBasedPtrVector<CProcessType>);
  CProcessGroupInterface::Initialize();
  CreateProcessTypes();
  SortProcessTypes();
  CreateGroupLock();  // a group without a lock works unlocked
  return 0;
}

// Type-addressed instance operations: the type of the ID answers.
#define HOST_DEFINE_GROUP_OPERATION(result, name, parameters, arguments)               \
  result CProcessGroup::name(uint32_t type, int32_t instance HOST_EXPAND parameters) { \
    return FindProcessType(type).name(instance HOST_EXPAND arguments);                 \
  }
HOST_INSTANCE_OPERATIONS(HOST_DEFINE_GROUP_OPERATION)
HOST_INSTANCE_VIEW_OPERATIONS(HOST_DEFINE_GROUP_OPERATION)
HOST_INSTANCE_PAGE_OPERATIONS(HOST_DEFINE_GROUP_OPERATION)
#undef HOST_DEFINE_GROUP_OPERATION

int32_t CProcessGroup::GetTypeOption(uint32_t type, int32_t* option) {
  return FindProcessType(type).GetTypeOption(option);
}

int32_t CProcessGroup::GetTypeName(uint32_t type, int32_t maximumLength, char* name) {
  if (type == kGroupTypeID) return GetGroupNameOfLength(name, maximumLength);
  return FindProcessType(type).GetTypeName(maximumLength, name);
}

int32_t CProcessGroup::GetTypeInputCount(uint32_t type, int32_t instance, int16_t* count) {
  return FindProcessType(type).GetTypeInputCount(instance, count);
}

int32_t CProcessGroup::GetTypeOutputCount(uint32_t type, int32_t instance, int16_t* count) {
  return FindProcessType(type).GetTypeOutputCount(instance, count);
}

int32_t CProcessGroup::GetStemFormats(uint32_t type, int32_t index, SFicPlugInStemFormats* formats) {
  return FindProcessType(type).GetStemFormats(index, formats);
}

int32_t CProcessGroup::HandleProcessEvent(uint32_t type, int32_t instance, EventRecord* event) {
  return FindProcessType(type).HandleProcessEvent(instance, event);
}

int32_t CProcessGroup::GetTypeFlags(uint32_t type, int16_t* flags) { return FindProcessType(type).GetTypeFlags(flags); }

int32_t CProcessGroup::GetTypeText(uint32_t type, int32_t which, char* text, int32_t* length) {
  return FindProcessType(type).GetTypeText(which, text, length);
}

int32_t CProcessGroup::GetTypeValue(uint32_t type, int32_t which, int32_t* value) {
  return FindProcessType(type).GetTypeValue(which, value);
}

int32_t CProcessGroup::GetTypeCapability(uint32_t type, int32_t which, uint32_t a, uint32_t b, int32_t* value) {
  return FindProcessType(type).GetTypeCapability(which, a, b, value);
}

int32_t CProcessGroup::GetTypeSupportFlags(uint32_t type, int32_t which, uint32_t* flags) {
  return FindProcessType(type).GetTypeSupportFlags(which, flags);
}

int32_t CProcessGroup::GetTypeIdentifier(uint32_t type, int32_t* identifier) {
  return FindProcessType(type).GetTypeIdentifier(identifier);
}

int32_t CProcessGroup::GetInstanceViewState(uint32_t type, int32_t a, int32_t b, int32_t c, int16_t* state) {
  return FindProcessType(type).GetInstanceViewState(a, b, c, state);
}

int32_t CProcessGroup::QueryTypeProperty(uint32_t type, int32_t which, int32_t* value) {
  CProcessType* found = LookupProcessType(type);
  return found != nullptr ? found->QueryTypeProperty(which, value) : DAEErrorCode::kNoProcessType;
}

int32_t CProcessGroup::GetKeyedText(uint32_t type, int32_t instance, int32_t key, uint8_t* text) {
  CProcessType& found = FindProcessType(type);
  const int32_t result = found.GetKeyedText(instance, key, text);
  if (result == 0 || key != kStereoModeKey || text == nullptr || !IsStereoType(found, instance)) return result;
  static const char kStereoMode[] = "stereo mode";
  char* buffer = reinterpret_cast<char*>(text);
  std::strncpy(buffer, kStereoMode, 31);
  buffer[31] = '\0';
  if (DigiExt::CToCountedStringProc toCounted = DigiExt::CToCountedString()) toCounted(buffer);
  return 0;
}

// The first instance opens the resource file and leaves it open, not current,
// while instances exist. A first creation that fails in any way leaves
// neither the resource file nor the shared-data objects open.
int32_t CProcessGroup::CreateInstance(uint32_t type, int32_t* instance) {
  if (g_sharedDataServer == nullptr) CreateSharedDataObjects();
  const bool first = instanceCount_ == 0;
  if (first) {
    try {
      g_previousResourceFile = PushPlugInResourceFile();
    } catch (...) {
      DeleteSharedDataObjects();
      throw;
    }
    MakeResourceFileCurrent(g_previousResourceFile);
  }
  int32_t result;
  try {
    result = CProcessGroupInterface::CreateInstance(type, instance);
    if (result == 0) result = FindProcessType(type).CreateInstance(instance);
  } catch (...) {
    if (first) {
      DeleteSharedDataObjects();
      PopPlugInResourceFile(g_previousResourceFile);
    }
    throw;
  }
  if (result == 0) {
    ++g_instancesCreated;
    ++instanceCount_;
  } else if (instanceCount_ == 0) {
    DeleteSharedDataObjects();
    PopPlugInResourceFile(g_previousResourceFile);
  }
  return result;
}

// The count changes only when the type deleted the instance, so the resource
// file and the shared-data objects stay open while any instance lives.
int32_t CProcessGroup::DeleteInstance(uint32_t type, int32_t instance) {
  const int32_t result = FindProcessType(type).DeleteInstance(instance);
  if (result == 0 && instanceCount_ > 0 && --instanceCount_ == 0) {
    DeleteSharedDataObjects();
    PopPlugInResourceFile(g_previousResourceFile);
  }
  return result;
}

int32_t CProcessGroup::GetInstanceValuePair(intptr_t* first, intptr_t* second, uint32_t type, int32_t instance,
                                            int32_t) {
  CProcessType& found = FindProcessType(type);
  if (second != nullptr && *second == kDSPValueRequest) {
    if (CProcess* process = found.FindProcess(instance)) WriteDSPProcessValue(*process, second);
    return 0;
  }
  if (first != nullptr) *first = 0;
  if (second != nullptr) *second = 0;
  const int32_t result = found.GetDSPPartner(instance, first);
  return result != 0 ? result : found.GetDSPOwner(instance, second);
}

int32_t CProcessGroup::GetInstanceValuePairB(intptr_t* first, intptr_t* second, uint32_t type, int32_t instance,
                                             int32_t which) {
  return CProcessGroup::GetInstanceValuePair(first, second, type, instance, which);
}

void CProcessGroup::WriteDSPProcessValue(CProcess&, intptr_t*) {}

template <class Operation>
int32_t CProcessGroup::BroadcastToTypes(Operation operation) {
  int32_t result = 0;
  if (types_ == nullptr) return 0;
  for (CProcessType* type : *types_) {
    const int32_t answer = operation(*type);
    if (result == 0) result = answer;
  }
  return result;
}

int32_t CProcessGroup::SetSampleRate(int32_t rate) {
  CProcessGroupInterface::SetSampleRate(rate);
  return BroadcastToTypes([rate](CProcessType& type) { return type.SetSampleRate(rate); });
}

int32_t CProcessGroup::SetHostSetting(int32_t setting) {
  return BroadcastToTypes([setting](CProcessType& type) { return type.SetHostSetting(setting); });
}

int32_t CProcessGroup::SetTimeCodeInfo(SFicTimeCodeInfo* info) {
  CProcessGroupInterface::SetTimeCodeInfo(info);
  return BroadcastToTypes([info](CProcessType& type) { return type.SetTimeCodeInfo(info); });
}

int32_t CProcessGroup::StartAll() {
  return BroadcastToTypes([](CProcessType& type) { return type.StartAll(); });
}

int32_t CProcessGroup::StopAll() {
  return BroadcastToTypes([](CProcessType& type) { return type.StopAll(); });
}

int32_t CProcessGroup::SetAllFlagA(uint8_t flag) {
  return BroadcastToTypes([flag](CProcessType& type) { return type.SetAllFlagA(flag); });
}

int32_t CProcessGroup::SetAllFlagB(uint8_t flag) {
  return BroadcastToTypes([flag](CProcessType& type) { return type.SetAllFlagB(flag); });
}

int32_t CProcessGroup::SetHostInfo(int32_t first, int32_t second) {
  CProcessGroupInterface::SetHostInfo(first, second);
  return BroadcastToTypes([first, second](CProcessType& type) { return type.SetHostInfo(first, second); });
}

int32_t CProcessGroup::GetNumTypes(int16_t* count) {
  int16_t listed = 0;
  if (types_ != nullptr) {
    for (CProcessType* type : *types_) listed += type->IsListed() ? 1 : 0;
  }
  if (count != nullptr) *count = listed;
  return 0;
}

int32_t CProcessGroup::SetAllValue(int32_t kind) {
  bool changed = false;
  if (types_ != nullptr) {
    for (CProcessType* type : *types_) {
      if (type->GetKindCode() == static_cast<uint32_t>(kind) && !type->IsKindEnabled()) {
        type->EnableKind();
        changed = true;
      }
    }
  }
  if (changed) SortProcessTypes();
  return 0;
}

int32_t CProcessGroup::GetGroupVersion() { return 0; }

int32_t CProcessGroup::GetLinkState(uint32_t, int32_t, int32_t, int32_t* state) {
  if (state != nullptr) *reinterpret_cast<uint8_t*>(state) = 0;
  return 0;
}

int32_t CProcessGroup::SetLinkState(uint32_t, int32_t, int32_t, int32_t) { return DAEErrorCode::kLinkStateRefused; }
int32_t CProcessGroup::ReservedSpecifierOperation(uint32_t, int32_t) { return 0; }
int32_t CProcessGroup::ApplyPlugInSpec(SFicPlugInSpec*, int32_t, int32_t) { return DAEErrorCode::kForeignPlugInSpec; }

int32_t CProcessGroup::ResolveStemConnection(SFicPlugInSpec*, int32_t, uint32_t, int32_t, uint32_t, int32_t) {
  return DAEErrorCode::kForeignPlugInSpec;
}

int32_t CProcessGroup::EnterCall() {
  if (groupLock_ != nullptr && ServiceVersion() >= 1) InfoService()->acquireLock(groupLock_);
  return ++callDepth_;
}

int32_t CProcessGroup::IsInCall() {
  if (groupLock_ == nullptr || ServiceVersion() < 1 || !InfoService()->tryAcquireLock(groupLock_)) return 0;
  ++callDepth_;
  return 1;
}

int32_t CProcessGroup::LeaveCall() {
  --callDepth_;
  if (groupLock_ != nullptr && ServiceVersion() >= 1) InfoService()->releaseLock(groupLock_);
  return callDepth_;
}

int32_t CProcessGroup::CreateGroupLock() {
  callDepth_ = 0;
  const SPlugInInfoService* service = InfoService();
  if (service != nullptr && service->version < 1) return kServiceTooOld;
  if (service != nullptr && service->version >= 2) {
    char name[64] = {0};  // a counted string
    const bool named = GetGroupNameOfLength(name, 63) == 0 && name[0] != 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*s", named ? static_cast<unsigned char>(name[0]) : 9,
                  named ? name + 1 : "<unknown>");
    char lockName[96];
    std::snprintf(lockName, sizeof lockName, "CProcessGroup<%s>", text);
    groupLock_ = service->newLock(lockName);
  } else if (service != nullptr) {
    groupLock_ = service->newLock(nullptr);
  }
  return groupLock_ != nullptr ? 0 : kNoGroupLock;
}

int32_t CProcessGroup::DeleteGroupLock() {
  if (groupLock_ != nullptr && ServiceVersion() >= 1) InfoService()->deleteLock(groupLock_);
  groupLock_ = nullptr;
  return 0;
}

int32_t CProcessGroup::ReleaseGroupResources() { return CProcessGroup::DeleteProcessTypes(); }

int32_t CProcessGroup::CreateSharedDataObjects() {
  LONG_PTR offered = 0;
  if (FicGestalt(MakeOSType('h', 's', 'd', 's'), &offered) != 0) return 0;
  if (!FicIsAlive()) return 0;
  g_sharedDataServer = FicNewServer();
  if (g_sharedDataServer != nullptr) {
    g_sharedDataTask = FicNewObject(g_sharedDataServer, FicFindStandardType(g_sharedDataServer, kTaskObjectType));
  }
  return 0;
}

int32_t CProcessGroup::DeleteSharedDataObjects() {
  if (g_sharedDataTask != nullptr) FicDelete(g_sharedDataTask);
  g_sharedDataTask = nullptr;
  if (g_sharedDataServer != nullptr) FicDelete(g_sharedDataServer);
  g_sharedDataServer = nullptr;
  return 0;
}

int32_t CProcessGroup::CreateProcessTypes() { return 0; }

int32_t CProcessGroup::SortProcessTypes() {
  if (types_ == nullptr) return 0;
  std::vector<CProcessType*> unlisted;
  for (CProcessType* type : *types_) {
    if (!type->IsListed()) unlisted.push_back(type);
  }
  for (CProcessType* type : unlisted) {
    types_->Remove(type);
    types_->PushBack(type);
  }
  return NumberProcessTypes();
}

int32_t CProcessGroup::NumberProcessTypes() {
  if (types_ == nullptr) return 0;
  int16_t index = 1;
  for (CProcessType* type : *types_) {
    type->SetGroup(this);
    type->SetIndex(index++);
  }
  return 0;
}

int32_t CProcessGroup::DeleteProcessTypes() {
  // The library closes: the processes the host deleted inside a call of
  // theirs that still wait go first, while their types are there.
  CProcessType::ReleaseRetiredProcesses();
  if (types_ == nullptr) return 0;
  for (CProcessType* type : *types_) {
    type->DeleteAllProcesses();
    delete type;
  }
  types_.reset();
  return 0;
}

CProcessType& CProcessGroup::FindProcessType(uint32_t typeID) {
  CProcessType* found = LookupProcessType(typeID);
  if (found == nullptr) throw CDAEError(DAEErrorCode::kNoProcessType);
  return *found;
}

CProcessType* CProcessGroup::LookupProcessType(uint32_t typeID) {
  if (types_ == nullptr) return nullptr;
  for (CProcessType* type : *types_) {
    uint32_t id = 0;
    if (type->GetTypeID(&id) == 0 && id == typeID) return type;
  }
  return nullptr;
}

void CProcessGroup::AddProcessType(CProcessType* type) {
  if (type == nullptr || types_ == nullptr) throw AddProcessTypeEx();
  type->Initialize();
  types_->Add(type);
}

CProcessType& CProcessGroup::FindProcessTypeByIndex(int16_t index) {
  if (types_ != nullptr) {
    for (CProcessType* type : *types_) {
      if (type->GetIndex() == index) return *type;
    }
  }
  throw CDAEError(DAEErrorCode::kNoProcessType);
}

bool CProcessGroup::IsStereoType(CProcessType& type, int32_t instance) {
  int16_t inputs = 0;
  int16_t outputs = 0;
  return type.GetTypeInputCount(instance, &inputs) == 0 && inputs == 2 &&
         type.GetTypeOutputCount(instance, &outputs) == 0 && outputs == 2;
}
