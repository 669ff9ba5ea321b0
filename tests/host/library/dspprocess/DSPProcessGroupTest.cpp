#include <gtest/gtest.h>

#include <cstring>

#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/dspprocess/DSPProcessGroup.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSP.h"

namespace {

const uint32_t kType = MakeOSType('T', 'w', 'D', 'S');

class LoadedProcess : public CDSPProcess {
 public:
  int16_t GetDSPLoad() override { return load; }
  // No view: these tests give no resource file.
  int32_t Initialize() override { return 0; }
  int32_t GetNumInputs(int16_t* count) override {
    *count = 1;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 1;
    return 0;
  }
  int16_t load = 100;
};

class LoadedType : public CDSPProcessType {
 public:
  LoadedType() : CDSPProcessType(nullptr) {}
  int32_t GetTypeID(uint32_t* id) override {
    *id = kType;
    return 0;
  }
  CDSPProcess* NewProcess() override { return new LoadedProcess; }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = 1;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = 1;
    return 0;
  }
};

class TestDSPGroup : public CDSPProcessGroup {
 public:
  int32_t CreateProcessTypes() override {
    AddProcessType(new LoadedType);
    return 0;
  }
  int32_t GetGroupNameOfLength(char* text, int32_t) override {
    std::memcpy(text, "\x03Grp", 4);
    return 0;
  }
  int32_t GetTypeIdentifiers(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }

  LoadedProcess* Create() {
    // Straight through the type: the group's own creation needs the plug-in's
    // resource file, which these tests do not give.
    int32_t instance = 0;
    EXPECT_EQ(FindProcessType(kType).CreateInstance(&instance), 0);
    return dynamic_cast<LoadedProcess*>(FindProcessType(kType).FindProcess(instance));
  }
};

DSIDSPRecord* Record(intptr_t n) { return reinterpret_cast<DSIDSPRecord*>(n); }

class DSPProcessGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
    HostLibraryTesting::ForgetDSPManagerInterface();
    group = new TestDSPGroup;
    ASSERT_EQ(group->Initialize(), 0);
  }
  void TearDown() override {
    delete group;
    HostTestDriver::ResetDSPManager();
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }
  TestDSPGroup* group = nullptr;
};

TEST_F(DSPProcessGroupTest, UsePercentSumsTheLoadsOnOneDSPUpToAHundred) {
  struct Case {
    std::vector<int16_t> loads;
    int32_t percent;
  };
  const Case cases[] = {{{60, 70}, 100}, {{100}, 100}, {{30, 12}, 42}, {{}, 0}};
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CProcessDSP>> dsps;
    for (int16_t load : c.loads) {
      LoadedProcess* process = group->Create();
      process->load = load;
      dsps.emplace_back(new CProcessDSP);
      dsps.back()->Attach(Record(7));
      process->Connect(dsps.back().get());
    }
    LoadedProcess* elsewhere = group->Create();
    CProcessDSP other;
    other.Attach(Record(8));
    elsewhere->Connect(&other);
    EXPECT_EQ(group->GetDSPProperty(Record(7), 4, 0), c.percent);
    EXPECT_EQ(group->GetDSPProperty(Record(7), 2, 0), -1);
    for (CProcess* process : std::vector<CProcess*>(group->FindProcessType(kType).Processes().begin(),
                                                    group->FindProcessType(kType).Processes().end())) {
      dynamic_cast<CDSPProcess*>(process)->Disconnect();
      ASSERT_EQ(group->DeleteInstance(kType, process->GetInstanceIndex()), 0);
    }
  }
}

TEST_F(DSPProcessGroupTest, DSPObjectsNoOneUsesGoWithTheLastInstance) {
  CProcessDSP* dsp = GetNewCProcessDSP(Record(3));
  dsp->Attach(Record(3));
  group->GetProcessDSPList()->Add(dsp);
  LoadedProcess* first = group->Create();
  LoadedProcess* second = group->Create();
  first->Connect(dsp);
  second->Connect(dsp);
  EXPECT_TRUE(group->IsClientValueInUse(0));
  ASSERT_EQ(group->DeleteInstance(kType, first->GetInstanceIndex()), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 1u);
  ASSERT_EQ(group->DeleteInstance(kType, second->GetInstanceIndex()), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 0u);
}

TEST_F(DSPProcessGroupTest, TheGroupAnswersItsInterfaceAndAsksTheManagerForDSPs) {
  void* found = nullptr;
  ASSERT_EQ(group->NonDelegatingQueryInterface(IID_IProcessGroup, &found), S_OK);
  EXPECT_EQ(found, static_cast<IProcessGroup*>(group));
  static_cast<IProcessGroup*>(found)->Release();
  int token = 0;
  HostTestDriver::SetAcquiredDSP(&token);
  void* dsp = nullptr;
  EXPECT_EQ(group->AcquireManagedDSP(&dsp), 0);
  EXPECT_EQ(dsp, &token);
  EXPECT_EQ(group->ReleaseManagedDSP(dsp), 0);
  const auto calls = HostTestDriver::DSPManagerCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].object, static_cast<IUnknown*>(static_cast<IProcessGroup*>(group)));
  EXPECT_EQ(calls[1].object, &token);
}

TEST_F(DSPProcessGroupTest, SharedDSPsComeFromTheManagerAndGoBackToIt) {
  auto& type = dynamic_cast<CDSPProcessType&>(group->FindProcessType(kType));
  // No DSP given for a success: nothing is kept.
  void* dsp = &dsp;
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), -7077);
  EXPECT_EQ(dsp, nullptr);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  int token = 0;
  HostTestDriver::SetAcquiredDSP(&token);
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  EXPECT_EQ(dsp, &token);
  ASSERT_EQ(group->GetSharedDSPList()->Size(), 1u);
  EXPECT_TRUE(type.HasRoomOnDSP(&token));
  EXPECT_FALSE(type.HasCyclesOnSharedDSP(nullptr));  // no card: no cycles
  EXPECT_EQ(type.ReleaseSharedDSP(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  // A DSP a process still uses stays.
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  LoadedProcess* user = group->Create();
  user->SetClientValue(reinterpret_cast<intptr_t>(&token));
  EXPECT_EQ(type.ReleaseSharedDSPIfUnused(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 1u);
  user->ClearClientValue();
  EXPECT_EQ(type.ReleaseSharedDSPIfUnused(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  HostTestDriver::SetDSPManagerResult("release", -7078);
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  EXPECT_EQ(type.ReleaseSharedDSP(&token), -7078);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 1u);
}

}  // namespace
