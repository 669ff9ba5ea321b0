#include "host/library/group/ProcessGroup.h"

#include "DigiExt.h"
#include "host/library/dispatch/RoutineDescriptor.h"
#include "host/library/utilities/HostQueries.h"
#include "host/tdm/DSIAccess.h"
#include "hostdriver/Cards.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/CallSelector.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/host/library/support/TestTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

const uint32_t kRTAS = MakeOSType('R', 'T', 'A', 'S');
const uint32_t kAudioSuite = MakeOSType('A', 'S', 'u', 'i');
const uint32_t kMono = MakeOSType('M', 'o', 'n', 'o');

// An RTAS type (kind 3, stereo), an AudioSuite type (kind 1) and a mono type
// of kind 3; the group's name is set by the test.
class TestGroup : public CProcessGroup {
 public:
  static std::string name;

  int32_t CreateProcessTypes() override {
    AddProcessType(new TestType(kAudioSuite, 1, 2));
    AddProcessType(new TestType(kRTAS, 3, 2));
    AddProcessType(new TestType(kMono, 3, 1));
    return 0;
  }
  int32_t GetGroupNameOfLength(char* text, int32_t length) override {
    if (length < 1) return -1;
    const size_t size = std::min(name.size(), static_cast<size_t>(length));
    text[0] = static_cast<char>(size);
    std::memcpy(text + 1, name.data(), size);
    return 0;
  }
  int32_t GetTypeIdentifiers(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }

  TestType& Type(uint32_t id) { return static_cast<TestType&>(FindProcessType(id)); }
};
std::string TestGroup::name = "Tracewell";

CProcessGroupInterface* MakeTestGroup() { return new TestGroup; }

class ProcessGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetEngineServices();
    ForgetHostPisiService();
    TestGroup::name = "Tracewell";
    previous_ = SetProcessGroupFactory(&MakeTestGroup);
  }
  void TearDown() override {
    DestroyProcessGroup();
    SetProcessGroupFactory(previous_);
    EXPECT_EQ(RecordingProcess::liveCount, 0);
    EXPECT_EQ(HostTestDriver::LiveSharedDataObjectCount(), 0);
    HostTestDriver::ResetEngineServices();
    HostTestDriver::ResetExtension();
    ForgetHostPisiService();
    ResetDSIAccessLayer();
  }

  TestGroup& Group() { return *static_cast<TestGroup*>(GetLibraryGroup()); }

 private:
  ProcessGroupFactory previous_ = nullptr;
};

