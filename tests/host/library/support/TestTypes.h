// Process types and processes for tests: a process that records what it was
// asked and answers as told, and a type of a given ID, kind and channel
// counts that makes such processes.
#pragma once

#include "host/library/process/Process.h"
#include "host/library/types/ProcessType.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Some calls are logged and others just answer fixed numbers. The log belongs to the caller and
// must outlive the calls made on the process.
class RecordingProcess : public CProcess {
 public:
  explicit RecordingProcess(int32_t reference, std::vector<std::string>* log = nullptr) : log_(log) {
    SetInstanceIndex(reference);
    ++liveCount;
  }
  ~RecordingProcess() override { --liveCount; }

  int32_t GetNumInputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 2;
    return 0;
  }

  int32_t GetNumControls(int16_t* count) override {
    Record("GetNumControls");
    *count = 5;
    // The count is filled in even when the answer is an error code.
    return answer;
  }
  int32_t Idle(EventRecord*) override {
    Record("Idle");
    return -1;  // ignored by the type
  }
  int32_t GetNumControlPages(uint32_t, int16_t) override { return 3; }
  int32_t SetSampleRate(int32_t rate) override {
    Record("SetSampleRate " + std::to_string(rate));
    return answer;
  }
  int32_t GetKeyedText(int32_t key, uint8_t* text) override {
    Record("GetKeyedText " + std::to_string(key));
    // Empty text stands for a missing one: the call fails and leaves the buffer alone.
    if (keyedText.empty()) return -7000;
    // A length byte, then the characters without a terminator: "Mix" becomes 3, 'M', 'i', 'x'. The
    // length has to fit the byte, so 255 characters at most.
    text[0] = static_cast<uint8_t>(keyedText.size());
    keyedText.copy(reinterpret_cast<char*>(text) + 1, keyedText.size());
    return 0;
  }
  intptr_t GetDSPPartner() override { return 11; }
  intptr_t GetDSPOwner() override { return 22; }
  int32_t Uninitialize() override {
    Record("Uninitialize");
    return 0;
  }

  static int liveCount;
  int32_t answer = 0;
  std::string keyedText;
  // Runs once, inside the next call recorded (a listener the call reaches).
  std::function<void()> during;

 private:
  void Record(const std::string& call) {
    // Instance 2 given a rate of 48000 logs "2 SetSampleRate 48000". Without a log, the listener
    // below still runs.
    if (log_ != nullptr) log_->push_back(std::to_string(GetInstanceIndex()) + " " + call);
    // The exchange empties the member before the listener runs, so a recorded call made from
    // inside it does not start it again.
    if (during) std::exchange(during, nullptr)();
  }
  std::vector<std::string>* log_;
};

// Processes made here all write to this type's log, so entries of several instances stand in call
// order.
class TestType : public CProcessType {
 public:
  TestType(uint32_t id, uint32_t kind, int16_t channels) : id_(id), channels_(channels) { SetKindCode(kind); }

  int32_t GetTypeID(uint32_t* typeID) override {
    *typeID = id_;
    return 0;
  }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = channels_;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = channels_;
    return 0;
  }
  // The lowest free reference; fails as told.
  int32_t CreateProcess(int32_t* instance) override {
    // Fails before anything is made: no process is added and the caller's reference stays as it
    // was.
    if (createAnswer != 0) return createAnswer;
    // With references 1 and 3 in use, the search stops at 2.
    int32_t reference = 1;
    while (FindProcess(reference) != nullptr) ++reference;
    Processes().Add(new RecordingProcess(reference, &log));
    *instance = reference;
    return 0;
  }
  uint8_t* LoadResourceTable(uint32_t kind) override {
    // Each request is noted, loaded or not. By default the answer is then null; clearing
    // countLoadsOnly lets the base class load the table.
    loads.push_back(kind);
    return countLoadsOnly ? nullptr : CProcessType::LoadResourceTable(kind);
  }

  // The cast relies on CreateProcess adding only recording processes. The reference must be in
  // use, since a failed lookup would be dereferenced.
  RecordingProcess& Process(int32_t reference) { return *static_cast<RecordingProcess*>(FindProcess(reference)); }

  int32_t createAnswer = 0;
  bool countLoadsOnly = true;
  std::vector<uint32_t> loads;
  std::vector<std::string> log;

 private:
  uint32_t id_;
  int16_t channels_;
};
