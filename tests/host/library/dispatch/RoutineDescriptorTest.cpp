/*
 * Calls the plug-in's routines by selector number, as a host would, and checks what reaches the
 * group and what comes back. A selector is looked up in the descriptor table, its routine runs,
 * and any exception from the group's operation is turned into a host code. The fixture creates the
 * plug-in with a group that logs its operations and call hooks; the tests for a missing group
 * first assert that there is none. Group, interface version and host callback are shared library
 * state, so some tests put back what they change.
 */
#include "host/library/dispatch/RoutineDescriptor.h"

#include "hostdriver/Engine.h"
#include "tests/support/AllocationCounter.h"
#include "tests/host/library/support/CallSelector.h"
#include "tests/host/library/support/TestGroups.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NewPlugIn(), 0); }
  void TearDown() override { HostTestDriver::ClearReceivedRequests(); }

  // Members are constructed before SetUp runs, so the factory exists by the time NewPlugIn is
  // called.
  RecordingGroupFactory factory;
  RecordingGroup& group() { return LibraryRecordingGroup(); }
};

}  // namespace

TEST(RoutineDescriptor, ServesTheTableAndRefusesTheGaps) {
  // Selectors 0 to 173 are 174 numbers; without these nine, 165 are served.
  const std::set<uint32_t> gaps = {11, 13, 21, 26, 34, 60, 61, 106, 107};
  int served = 0;
  for (uint32_t selector = 0; selector < 300; ++selector) {
    // Starts as a non-null pointer, which shows that a refused selector clears it.
    PIRoutine routine = reinterpret_cast<PIRoutine>(&CallSelector<>);
    const int32_t answer = _PI_GetRoutineDescriptor(selector, &routine);
    if (selector <= 173 && !gaps.count(selector)) {
      EXPECT_EQ(answer, 0) << selector;
      EXPECT_NE(routine, nullptr) << selector;
      ++served;
    } else {
      EXPECT_EQ(answer, -9007) << selector;
      EXPECT_EQ(routine, nullptr) << selector;
    }
  }
  EXPECT_EQ(served, 165);
  // The null check comes before the range check: this selector is outside the table too, yet the
  // answer is about the pointer.
  EXPECT_EQ(_PI_GetRoutineDescriptor(0xFFFFFFFFu, nullptr), DAEErrorCode::kNullPointer);
}

TEST(RoutineDescriptor, SelectorsAnsweredWithoutTheGroupTouchNothing) {
  ASSERT_EQ(GetLibraryGroup(), nullptr);
  // The selectors are sorted by argument count, since the template types form the signature used
  // for the call. The small numbers are not valid pointers, so a routine that followed one would
  // crash.
  for (uint32_t selector : {56u, 57u, 58u, 77u, 83u}) EXPECT_EQ(CallSelector<intptr_t>(selector, 1), 0);
  // The outer parentheses keep the commas between the template types from splitting the macro's
  // arguments.
  for (uint32_t selector : {76u, 78u, 84u}) EXPECT_EQ((CallSelector<intptr_t, intptr_t>(selector, 1, 2)), 0);
  for (uint32_t selector : {112u, 115u, 118u, 119u})
    EXPECT_EQ((CallSelector<intptr_t, intptr_t, intptr_t>(selector, 1, 2, 3)), 0);
  for (uint32_t selector : {43u, 113u, 114u, 116u, 117u})
    EXPECT_EQ((CallSelector<intptr_t, intptr_t, intptr_t, intptr_t>(selector, 1, 2, 3, 4)), 0);

  uint8_t flag = 9;
  // This routine still writes its out argument without a group: 9 becomes 0.
  EXPECT_EQ((CallSelector<intptr_t, intptr_t, intptr_t, uint8_t*, intptr_t>(98, 1, 2, 3, &flag, 5)), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ((CallSelector<intptr_t, intptr_t, intptr_t, uint8_t*, intptr_t>(98, 1, 2, 3, nullptr, 5)),
            DAEErrorCode::kNullPointer);
}

TEST(RoutineDescriptor, RoutinesThatNeedTheGroupAnswerNoGroupWithoutOne) {
  ASSERT_EQ(GetLibraryGroup(), nullptr);
  int16_t count = 5;
  EXPECT_EQ(CallSelector<int16_t*>(22, &count), DAEErrorCode::kNoProcessGroup);
  // The out argument is untouched on failure, so a caller keeps its 5.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(CallSelector<HostCallbackProc>(14, HostTestDriver::HostCallback()), DAEErrorCode::kNoProcessGroup);
  EXPECT_EQ(GetHostCallback(), nullptr);
}

TEST_F(Dispatch, WhatAnOperationThrowsBecomesItsHostCode) {
  // A library error keeps its own code. Running out of memory and an exception of unknown type
  // each get a fixed one, so nothing is thrown across to the host.
  const struct {
    RecordingGroup::Failure failure;
    int32_t expected;
  } cases[] = {
      {RecordingGroup::Failure::kNone, 0},
      {RecordingGroup::Failure::kLibraryError, -7125},
      {RecordingGroup::Failure::kOutOfMemory, -9006},
      {RecordingGroup::Failure::kForeign, -7401},
  };
  for (const auto& c : cases) {
    group().failure = c.failure;
    group().calls.clear();
    int16_t count = 3;
    EXPECT_EQ(CallSelector<int16_t*>(22, &count), c.expected);
    // The call hooks close around the failed call too.
    EXPECT_EQ(group().calls, (std::vector<std::string>{"enter", "GetNumTypes", "leave"}));
    // Each enter was matched by a leave, even when the operation threw.
    EXPECT_EQ(group().levels, 0);
  }
}

TEST_F(Dispatch, TheInterfaceVersionChoosesTheCallHooks) {
  ASSERT_EQ(GetInterfaceVersion(), 99);
  EXPECT_EQ(CallSelector<>(75), 7);  // above 99 only: unhooked at 99
  EXPECT_EQ(group().calls, std::vector<std::string>{"GetGroupVersion"});

  group().calls.clear();
  Rect area{};
  EXPECT_EQ((CallSelector<uint32_t, int32_t, Rect*>(0, 1, 2, &area)), 0);  // above 98: hooked at 99
  EXPECT_EQ(group().calls, (std::vector<std::string>{"enter", "DrawView", "leave"}));

  // Selector 0 needs a version above 98, so at exactly 98 its hooks are gone.
  group().SetInterfaceVersion(98);
  group().calls.clear();
  CallSelector<uint32_t, int32_t, Rect*>(0, 1, 2, &area);
  EXPECT_EQ(group().calls, std::vector<std::string>{"DrawView"});

  // 100 is the first version at which selector 75 is hooked.
  group().SetInterfaceVersion(100);
  group().calls.clear();
  CallSelector<>(75);
  EXPECT_EQ(group().calls, (std::vector<std::string>{"enter", "GetGroupVersion", "leave"}));

  group().SetInterfaceVersion(0);  // no hooks at all
  group().calls.clear();
  int16_t count;
  CallSelector<int16_t*>(22, &count);
  EXPECT_EQ(group().calls, std::vector<std::string>{"GetNumTypes"});
  // Puts back the version this test started from.
  group().SetInterfaceVersion(99);
}

TEST_F(Dispatch, SpecifierSelectorsHandTheOperationItsArgumentsInOrder) {
  // The arguments are distinct numbers, so a swapped pair would show in the logged text.
  char text[8] = "";
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, int32_t, char*, int32_t>(90, 1, 2, 3, 4, text, 5)), 0);
  EXPECT_STREQ(text, "v");
  SFicPlugInSpec spec{};
  EXPECT_EQ((CallSelector<SFicPlugInSpec*, int32_t, int32_t, int32_t, uint32_t, uint32_t>(138, &spec, 2, 3, 4, 5, 6)),
            0);
  // Stems pair the fifth with the third and the sixth with the fourth argument.
  EXPECT_EQ(group().calls, (std::vector<std::string>{"enter", "GetControlValueString 1 2 3 4 5", "leave", "enter",
                                                     "ResolveStemConnection 2 5 3 6 4", "leave"}));
}

