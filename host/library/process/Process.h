// The base of a plug-in instance as its process type sees it: an instance
// reference, the type's index, and the host operations the type hands it.
// Every operation answers 0 here; derived processes answer them.
#pragma once

#include "HostTypes.h"
#include "host/library/process/InstanceOperations.h"

#include <cstdint>

class CProcessType;

class CProcess {
 public:
  CProcess() = default;
  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;
  virtual ~CProcess() = default;

  // The instance reference the host names the process by: positive once set.
  int32_t GetInstanceIndex() const { return instanceIndex_; }
  void SetInstanceIndex(int32_t index) { instanceIndex_ = index; }
  CProcessType* GetOwnerType() const { return ownerType_; }
  void SetOwnerType(CProcessType* type) { ownerType_ = type; }
  int16_t GetTypeIndex() const { return typeIndex_; }
  virtual int32_t SetTypeIndex(int16_t index);

  // Sets the process up once it has its type and indexes; undoes the set-up
  // before it is released.
  virtual int32_t Initialize();
  virtual int32_t Uninitialize();
  // The instance's channel counts.
  virtual int32_t GetNumInputs(int16_t* count);
  virtual int32_t GetNumOutputs(int16_t* count);

#define HOST_DECLARE_PROCESS_OPERATION(result, name, parameters, arguments) virtual result name(HOST_TAIL parameters);
  HOST_INSTANCE_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
  HOST_INSTANCE_VIEW_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
  HOST_INSTANCE_PAGE_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
#undef HOST_DECLARE_PROCESS_OPERATION

  virtual int32_t GetKeyedText(int32_t key, uint8_t* text);
  // The DSP partner and owner the host asks a type about.
  virtual void SetDSPPartner(int32_t value) { dspPartner_ = value; }
  virtual int32_t GetDSPPartner() { return dspPartner_; }
  virtual void SetDSPOwner(int32_t value) { dspOwner_ = value; }
  virtual int32_t GetDSPOwner() { return dspOwner_; }
  // The values the type passes on to each of its processes.
  virtual int32_t SetSampleRate(int32_t rate);
  virtual int32_t SetHostSetting(int32_t setting);
  virtual int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info);
  virtual int32_t SetInstanceTag(int32_t first, int32_t second);
  virtual int32_t ReservedInstanceOperationC(uint8_t flag);
  virtual int32_t ReservedInstanceOperationD(uint8_t flag);

 private:
  int32_t instanceIndex_ = 0;
  int16_t typeIndex_ = -1;
  CProcessType* ownerType_ = nullptr;
  int32_t dspPartner_ = 0;
  int32_t dspOwner_ = 0;
};