TEST_F(ProcessGroup, TypesAreListedOnceTheHostEnablesTheirKind) {
  ASSERT_EQ(NewPlugIn(), 0);
  int16_t count = -1;
  EXPECT_EQ(CallSelector(22, &count), 0);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(CallSelector(91, int32_t{3}), 0);
  EXPECT_EQ(CallSelector(22, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Group().Type(kRTAS).GetIndex(), 1);
  EXPECT_EQ(Group().Type(kMono).GetIndex(), 2);
  EXPECT_EQ(Group().Type(kAudioSuite).GetIndex(), 3);
  EXPECT_EQ(&Group().FindProcessTypeByIndex(2), &Group().Type(kMono));

  EXPECT_EQ(CallSelector(91, int32_t{7}), 0);  // no such kind: nothing changes
  EXPECT_EQ(Group().Type(kAudioSuite).GetIndex(), 3);
  EXPECT_EQ(CallSelector(91, int32_t{1}), 0);
  EXPECT_EQ(CallSelector(22, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Group().Type(kRTAS).GetIndex(), 1);  // listed types keep their order
  EXPECT_EQ(Group().Type(kAudioSuite).GetIndex(), 3);
}

TEST_F(ProcessGroup, UnknownTypesAndInstancesAreRefused) {
  ScratchPlugInResources resources({});
  const uint32_t unknown = MakeOSType('Z', 'Z', 'Z', 'Z');
  int32_t reference = 0;
  EXPECT_EQ(CallSelector(19, unknown, &reference), -7125);
  int32_t value = 0;
  EXPECT_EQ(Group().QueryTypeProperty(unknown, 21, &value), -7125);
  int16_t controls = 0;
  EXPECT_EQ(Group().GetNumControls(kRTAS, 1, &controls), -7126);
  EXPECT_EQ(Group().GetInstanceCount(), 0);

  // The group's own name for '????', never a type's.
  char name[32] = {0};
  EXPECT_EQ(CallSelector(5, uint32_t{0x3F3F3F3F}, int32_t{31}, name), 0);
  EXPECT_EQ(std::string(name + 1, static_cast<size_t>(name[0])), "Tracewell");
  EXPECT_EQ(CallSelector(5, kRTAS, int32_t{31}, name), 0);
  EXPECT_STREQ(name, "Unnamed");

  // The request value with an unknown process leaves both outputs alone.
  int32_t first = 5, second = 0x47892354;
  EXPECT_EQ(Group().GetInstanceValuePair(&first, &second, kRTAS, 9, 0), 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 0x47892354);
}

TEST_F(ProcessGroup, InstancesKeepTheResourceFileAndSharedDataOpen) {
  ScratchPlugInResources resources({});
  const int libraryOpens = HostTestDriver::OpenCountOf(resources.Path());
  ASSERT_NE(GetLibraryGroup(), nullptr);
  int32_t first = 0, second = 0;
  ASSERT_EQ(CallSelector(19, kRTAS, &first), 0);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), libraryOpens + 1);
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);  // open, not current
  EXPECT_NE(GetSharedDataServer(), nullptr);
  EXPECT_NE(GetSharedDataTaskObject(), nullptr);
  ASSERT_EQ(CallSelector(19, kMono, &second), 0);
  EXPECT_EQ(GetInstancesCreated(), 2);

  EXPECT_EQ(CallSelector(20, kRTAS, int32_t{42}), -7126);  // unknown: nothing changes
  EXPECT_EQ(Group().GetInstanceCount(), 2);
  EXPECT_EQ(CallSelector(20, kRTAS, first), 0);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), libraryOpens + 1);
  EXPECT_NE(GetSharedDataServer(), nullptr);
  EXPECT_EQ(CallSelector(20, kMono, second), 0);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), libraryOpens);
  EXPECT_EQ(GetSharedDataServer(), nullptr);
  EXPECT_EQ(HostTestDriver::LiveSharedDataObjectCount(), 0);
}

TEST_F(ProcessGroup, AFailedFirstCreationLeavesNothingOpen) {
  ScratchPlugInResources resources({});
  const int libraryOpens = HostTestDriver::OpenCountOf(resources.Path());
  int32_t reference = 0;
  Group().Type(kRTAS).createAnswer = -7300;
  EXPECT_EQ(CallSelector(19, kRTAS, &reference), -7300);
  EXPECT_EQ(CallSelector(19, MakeOSType('N', 'o', 'n', 'e'), &reference), -7125);
  HostTestDriver::SetResourceOpenResult(-43);
  Group().Type(kRTAS).createAnswer = 0;
  EXPECT_EQ(CallSelector(19, kRTAS, &reference), -7400);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), libraryOpens);
    EXPECT_EQ(HostTestDriver::LiveSharedDataObjectCount(), 0);
  }
  EXPECT_EQ(Group().GetInstanceCount(), 0);
  EXPECT_EQ(GetInstancesCreated(), 0);
}

TEST_F(ProcessGroup, WithoutTheSharedDataServiceNoObjectsAreMade) {
  HostTestDriver::OfferSharedDataService(false);
  ScratchPlugInResources resources({});
  int32_t reference = 0;
  ASSERT_EQ(CallSelector(19, kRTAS, &reference), 0);
  EXPECT_EQ(GetSharedDataServer(), nullptr);
  EXPECT_EQ(CallSelector(20, kRTAS, reference), 0);
}

TEST_F(ProcessGroup, KeyedTextFallsBackToStereoModeForStereoTypes) {
  ASSERT_EQ(NewPlugIn(), 0);
  int32_t stereo = 0, mono = 0;
  ASSERT_EQ(Group().Type(kRTAS).CreateInstance(&stereo), 0);
  ASSERT_EQ(Group().Type(kMono).CreateInstance(&mono), 0);
  uint8_t text[32];
  EXPECT_EQ(CallSelector(108, kRTAS, stereo, int32_t{2}, text), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text) + 1, text[0]), "stereo mode");
  EXPECT_EQ(CallSelector(108, kRTAS, stereo, int32_t{3}, text), -7000);
  EXPECT_EQ(CallSelector(108, kMono, mono, int32_t{2}, text), -7000);
  Group().Type(kMono).Process(mono).keyedText = "own";
  EXPECT_EQ(CallSelector(108, kMono, mono, int32_t{2}, text), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text) + 1, text[0]), "own");
}