TEST_F(Dispatch, AutomationQueriesStoreTheAnswerThroughTheirLastArgument) {
  SFicTDMAutoElem** elements = nullptr;
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, SFicTDMAutoElem***>(73, 1, 2, 3, &elements)), 0);
  // The group answers with the address of its own member, which must arrive unchanged through the
  // extra level of pointer.
  EXPECT_EQ(elements, reinterpret_cast<SFicTDMAutoElem**>(&group().automationElements));
  // Starts non-null so that a stored null can be told from no write at all.
  void* data = &elements;
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, void**>(74, 1, 2, 3, &data)), 0);
  EXPECT_EQ(data, nullptr);  // the base answers 0
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, void**>(74, 1, 2, 3, nullptr)), DAEErrorCode::kNullPointer);
}

TEST_F(Dispatch, SetUpSelectorsReachTheGroup) {
  EXPECT_EQ(CallSelector<HostCallbackProc>(14, HostTestDriver::HostCallback()), 0);
  EXPECT_EQ(GetHostCallback(), HostTestDriver::HostCallback());
  int context;
  EXPECT_EQ(CallSelector<void*>(38, &context), 0);
  EXPECT_EQ(group().GetHostContext(), reinterpret_cast<uintptr_t>(&context));
  EXPECT_EQ(CallSelector<int32_t>(7, 48000), 0);
  EXPECT_EQ(group().GetSampleRate(), 48000);
  EXPECT_EQ(CallSelector<int32_t>(91, 3), DAEErrorCode::kNotSupported);

  // An out argument the host leaves null is refused, never written.
  EXPECT_EQ(CallSelector<int16_t*>(22, nullptr), DAEErrorCode::kNullPointer);
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, char*>(44, 1, 2, 3, nullptr)), DAEErrorCode::kNullPointer);
  // The callback is held by the library; left in place, it would break a test that expects none.
  group().SetHostCallback(nullptr);
}

TEST_F(Dispatch, ARoutineCallAllocatesNothing) {
  int16_t count;
  SFicTDMAutoElem** elements;
  Rect area{};
  // The group's log grows with each call. Reserving before the counter starts keeps that growth
  // out of the count.
  group().calls.reserve(16);
  TestSupport::CAllocationCounter counter;
  CallSelector<int16_t*>(22, &count);
  CallSelector<uint32_t, int32_t, Rect*>(0, 1, 2, &area);
  CallSelector<uint32_t, int32_t, int32_t, SFicTDMAutoElem***>(73, 1, 2, 3, &elements);
  CallSelector<intptr_t>(56, 1);
  EXPECT_EQ(counter.GetCount(), 0);
}
