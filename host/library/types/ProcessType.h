// One kind of plug-in the process group offers the host (a channel layout in
// one form). The type owns the processes the host creates of it, finds the
// one an instance reference names and hands it the host's per-instance
// operations; it keeps the values the group broadcasts and a small cache of
// its resource tables. Derived types give the identifier, names, channel
// counts and the creation of processes.
//
// Every call the type makes of a process for the host is a dispatch
// (core/threads/DispatchScope.h): the host may delete the process inside
// it (a listener the call reaches, a host timer while a box of its editor
// waits), and the process then leaves the host at once and is deleted once
// no code of it can run (DeleteProcess).
#pragma once

#include "HostTypes.h"
#include "core/threads/DispatchScope.h"
#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/process/InstanceOperations.h"

#include <cstdint>

class CProcess;
class CProcessGroupInterface;

class CProcessType {
 public:
  // The sample rate and time-code pair start as the group's (the library's
  // group when none is given).
  explicit CProcessType(CProcessGroupInterface* group = nullptr);
  CProcessType(const CProcessType&) = delete;
  CProcessType& operator=(const CProcessType&) = delete;
  virtual ~CProcessType();

  virtual int32_t Initialize();
  virtual int32_t DeleteAllProcesses();
  virtual int32_t SetGroup(CProcessGroupInterface* group);
  virtual int32_t GetNumProcesses();
  virtual int32_t SetIndex(int16_t index);

#define HOST_DECLARE_TYPE_OPERATION(result, name, parameters, arguments) \
  virtual result name(int32_t instance HOST_EXPAND parameters);
  HOST_INSTANCE_OPERATIONS(HOST_DECLARE_TYPE_OPERATION)
  HOST_INSTANCE_VIEW_OPERATIONS(HOST_DECLARE_TYPE_OPERATION)
  HOST_INSTANCE_PAGE_OPERATIONS(HOST_DECLARE_TYPE_OPERATION)
#undef HOST_DECLARE_TYPE_OPERATION
  virtual int32_t GetKeyedText(int32_t instance, int32_t key, uint8_t* text);