TEST_F(ProcessGroup, TheGroupLockIsNamedAfterTheGroup) {
  struct {
    int32_t version;
    const char* groupName;
    const char* lockName;
  } const cases[] = {{2, "Tracewell", "CProcessGroup<Tracewell>"}, {2, "", "CProcessGroup<<unknown>>"}, {1, "x", ""}};
  for (const auto& c : cases) {
    HostTestDriver::ResetEngineServices();
    HostTestDriver::OfferPlugInInfoService(c.version);
    TestGroup::name = c.groupName;
    ASSERT_EQ(NewPlugIn(), 0);
    EXPECT_NE(Group().GetGroupLock(), nullptr);
    EXPECT_EQ(HostTestDriver::RequestedLockNames(), std::vector<std::string>{c.lockName});
    DestroyProcessGroup();
    EXPECT_EQ(HostTestDriver::LiveLockCount(), 0);
  }
}

TEST_F(ProcessGroup, WithoutLocksTheGroupWorksUnlocked) {
  TestGroup group;
  HostTestDriver::OfferPlugInInfoService(0);
  ForgetHostPisiService();
  group.Initialize();
  EXPECT_EQ(group.CreateGroupLock(), -7075);
  EXPECT_EQ(group.EnterCall(), 1);
  EXPECT_EQ(group.IsInCall(), 0);
  EXPECT_EQ(group.LeaveCall(), 0);
  HostTestDriver::OfferPlugInInfoService(-1);
  ForgetHostPisiService();
  EXPECT_EQ(group.CreateGroupLock(), -7060);
  HostTestDriver::OfferPlugInInfoService(2);
  HostTestDriver::RefuseLocks(true);
  EXPECT_EQ(group.CreateGroupLock(), -7075);
  EXPECT_EQ(HostTestDriver::LiveLockCount(), 0);
}

TEST_F(ProcessGroup, HostCallsHoldTheGroupLock) {
  ASSERT_EQ(NewPlugIn(), 0);
  const int before = HostTestDriver::LockAcquisitionCount();
  int16_t count = 0;
  EXPECT_EQ(CallSelector(22, &count), 0);
  EXPECT_EQ(HostTestDriver::LockAcquisitionCount(), before + 1);
  EXPECT_EQ(Group().GetCallDepth(), 0);

  // While this thread is in a call another one cannot enter.
  EXPECT_EQ(Group().EnterCall(), 1);
  int32_t elsewhere = -1;
  std::thread([&] { elsewhere = Group().IsInCall(); }).join();
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(Group().IsInCall(), 1);  // the holder may enter again
  EXPECT_EQ(Group().LeaveCall(), 1);
  EXPECT_EQ(Group().LeaveCall(), 0);
}

TEST_F(ProcessGroup, StartUpBindsTheCardInterface) {
  ASSERT_EQ(NewPlugIn(), 0);
  EXPECT_TRUE(IsDSIAccessorMode());  // no card of type 18
  EXPECT_NE(GetBoundDSIFunction("_DsiSetShellHostCodeHandler@8"), nullptr);
}

TEST_F(ProcessGroup, BroadcastsReachEveryTypeAndAnswerTheFirstFailure) {
  ASSERT_EQ(NewPlugIn(), 0);
  int32_t a = 0, b = 0;
  ASSERT_EQ(Group().Type(kAudioSuite).CreateInstance(&a), 0);
  ASSERT_EQ(Group().Type(kMono).CreateInstance(&b), 0);
  Group().Type(kAudioSuite).Process(a).answer = -3;
  Group().Type(kMono).Process(b).answer = -4;
  EXPECT_EQ(Group().SetSampleRate(96000), -3);
  EXPECT_EQ(Group().GetSampleRate(), 96000);
  EXPECT_EQ(Group().Type(kMono).GetSampleRate(), 96000);
  EXPECT_EQ(Group().Type(kMono).log.back(), "1 SetSampleRate 96000");
}

}  // namespace
