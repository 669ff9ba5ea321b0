// The library's concrete process group: a container of process types. Host
// calls that name a type by its four-character ID go to that type (-7125
// when none has it), calls for every type are broadcast, and the group keeps
// what the processes share: the shared-data objects, the group lock taken
// around host calls and the instance count that keeps the plug-in's resource
// file open while instances exist.
#pragma once

#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/process/InstanceOperations.h"

#include <cstdint>
#include <memory>

class CProcess;
class CProcessType;

class CProcessGroup : public CProcessGroupInterface {
 public:
  // Thrown by AddProcessType for a null type or a group without its list.
  struct AddProcessTypeEx {};

  CProcessGroup();
  ~CProcessGroup() override;

  int32_t Initialize() override;

#define HOST_DECLARE_GROUP_OPERATION(result, name, parameters, arguments) \
  result name(uint32_t type, int32_t instance HOST_EXPAND parameters) override;
  HOST_INSTANCE_OPERATIONS(HOST_DECLARE_GROUP_OPERATION)
  HOST_INSTANCE_VIEW_OPERATIONS(HOST_DECLARE_GROUP_OPERATION)
  HOST_INSTANCE_PAGE_OPERATIONS(HOST_DECLARE_GROUP_OPERATION)
#undef HOST_DECLARE_GROUP_OPERATION

  int32_t GetTypeOption(uint32_t type, int32_t* option) override;
  // '????' names the group itself.
  int32_t GetTypeName(uint32_t type, int32_t maximumLength, char* name) override;
  int32_t GetTypeInputCount(uint32_t type, int32_t instance, int16_t* count) override;
  int32_t GetTypeOutputCount(uint32_t type, int32_t instance, int16_t* count) override;
  int32_t GetStemFormats(uint32_t type, int32_t index, SFicPlugInStemFormats* formats) override;
  int32_t HandleProcessEvent(uint32_t type, int32_t instance, EventRecord* event) override;
  int32_t GetTypeFlags(uint32_t type, int16_t* flags) override;
  int32_t GetTypeText(uint32_t type, int32_t which, char* text, int32_t* length) override;
  int32_t GetTypeValue(uint32_t type, int32_t which, int32_t* value) override;
  int32_t GetTypeCapability(uint32_t type, int32_t which, uint32_t a, uint32_t b, int32_t* value) override;
  int32_t GetTypeSupportFlags(uint32_t type, int32_t which, uint32_t* flags) override;
  int32_t GetTypeIdentifier(uint32_t type, int32_t* identifier) override;
  int32_t GetInstanceViewState(uint32_t type, int32_t a, int32_t b, int32_t c, int16_t* state) override;
  // Answers -7125 for an unknown type without throwing.
  int32_t QueryTypeProperty(uint32_t type, int32_t which, int32_t* value) override;
  // "stereo mode" for key 2 of a stereo instance that has no text of its own.
  int32_t GetKeyedText(uint32_t type, int32_t instance, int32_t key, uint8_t* text) override;
  int32_t CreateInstance(uint32_t type, int32_t* instance) override;
  int32_t DeleteInstance(uint32_t type, int32_t instance) override;
  int32_t GetInstanceValuePair(int32_t* first, int32_t* second, uint32_t type, int32_t instance,
                               int32_t which) override;
  int32_t GetInstanceValuePairB(int32_t* first, int32_t* second, uint32_t type, int32_t instance,
                                int32_t which) override;

  int32_t SetSampleRate(int32_t rate) override;
  int32_t SetHostSetting(int32_t setting) override;
  int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info) override;
  int32_t StartAll() override;
  int32_t StopAll() override;
  int32_t SetAllFlagA(uint8_t flag) override;
  int32_t SetAllFlagB(uint8_t flag) override;
  int32_t SetHostInfo(int32_t first, int32_t second) override;

  int32_t GetNumTypes(int16_t* count) override;
  // Enables the types of that kind; re-sorts when one changed.
  int32_t SetAllValue(int32_t kind) override;
  int32_t GetGroupVersion() override;
  int32_t GetLinkState(uint32_t type, int32_t instance, int32_t port, int32_t* state) override;
  int32_t SetLinkState(uint32_t type, int32_t instance, int32_t port, int32_t state) override;
  int32_t ReservedSpecifierOperation(uint32_t type, int32_t instance) override;
  int32_t ApplyPlugInSpec(SFicPlugInSpec* spec, int32_t a, int32_t b) override;
  int32_t ResolveStemConnection(SFicPlugInSpec* spec, int32_t value, uint32_t firstFormat, int32_t firstValue,
                                uint32_t secondFormat, int32_t secondValue) override;

  // The group lock: taken around the hooked host calls when the host's
  // information service offers locks.
  int32_t EnterCall() override;
  int32_t IsInCall() override;
  int32_t LeaveCall() override;

  virtual int32_t CreateGroupLock();
  virtual int32_t DeleteGroupLock();
  virtual int32_t ReleaseGroupResources();
  virtual int32_t CreateSharedDataObjects();
  virtual int32_t DeleteSharedDataObjects();
  // Where a derived group adds its types; nothing here.
  virtual int32_t CreateProcessTypes();
  // Unlisted types to the end, then every type numbered from 1.
  virtual int32_t SortProcessTypes();
  virtual int32_t NumberProcessTypes();
  virtual int32_t DeleteProcessTypes();
  // The type of an ID; CDAEError -7125 when none has it.
  virtual CProcessType& FindProcessType(uint32_t typeID);
  // The first type of an ID in list order, or null.
  virtual CProcessType* LookupProcessType(uint32_t typeID);
  // The group's name variant that fits the length, as a counted string.
  virtual int32_t GetGroupNameOfLength(char* name, int32_t length) = 0;

  // Initializes the type and appends it; the group owns it from then on.
  void AddProcessType(CProcessType* type);
  // The type of a 1-based index; CDAEError -7125 when none has it.
  CProcessType& FindProcessTypeByIndex(int16_t index);
  bool IsStereoType(CProcessType& type, int32_t instance);

  int32_t GetInstanceCount() const { return instanceCount_; }
  int32_t GetCallDepth() const { return callDepth_; }
  void* GetGroupLock() const { return groupLock_; }
  OneBasedPtrVector<CProcessType>* ProcessTypes() { return types_.get(); }

 protected:
  // The value a DSP process reports for the host's request value in the second
  // output of GetInstanceValuePair; the DSP group answers it, this one writes
  // nothing.
  virtual void WriteDSPProcessValue(CProcess& process, int32_t* value);

 private:
  template <class Operation>
  int32_t BroadcastToTypes(Operation operation);

  std::unique_ptr<OneBasedPtrVector<CProcessType>> types_;
  int32_t instanceCount_ = 0;
  void* groupLock_ = nullptr;
  int32_t callDepth_ = 0;
};

// What the group keeps for the whole library: the shared-data server and task
// object (null when absent), the count of instances ever created, and the
// resource file that was current before the group opened the plug-in's.
void* GetSharedDataServer();
void* GetSharedDataTaskObject();
uint16_t GetInstancesCreated();
int16_t GetPreviousResourceFile();