  virtual int32_t HandleProcessEvent(int32_t instance, EventRecord* event);
  virtual int32_t GetTypeOption(int32_t* option);
  // "Unnamed", as a terminated text.
  virtual int32_t GetTypeName(int32_t maximumLength, char* name);
  virtual int32_t SetSampleRate(int32_t rate);
  virtual int32_t SetHostSetting(int32_t setting);
  virtual int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info);
  // 'swCl' here.
  virtual int32_t GetTypeID(uint32_t* typeID);
  // -100 in all three words; -7110 when the type's property 29 is set.
  virtual int32_t GetStemFormats(int32_t index, SFicPlugInStemFormats* formats);
  // A reference, or -1 for the whole type.
  virtual int32_t GetTypeInputCount(int32_t instance, int16_t* count) = 0;
  virtual int32_t GetTypeOutputCount(int32_t instance, int16_t* count) = 0;
  virtual int32_t StartAll();
  virtual int32_t StopAll();
  // Loads the resource tables, then creates the process.
  virtual int32_t CreateInstance(int32_t* instance);
  virtual int32_t DeleteInstance(int32_t instance);
  virtual int32_t GetTypeFlags(int16_t* flags);
  virtual int32_t GetDSPPartner(int32_t instance, intptr_t* value);
  virtual int32_t GetDSPOwner(int32_t instance, intptr_t* value);
  virtual int32_t GetTypeText(int32_t which, char* text, int32_t* length);
  virtual int32_t GetTypeValue(int32_t which, int32_t* value);
  virtual int32_t GetTypeSupportFlags(int32_t which, uint32_t* flags);
  virtual int32_t GetTypeCapability(int32_t which, uint32_t a, uint32_t b, int32_t* value);
  virtual int32_t SetAllFlagA(uint8_t flag);
  virtual int32_t SetAllFlagB(uint8_t flag);
  // Writes the index and answers it.
  virtual int32_t GetIndex(int16_t* index);
  // The kind code.
  virtual int32_t GetTypeIdentifier(int32_t* identifier);
  virtual int32_t QueryTypeProperty(int32_t which, int32_t* value);
  virtual int32_t GetInstanceViewState(int32_t a, int32_t b, int32_t c, int16_t* state);
  virtual int32_t SetHostInfo(int32_t first, int32_t second);
  virtual int32_t PreloadResourceTables();
  // A copy of the type's table of that kind with two zero bytes after it, or
  // null; the type owns it.
  virtual uint8_t* LoadResourceTable(uint32_t kind);
  virtual uint8_t* GetResourceTable(uint32_t kind);
  // Bytes of a cached table, its two closing zero bytes left out (0 when the
  // kind is not cached).
  int32_t GetResourceTableSize(uint32_t kind) const;
  // The type ID as a counted string of four characters.
  virtual int32_t GetTypeIDText(uint8_t* text);
  // Creates a process, adds it and writes its reference; nothing here.
  virtual int32_t CreateProcess(int32_t* instance);

  // The process of a reference; null for 0 and below or when none has it.
  CProcess* FindProcess(int32_t instance) const;
  // One call the host makes of the process of the reference, as a
  // dispatch: call takes the process and answers the call's result. Answers
  // none when the type has no process of the reference, or when the host
  // deleted it during the call.
  template <class Result, class Call>
  Result CallProcess(int32_t instance, Result none, Call call) {
    const Pollux::Core::CDispatchScope dispatch;
    CProcess* process = FindProcess(instance);
    if (process == nullptr) return none;
    const Result answer = call(*process);
    // Gone, it waits until the dispatch ends: its address is no other's yet.
    return FindProcess(instance) == process ? answer : none;
  }
  // Takes the process out, undoes its set-up (it leaves the host) and
  // releases it: at once outside every dispatch and under a teardown,
  // otherwise once no code of it can run (Pollux::Core::TRetired).
  void DeleteProcess(CProcess* process);
  // The processes released while code of them could still run that wait:
  // deleted now (the library closes), and counted.
  static void ReleaseRetiredProcesses();
  static size_t CountRetiredProcesses();
  // The whole type's channel counts; a failure is thrown as a library error.
  int16_t GetInputCountOrThrow();
  int16_t GetOutputCountOrThrow();

  // Listed for the host: the kind is enabled, or the type has no kind.
  bool IsListed() const { return kindEnabled_ != 0 || kindCode_ == 0; }
  uint32_t GetKindCode() const { return kindCode_; }
  bool IsKindEnabled() const { return kindEnabled_ != 0; }
  void EnableKind() { kindEnabled_ = 1; }
  CProcessGroupInterface* GetGroup() const { return group_; }
  int16_t GetIndex() const { return index_; }
  int32_t GetSampleRate() const { return sampleRate_; }
  int32_t GetHostSetting() const { return hostSetting_; }
  int32_t GetHostInfo() const { return hostInfo_; }
  uint32_t GetTimeCodeFirst() const { return timeCode_[0]; }
  uint32_t GetTimeCodeSecond() const { return timeCode_[1]; }
  OneBasedPtrVector<CProcess>& Processes() { return processes_; }

  // The table kinds, in the order the cache loads them.
  static constexpr int kTableCount = 10;
  static const uint32_t kTableKinds[kTableCount];

 protected:
  void SetKindCode(uint32_t kind) { kindCode_ = kind; }

 private:
  struct CachedTable {
    uint8_t* data;
    uint32_t kind;
    uint32_t stamp;
    int32_t size;
  };

  int16_t kindEnabled_ = 0;
  uint32_t kindCode_ = 0;
  CProcessGroupInterface* group_;
  int16_t index_ = -1;
  int32_t sampleRate_;
  int32_t hostInfo_ = 0;
  int32_t hostSetting_ = 0;
  uint32_t timeCode_[2];
  OneBasedPtrVector<CProcess> processes_;
  CachedTable tables_[kTableCount];
  int32_t loadedSize_ = 0;  // of the table LoadResourceTable copied last
};

// The host tick count, through the host extension (0 without it).
uint32_t HostTickCount();
