/*
 * Checks what a process group answers by default and how its calls become requests to the host. A
 * request needs the host callback first and then a block; the host driver records the code and the
 * block's bytes, which BlockOf turns back into a record. The callback set through the group also
 * serves free functions such as CallHostWithThreeValuesShort and QueryHostObjectValue. It
 * therefore reaches beyond the group object, as do the driver's records and settings, and TearDown
 * clears them before the next test.
 */
#include "host/library/group/ProcessGroupInterface.h"

#include "HostRequests.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/TestGroups.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ProcessGroupInterface : public ::testing::Test {
 protected:
  void TearDown() override {
    group.SetHostCallback(nullptr);
    HostTestDriver::ClearReceivedRequests();
    HostTestDriver::ForgetHostObjectValues();
    HostTestDriver::ClearGestaltAnswers();
    HostTestDriver::ResetExtension();
  }

  // Copies a recorded block into the record type the test expects. A wrong size is reported as a
  // failure, and the copy takes the smaller of the two sizes, so it does not read or write past an
  // end; fields without bytes stay zero.
  template <typename Record>
  static Record BlockOf(const HostTestDriver::ReceivedRequest& request) {
    Record record{};
    EXPECT_EQ(request.block.size(), sizeof record);
    std::memcpy(&record, request.block.data(), std::min(sizeof record, request.block.size()));
    return record;
  }

  RecordingGroup group;
};

}  // namespace

TEST_F(ProcessGroupInterface, StartsWithTheLibraryDefaults) {
  EXPECT_EQ(group.GetSampleRate(), 44100);
  EXPECT_EQ(group.GetTimeCodeFirst(), 5u);
  EXPECT_EQ(group.GetTimeCodeSecond(), 0u);
  EXPECT_EQ(group.GetGroupKind(), 1);
  SFicTimeCodeInfo info{11, 12};
  group.SetTimeCodeInfo(&info);
  EXPECT_EQ(group.GetTimeCodeFirst(), 11u);
  EXPECT_EQ(group.GetTimeCodeSecond(), 12u);

  group.SetInterfaceVersion(5);
  // The version is held outside the groups, so making this one also undoes the 5 that was set
  // through the other.
  RecordingGroup another;  // a new group sets the version back
  EXPECT_EQ(GetInterfaceVersion(), 99);
}

TEST_F(ProcessGroupInterface, SelectorsSupportedAreTheTableAndTheNegativeSix) {
  // The ends of the two ranges, 0 to 173 and -6 to -1. The next line takes the nearest values
  // outside them and the limits of int16_t, where -32768 has no positive counterpart.
  for (int16_t selector : {0, 173, -6, -1}) EXPECT_TRUE(group.IsSelectorSupported(selector)) << selector;
  for (int16_t selector : {174, -7, 32767, -32768}) EXPECT_FALSE(group.IsSelectorSupported(selector)) << selector;
}

TEST_F(ProcessGroupInterface, DefaultAnswersWriteWhatTheyPromise) {
  int32_t supported = 9;
  uint32_t value = 9;
  // The third argument is the room for values. With 1, the value 27 is written and counted; with
  // 0, the count is 0 and the value keeps its 9.
  group.GetCapability(21, &supported, 1, &value);
  EXPECT_EQ(supported, 1);
  EXPECT_EQ(value, 27u);
  value = 9;
  group.GetCapability(21, &supported, 0, &value);
  EXPECT_EQ(supported, 0);
  EXPECT_EQ(value, 9u);

  SFicPlugInStemFormats formats{{1, 2, 3}};
  // The refusal still fills the answer: the 1 and the 3 put in beforehand must have become -100.
  EXPECT_EQ(group.GetStemFormats(0, 0, &formats), -7110);
  EXPECT_EQ(formats.formats[0], -100);
  EXPECT_EQ(formats.formats[2], -100);

  uint8_t flag = 0;
  EXPECT_EQ(group.IsPortConnectable(0, 0, 1, &flag), 0);
  EXPECT_EQ(flag, 1);
  // The port query left a 1 in flag, so the 0 has to come from this call although it refuses.
  EXPECT_EQ(group.CompareChunk(0, 0, nullptr, &flag), -9007);
  EXPECT_EQ(flag, 0);
  int32_t continuous = 0;
  group.IsControlContinuous(0, 0, 1, &continuous);
  EXPECT_EQ(continuous, 1);
  EXPECT_EQ(group.GetControlRange(0, 0, 1, 0, 0, nullptr), -7304);
  EXPECT_EQ(group.SetLinkState(0, 0, 1, 1), -7102);
  EXPECT_EQ(group.ApplyPlugInSpec(nullptr, 0, 0), -7055);
  EXPECT_EQ(group.GetStemInfo(0, 0, 1, nullptr), -7000);
  EXPECT_EQ(group.GetDSPProperty(nullptr, 0, 0), -7000);
}

