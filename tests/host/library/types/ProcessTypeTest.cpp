#include "host/library/types/ProcessType.h"

#include "DigiExt.h"
#include "host/library/errors/DAEError.h"
#include "hostdriver/Extension.h"
#include "testdriver/Clock.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/host/library/support/TestTypes.h"

#include <gtest/gtest.h>

int RecordingProcess::liveCount = 0;

namespace {

const uint32_t kABCD = MakeOSType('A', 'B', 'C', 'D');

class ProcessType : public ::testing::Test {
 protected:
  ProcessType() : type(kABCD, 3, 2) {}
  void TearDown() override {
    type.DeleteAllProcesses();
    EXPECT_EQ(RecordingProcess::liveCount, 0);
    HostTestDriver::ResetExtension();
  }

  int32_t Create() {
    int32_t reference = 0;
    EXPECT_EQ(type.CreateInstance(&reference), 0);
    return reference;
  }

  TestType type;
};

TEST_F(ProcessType, ReferencesOfZeroAndBelowNameNoProcess) {
  type.Processes().Add(new RecordingProcess(0));
  type.Processes().Add(new RecordingProcess(-1));
  EXPECT_EQ(type.FindProcess(0), nullptr);
  EXPECT_EQ(type.FindProcess(-1), nullptr);
  const int32_t reference = Create();
  EXPECT_EQ(reference, 1);
  EXPECT_EQ(type.FindProcess(1), &type.Process(1));
}

TEST_F(ProcessType, InstanceOperationsReachTheProcessOrAnswerByKind) {
  const int32_t reference = Create();
  int16_t count = 0;
  EXPECT_EQ(type.GetNumControls(reference, &count), 0);
  EXPECT_EQ(count, 5);
  type.Process(reference).answer = -7300;
  EXPECT_EQ(type.GetNumControls(reference, &count), -7300);

  EXPECT_EQ(type.GetNumControls(9, &count), -7126);
  EXPECT_EQ(type.Idle(reference, nullptr), 0);  // the process's answer is ignored
  EXPECT_EQ(type.Idle(9, nullptr), -7126);
  EXPECT_EQ(type.GetNumControlPages(reference, 0, 0), 3);
  EXPECT_EQ(type.GetNumControlPages(9, 0, 0), 0);  // page operations answer 0 without a process
  intptr_t partner = 0;
  EXPECT_EQ(type.GetDSPPartner(reference, &partner), 0);
  EXPECT_EQ(partner, 11);
  EXPECT_EQ(type.GetDSPOwner(9, &partner), -7126);
}

TEST_F(ProcessType, BroadcastsReachEveryProcessAndAnswerTheFirstFailure) {
  const int32_t first = Create();
  const int32_t second = Create();
  const int32_t third = Create();
  type.Process(second).answer = -5;
  type.Process(third).answer = -6;
  EXPECT_EQ(type.SetSampleRate(48000), -5);
  EXPECT_EQ(type.GetSampleRate(), 48000);
  EXPECT_EQ(type.log,
            (std::vector<std::string>{"1 SetSampleRate 48000", "2 SetSampleRate 48000", "3 SetSampleRate 48000"}));
  EXPECT_EQ(first, 1);
}

// The host may delete a process inside a call of it (from a listener the
// call reaches): it leaves the type at once and is deleted once the call
// has returned, which answers as for a reference without a process; a
// broadcast reaches no process deleted during it. Outside every call the
// deletion is at once.
TEST_F(ProcessType, AProcessDeletedInsideACallOfItGoesOnceTheCallHasReturned) {
  const int32_t first = Create();
  const int32_t second = Create();
  int liveInside = 0;
  type.Process(first).during = [&] {
    EXPECT_EQ(type.DeleteInstance(first), 0);
    EXPECT_EQ(type.FindProcess(first), nullptr);
    liveInside = RecordingProcess::liveCount;
  };
  int16_t count = 0;
  EXPECT_EQ(type.GetNumControls(first, &count), -7126);
  EXPECT_EQ(liveInside, 2) << "it waited while its call ran";
  EXPECT_EQ(RecordingProcess::liveCount, 1);
  EXPECT_EQ(CProcessType::CountRetiredProcesses(), 0u);

  const int32_t third = Create();  // after the second in the list
  type.Process(second).during = [&] { EXPECT_EQ(type.DeleteInstance(third), 0); };
  type.log.clear();
  EXPECT_EQ(type.SetSampleRate(48000), 0);
  EXPECT_EQ(type.log, (std::vector<std::string>{"2 SetSampleRate 48000", "1 Uninitialize"}));
  EXPECT_EQ(RecordingProcess::liveCount, 1);
  EXPECT_EQ(CProcessType::CountRetiredProcesses(), 0u);

  EXPECT_EQ(type.DeleteInstance(second), 0);
  EXPECT_EQ(RecordingProcess::liveCount, 0) << "outside every call it went at once";
}

TEST_F(ProcessType, DeletingAnUnknownInstanceChangesNothing) {
  Create();
  EXPECT_EQ(type.DeleteInstance(7), -7126);
  EXPECT_EQ(type.GetNumProcesses(), 1);
  EXPECT_EQ(type.DeleteInstance(1), 0);
  EXPECT_EQ(type.GetNumProcesses(), 0);
  EXPECT_EQ(type.log.back(), "1 Uninitialize");
}

// A process whose component interface owns it: the type gives back two
// references instead of deleting it.
class ComponentProcess : public RecordingProcess, public IACFUnknown {
 public:
  ComponentProcess() : RecordingProcess(1) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  int32_t GetComponentInterface(IACFUnknown** component) override {
    *component = this;
    AddRef();
    return 0;
  }
  ULONG references = 1;
};

TEST_F(ProcessType, AProcessWithAComponentInterfaceIsReleasedNotDeleted) {
  ComponentProcess process;
  type.Processes().Add(&process);
  EXPECT_EQ(type.DeleteInstance(1), 0);
  EXPECT_EQ(process.references, 0u);
  EXPECT_EQ(type.GetNumProcesses(), 0);
}

TEST_F(ProcessType, TypeTextsAndValues) {
  uint8_t text[5];
  EXPECT_EQ(type.GetTypeIDText(text), 0);
  EXPECT_EQ(std::vector<uint8_t>(text, text + 5), (std::vector<uint8_t>{4, 'A', 'B', 'C', 'D'}));
  int32_t value = -1;
  EXPECT_EQ(type.GetTypeText(0, nullptr, &value), -9013);
  EXPECT_EQ(type.GetTypeValue(0, nullptr), -9013);
  EXPECT_EQ(type.GetTypeIdentifier(&value), 0);
  EXPECT_EQ(value, 3);
  char name[4];
  EXPECT_EQ(type.GetTypeName(sizeof name, name), 0);
  EXPECT_STREQ(name, "Unn");
  SFicPlugInStemFormats formats;
  EXPECT_EQ(type.GetStemFormats(0, &formats), 0);
  EXPECT_EQ(formats.formats[2], -100);
  EXPECT_EQ(type.GetInputCountOrThrow(), 2);
}

TEST_F(ProcessType, TheTableCacheReplacesTheLeastRecentlyUsedKind) {
  Win32TestDriver::UseVirtualClock(true);
  Create();  // loads the ten kinds
  EXPECT_EQ(type.loads, std::vector<uint32_t>(CProcessType::kTableKinds, CProcessType::kTableKinds + 10));
  Create();  // cached: nothing loaded again
  EXPECT_EQ(type.loads.size(), 10u);

  Win32TestDriver::AdvanceVirtualClock(1000);
  type.GetResourceTable(CProcessType::kTableKinds[0]);  // refreshed, not loaded
  EXPECT_EQ(type.loads.size(), 10u);
  const uint32_t eleventh = MakeOSType('X', 'x', 'T', 'L');
  Win32TestDriver::AdvanceVirtualClock(1000);
  type.GetResourceTable(eleventh);
  ASSERT_EQ(type.loads.size(), 11u);
  // The second kind was the oldest of the equally old: asking for it loads it again.
  type.GetResourceTable(CProcessType::kTableKinds[1]);
  ASSERT_EQ(type.loads.size(), 12u);
  EXPECT_EQ(type.loads.back(), CProcessType::kTableKinds[1]);
  type.GetResourceTable(CProcessType::kTableKinds[0]);
  EXPECT_EQ(type.loads.size(), 12u);
  Win32TestDriver::UseVirtualClock(false);
}

TEST_F(ProcessType, ATableIsTheResourceNamedExactlyAfterTheType) {
  const uint32_t pages = CProcessType::kTableKinds[0];
  ScratchPlugInResources resources(
      {{pages, 1, "abcd", {9, 9}}, {pages, 2, "ABCD", {1, 2, 3}}, {CProcessType::kTableKinds[1], 3, "abcd", {4}}});
  type.countLoadsOnly = false;
  const uint8_t* table = type.GetResourceTable(pages);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(table, table + 5), (std::vector<uint8_t>{1, 2, 3, 0, 0}));
  EXPECT_EQ(type.GetResourceTable(CProcessType::kTableKinds[1]), nullptr);  // only a name in other case
  EXPECT_EQ(type.GetResourceTable(CProcessType::kTableKinds[2]), nullptr);  // none of the kind
  EXPECT_EQ(HostTestDriver::LiveResourceHandleCount(), 0);
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);  // the previous file is current again
}

}  // namespace
