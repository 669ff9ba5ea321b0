// Process groups for tests: one that records the calls it receives and can be
// told to fail, and the factory that puts one in place as the library's group.
#pragma once

#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Logs calls as text in the order they arrive, so a test can check what reached the group and with
// which arguments. Initialize, GetTypeIdentifiers and GetTDMAutomationElements leave no entry.
class RecordingGroup : public CProcessGroupInterface {
 public:
  // Selects what GetNumTypes throws: the library's own error, an allocation failure, or a standard
  // exception that is neither.
  enum class Failure { kNone, kLibraryError, kOutOfMemory, kForeign };

  // Static, so it can still be read once the group is deleted, to see that the deletion happened.
  static int liveCount;
  static int initialized;

  RecordingGroup() { ++liveCount; }
  ~RecordingGroup() override { --liveCount; }

  int32_t Initialize() override {
    ++initialized;
    return 0;
  }
  int32_t GetTypeIdentifiers(int32_t, uint32_t* type, uint32_t*, uint32_t*) override {
    *type = 0;
    return 0;
  }
  // Answers the depth after entering: 1 for an outermost call, 2 for one nested in it.
  int32_t EnterCall() override {
    calls.push_back("enter");
    return ++levels;
  }
  int32_t LeaveCall() override {
    calls.push_back("leave");
    // Surplus leaves are logged, but the depth stays at 0.
    return levels > 0 ? --levels : 0;
  }
  // Fails as told, else answers the count it was given.
  int32_t GetNumTypes(int16_t* count) override {
    // Logged before any throw, so a failing call shows up too.
    calls.push_back("GetNumTypes");
    switch (failure) {
      case Failure::kLibraryError:
        throw CDAEError(DAEErrorCode::kNoProcessType);
      case Failure::kOutOfMemory:
        throw std::bad_alloc();
      case Failure::kForeign:
        throw std::runtime_error("foreign");
      default:
        return CProcessGroupInterface::GetNumTypes(count);
    }
  }
  int32_t GetGroupVersion() override {
    calls.push_back("GetGroupVersion");
    return 7;
  }
  int32_t DrawView(uint32_t, int32_t, Rect*) override {
    calls.push_back("DrawView");
    return 0;
  }
  intptr_t GetTDMAutomationElements(uint32_t, int32_t, int32_t, SFicTDMAutoElem***) override {
    // The address of the member itself, so it holds only while this group lives, and later changes
    // to the member show through it.
    return reinterpret_cast<intptr_t>(&automationElements);
  }
  int32_t GetControlValueString(uint32_t type, int32_t instance, int32_t index, int32_t value, char* text,
                                int32_t maximumLength) override {
    // Type 1, instance 2, index 3, value 4 and length 32 are logged as "GetControlValueString 1 2
    // 3 4 32".
    calls.push_back("GetControlValueString " + std::to_string(type) + " " + std::to_string(instance) + " " +
                    std::to_string(index) + " " + std::to_string(value) + " " + std::to_string(maximumLength));
    // Two bytes are written whatever the maximum length, so the buffer must hold at least two.
    text[0] = 'v';
    text[1] = '\0';
    return 0;
  }
  int32_t ResolveStemConnection(SFicPlugInSpec*, int32_t value, uint32_t firstFormat, int32_t firstValue,
                                uint32_t secondFormat, int32_t secondValue) override {
    calls.push_back("ResolveStemConnection " + std::to_string(value) + " " + std::to_string(firstFormat) + " " +
                    std::to_string(firstValue) + " " + std::to_string(secondFormat) + " " +
                    std::to_string(secondValue));
    return 0;
  }

  Failure failure = Failure::kNone;
  int32_t levels = 0;
  std::vector<std::string> calls;
  SFicTDMAutoElem** automationElements = nullptr;
};

// Returns the base type so that its address can serve as a ProcessGroupFactory.
inline CProcessGroupInterface* MakeRecordingGroup() { return new RecordingGroup; }

// Installs the recording group's factory for one test and puts back the
// previous factory, with the library's group deleted, afterwards.
class RecordingGroupFactory {
 public:
  RecordingGroupFactory() : previous_(SetProcessGroupFactory(&MakeRecordingGroup)) {}
  ~RecordingGroupFactory() {
    // The group goes first, so the previous factory is not put back while a recording group is
    // still in place.
    DestroyProcessGroup();
    SetProcessGroupFactory(previous_);
  }

 private:
  ProcessGroupFactory previous_;
};

// The cast is unchecked: the library's group must exist and come from MakeRecordingGroup.
inline RecordingGroup& LibraryRecordingGroup() { return *static_cast<RecordingGroup*>(GetLibraryGroup()); }