// Takes a request through its ways to fail in order: no callback, no block, then a host that
// refuses. The first two end with the library's own codes before the host sees anything, while the
// host's -20 is passed on unchanged.
TEST_F(ProcessGroupInterface, RequestsNeedTheHostCallback) {
  intptr_t first = 5, second = 6;
  EXPECT_EQ(group.RequestHostA(&first, &second, 1, 2, 3, 4), DAEErrorCode::kNoHostCallback);
  EXPECT_EQ(group.RequestHostB(1, 2), DAEErrorCode::kNoHostCallback);
  EXPECT_EQ(group.RequestHostG(1, nullptr), DAEErrorCode::kNoHostCallback);
  EXPECT_EQ(CallHostWithThreeValuesShort(1, 2, 3), DAEErrorCode::kNoHostCallback);
  EXPECT_TRUE(HostTestDriver::ReceivedRequests().empty());

  group.SetHostCallback(HostTestDriver::HostCallback());
  // Taken before the first request that gets as far as a block, so the comparison at the end also
  // covers the request that the host refused.
  const int blocks = HostTestDriver::LiveBlockCount();
  HostTestDriver::FailBlockAllocation(true);
  EXPECT_EQ(group.RequestHostB(1, 2), DAEErrorCode::kNoRequestBlock);
  EXPECT_TRUE(HostTestDriver::ReceivedRequests().empty());
  HostTestDriver::FailBlockAllocation(false);

  HostTestDriver::SetHostCallbackResult(-20);
  EXPECT_EQ(group.RequestHostD(1, 2), -20);
  HostTestDriver::SetHostCallbackResult(0);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);  // every block went back
}

TEST_F(ProcessGroupInterface, RequestBlocksCarryTheirValues) {
  group.SetHostCallback(HostTestDriver::HostCallback());
  // Only its address matters, once as the host context and once as the pointer in a request.
  int context;
  group.SetHostContext(&context);
  void* pointer = &context;
  group.RequestHostB(1, 2);
  group.RequestHostC(3, 4, 5, pointer);
  group.RequestHostE(6, 7, 8);
  group.RequestHostF(9, 10);
  group.RequestHostG(11, pointer);
  CallHostWithThreeValuesShort(12, 13, 14);

  // The requests stand in the order of the calls: B has code 11, C 12, E 19, F 20, G 15 and the
  // free function 13.
  const auto requests = HostTestDriver::ReceivedRequests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].code, 11);
  const auto b = BlockOf<HostRequestWithContext>(requests[0]);
  EXPECT_EQ(b.a, 1);
  EXPECT_EQ(b.hostContext, reinterpret_cast<uintptr_t>(&context));
  EXPECT_EQ(requests[1].code, 12);
  EXPECT_EQ(BlockOf<HostRequestWithPointer>(requests[1]).pointer, pointer);
  EXPECT_EQ(requests[2].code, 19);
  EXPECT_EQ(BlockOf<HostRequestFourValues>(requests[2]).values[2], 8);
  // RequestHostE gives three values to a record of four, so the last one has to be set to 0.
  EXPECT_EQ(BlockOf<HostRequestFourValues>(requests[2]).values[3], 0);
  EXPECT_EQ(requests[3].code, 20);
  EXPECT_EQ(requests[4].code, 15);
  EXPECT_EQ(BlockOf<HostRequestValueAndPointer>(requests[4]).value, 11);
  EXPECT_EQ(requests[5].code, 13);
  EXPECT_EQ(BlockOf<HostRequestThreeValues>(requests[5]).values[2], 14);
  for (const auto& request : requests) EXPECT_TRUE(request.componentWasNull);
  EXPECT_EQ(HostTestDriver::PreparedRequestBlockCount(), 1);  // request 15 only
}

// The object travels as its whole address and the host answers through the
// address of a pointer-sized word; a refusal is thrown with the host's code.
TEST_F(ProcessGroupInterface, TheHostsValueOfAnObjectComesThroughRequest15) {
  static int object;
  // Has bits in the upper half of a 64-bit word, so an answer cut to 32 bits would show. On a
  // 32-bit build the mask leaves 0x12345678.
  const intptr_t wide = static_cast<intptr_t>(0x7654321012345678LL & INTPTR_MAX);
  // Turns a thrown CDAEError into its code, so a refusal can be compared like a returned one; 0
  // means that nothing was thrown.
  auto codeOf = [](const void* queried) {
    try {
      QueryHostObjectValue(queried);
    } catch (const CDAEError& error) {
      return error.GetCode();
    }
    return 0;
  };
  EXPECT_EQ(codeOf(&object), DAEErrorCode::kNoHostCallback);

  group.SetHostCallback(HostTestDriver::HostCallback());
  HostTestDriver::SetHostObjectValue(&object, wide);
  EXPECT_EQ(QueryHostObjectValue(&object), wide);
  EXPECT_EQ(codeOf(&wide), -50);               // an object the host does not know
  HostTestDriver::SetHostCallbackResult(-20);  // other requests failing: this one still answers
  EXPECT_EQ(QueryHostObjectValue(&object), wide);
  HostTestDriver::SetHostCallbackResult(0);

  const auto requests = HostTestDriver::ReceivedRequests();
  // Four queries but three requests: the first query ended before the host, for want of a
  // callback.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].code, HostRequest::kValueAndPointer);
  EXPECT_EQ(BlockOf<HostRequestValueAndPointer>(requests[0]).value, reinterpret_cast<intptr_t>(&object));
  EXPECT_EQ(BlockOf<HostRequestValueAndPointer>(requests[1]).value, reinterpret_cast<intptr_t>(&wide));
  EXPECT_EQ(HostTestDriver::PreparedRequestBlockCount(), 3);
}

TEST_F(ProcessGroupInterface, TheAnswerRequestGrowsWhenTheHostTakesTheExtendedForm) {
  group.SetHostCallback(HostTestDriver::HostCallback());
  intptr_t first = 5, second = 6;
  // 0x10001 has a bit above the low 16, so the 1 expected in the extended block shows that the
  // upper half was dropped.
  group.RequestHostA(&first, &second, 0x10001, 2, 3, 4);
  // This answer selects the extended form: the same call now sends code 17 instead of 10, in a
  // block of the same size that also carries the values.
  HostTestDriver::SetGestaltAnswer(MakeOSType('f', 's', 'h', 'w'), 1);
  group.RequestHostA(&first, &second, 0x10001, 2, 3, 4);

  const auto requests = HostTestDriver::ReceivedRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(first, 0);  // cleared for the host's answer
  EXPECT_EQ(second, 0);
  EXPECT_EQ(requests[0].code, 10);
  EXPECT_EQ(BlockOf<HostRequestWithAnswer>(requests[0]).values[0], 0);
  EXPECT_EQ(requests[1].code, 17);
  const auto extended = BlockOf<HostRequestWithAnswer>(requests[1]);
  EXPECT_EQ(extended.first, &first);
  EXPECT_EQ(extended.second, &second);
  EXPECT_EQ(extended.values[0], 4);  // f, e, d, then the low 16 bits of c
  EXPECT_EQ(extended.values[1], 3);
  EXPECT_EQ(extended.values[2], 2);
  EXPECT_EQ(extended.values[3], 1);
  EXPECT_EQ(HostTestDriver::PreparedRequestBlockCount(), 2);
}

TEST_F(ProcessGroupInterface, YieldingLeavesEveryCallLevelAndEntersThemAgain) {
  group.EnterCall();
  group.EnterCall();
  // Drops the two enters just made, so the list holds what the yield itself does.
  group.calls.clear();
  const int waits = HostTestDriver::EventWaitCount();
  // The answer is the number of levels held by the caller. The yield enters one of its own, leaves
  // all three and enters two again: 2 + 1 - 3 + 2 = 2.
  EXPECT_EQ(group.YieldToHost(), 2);
  EXPECT_EQ(HostTestDriver::EventWaitCount(), waits + 1);
  EXPECT_EQ(group.calls, (std::vector<std::string>{"enter", "leave", "leave", "leave", "enter", "enter"}));
  EXPECT_EQ(group.levels, 2);
}

TEST_F(ProcessGroupInterface, DSPRequestsNeedTheLibraryGroup) {
  // The fixture's own group is alive here but does not count: the request looks for the library's
  // group, which NewPlugIn makes below.
  EXPECT_EQ(CallGroupDSPProperty(nullptr, 1, 2), DAEErrorCode::kNoGroupForDSPRequest);
  RecordingGroupFactory factory;
  ASSERT_EQ(NewPlugIn(), 0);
  // With a library group the code changes from a missing group to a request that is not supported.
  EXPECT_EQ(CallGroupDSPProperty(nullptr, 1, 2), DAEErrorCode::kNotSupported);
}
