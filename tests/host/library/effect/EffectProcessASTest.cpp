/*
 * Drives an AudioSuite process through creation, port handling and rendering against a simulated
 * host driver. OfflineProcess stands in for a real effect and is handed out by both an offline and
 * a real-time type, so an instance comes from a type and is then met again as the worker published
 * to the host. In a render, the engine's channel pointers pass through connection records to
 * ProcessBlock, whose answer decides whether the outputs stand or go to the fallback buffer. The
 * host callback, object service and DSP manager are shared by the tests, so the fixture resets
 * them around each one.
 */
#include "host/library/effect/EffectProcessAS.h"
#include "host/library/effect/EffectTypeAS.h"
#include "host/library/effect/EffectTypeRTAS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/group/ProcessGroup.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/stems/StemList.h"
#include "host/views/tree/PlugInView.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"
#include "tests/host/library/support/CallSelector.h"
#include "tests/host/library/support/TestGroups.h"

namespace {

const uint32_t kTypeID = MakeOSType('T', 'w', 'A', 'S');
const uint32_t kProduct = MakeOSType('T', 'r', 'c', '2');

// Two channels in and out with a bypass control; its block answers as told
// and the bypassed amount is 5 (bypassed) or 9.
class OfflineProcess : public CEffectProcessAS {
 public:
  void CreateControls() override {
    AddControl(new CPluginControl_OnOff(MakeOSType('b', 'y', 'p', 'a'), "Bypass\nByp", 0, true, nullptr, nullptr));
    // Control indices count from 1, so this names the control just added; the tests switch bypass
    // through SetControlValue(1, ...).
    SetBypassControlIndex(1);
  }
  CPlugInView* CreateView() override { return new CPlugInView; }
  // The comma expression stores 2 through the pointer and then returns 0 for success, so count
  // must not be null.
  int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
  int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
  int32_t ProcessBlock(bool bypassed) override {
    ++blocks;
    lastBypassed = bypassed;
    return answer;
  }
  int32_t GetBypassedValueE(bool bypassed) override { return bypassed ? 5 : 9; }
  int blocks = 0;
  bool lastBypassed = false;
  // 0 lets a block succeed and -1 makes the render fail; GetInstanceValueF adds the number to the
  // caller's value.
  int32_t answer = 0;
};

// Two channels in and out with a side-chain input (port 3), as the fixture's
// types are set up.
void DefineOfflineType(CEffectType& type) {
  // The two inputs counted here leave out the side-chain. A published worker therefore reports 3
  // inputs, and its channel array holds the inputs at 0 to 2 and the outputs at 3 and 4.
  type.DefineChannelCounts(2, 2);
  type.AddSelector(5);
  // A new object for each instance. The type disposes of it in DeleteInstance or
  // DeleteAllProcesses, so a pointer from Create must not be used after either.
  type.SetProcessFactory([]() -> CDSPProcess* { return new OfflineProcess; });
}

// The library's group as the host meets it: one AudioSuite type.
class OfflineGroup : public CProcessGroup {
 public:
  int32_t CreateProcessTypes() override {
    auto* type = new CEffectTypeAS(kTypeID, kProduct, 0);
    DefineOfflineType(*type);
    AddProcessType(type);
    return 0;
  }
  int32_t GetGroupNameOfLength(char* name, int32_t) override { return name[0] = 0, 0; }
  int32_t GetTypeIdentifiers(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};

// One 32-sample block of silence through the three inputs and two outputs.
bool RenderSilence(HostTestDriver::RTASRenderer& renderer) {
  // The inputs share one array and the outputs another. That is enough because the tests look at
  // the render's result and at buffer pointers, not at samples.
  float in[32] = {}, out[32] = {};
  const float* ins[] = {in, in, in};
  float* outs[] = {out, out};
  return renderer.Render(ins, 3, outs, 2, 32);
}

class EffectProcessASTest : public ::testing::Test {
 protected:
  void SetUp() override {
    group.SetHostCallback(HostTestDriver::HostCallback());
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
    HostTestDriver::ResetDSPManager();
    // The casts give the braced list a single element type; from two different pointer types the
    // loop could not deduce one.
    for (CEffectType* type : {static_cast<CEffectType*>(&audioSuite), static_cast<CEffectType*>(&realTime)}) {
      DefineOfflineType(*type);
      type->SetGroup(&group);
      type->SetIndex(0);
    }
  }
  // Instances go first, while the host callback is still set, because deleting one takes its
  // adaptor back from the host.
  void TearDown() override {
    audioSuite.DeleteAllProcesses();
    realTime.DeleteAllProcesses();
    group.SetHostCallback(nullptr);
    HostTestDriver::ResetObjectService();
    HostTestDriver::ResetDSPManager();
  }

  // Gives null if the type made some other kind of process. EXPECT is used because a fatal ASSERT
  // cannot stand in a function that returns a value.
  OfflineProcess* Create(CEffectType& type) {
    int32_t instance = 0;
    EXPECT_EQ(type.CreateInstance(&instance), 0);
    return dynamic_cast<OfflineProcess*>(type.FindProcess(instance));
  }

  // Declared before the types, and so destroyed after them, because both hold its address from
  // SetUp.
  RecordingGroup group;
  CEffectTypeAS audioSuite{kTypeID, kProduct, 0};
  CEffectTypeRTAS realTime{kTypeID, kProduct, 0};
};

TEST_F(EffectProcessASTest, TheBypassControlChoosesWhatTheHooksAreAsked) {
  OfflineProcess* process = Create(audioSuite);
  ASSERT_NE(process, nullptr);
  struct Case {
    int32_t control;
    int32_t addedE;
  };
  // Only a value above zero means bypassed: 0x7FFFFFFF and 1 turn 100 into 105, while 0 and the
  // lowest 32-bit number turn it into 109.
  for (const Case& c : {Case{0x7FFFFFFF, 5}, Case{static_cast<int32_t>(0x80000000u), 9}, Case{1, 5}, Case{0, 9}}) {
    EXPECT_EQ(process->SetControlValue(1, c.control), 0);
    int32_t value = 100;
    EXPECT_EQ(process->GetInstanceValueE(&value), 0);
    EXPECT_EQ(value, 100 + c.addedE) << c.control;
  }
  // The loop ended with the control at 0, so the block is told it is not bypassed, and the
  // incoming 1 plus the answer 7 makes 8.
  process->answer = 7;
  int32_t value = 1;
  EXPECT_EQ(process->GetInstanceValueF(&value), 0);  // the block's answer goes into the value
  EXPECT_EQ(value, 8);
  EXPECT_FALSE(process->lastBypassed);
}

TEST_F(EffectProcessASTest, PortsFollowTheSlotRulesOutsideStemsAndTellTheSideChain) {
  OfflineProcess* process = Create(audioSuite);
  process->AddStem(new CAOSInfo(1, 40, "Stem", -1));
  uint8_t flag = 9;
  // Port 49 lies past the 48 slots, yet this query succeeds and answers 0. The starting 9 proves
  // that the flag is written.
  EXPECT_EQ(process->IsPortConnectable(49, &flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(process->IsPortConnectable(40, &flag), 0);  // a stem port
  EXPECT_EQ(flag, 1);
  // Links and connections are held apart, each with its own code for an occupied slot: -7100 and
  // -7101. The 5 stays when 6 is refused; the null word then empties port 1, which is why
  // UnlinkPort finds nothing and answers -7107.
  EXPECT_EQ(process->LinkPort(1, 5), 0);
  EXPECT_EQ(process->LinkPort(1, 6), -7100);
  EXPECT_EQ(process->LinkPort(1, 0), 0);  // a null word clears
  EXPECT_EQ(process->ConnectPort(2, 5), 0);
  EXPECT_EQ(process->ConnectPort(2, 6), -7101);
  EXPECT_EQ(process->UnlinkPort(1), -7107);
  // These are the nearest ports on either side of the valid range 1 to 48.
  for (int32_t port : {0, 49}) {
    EXPECT_EQ(process->LinkPort(port, 1), -7106) << port;
    EXPECT_EQ(process->DisconnectPort(port), -7106) << port;
    EXPECT_EQ(process->IsPortConnected(port, &flag), -7106) << port;
  }
  // Port 3 counts as the side-chain only while it is linked. The answer is then the zero-based
  // channel 2, and otherwise -42.
  EXPECT_EQ(process->GetSideChainChannel(), -42);
  EXPECT_EQ(process->LinkPort(3, 5), 0);
  EXPECT_EQ(process->GetSideChainChannel(), 2);
  EXPECT_EQ(process->UnlinkPort(3), 0);
  EXPECT_EQ(process->GetSideChainChannel(), -42);
  // Ports count from 1 but these getters from 0, so 48 is one past the end and -1 one before the
  // start; both give null.
  EXPECT_EQ(process->GetInputConnection(48), nullptr);
  EXPECT_EQ(process->GetOutputConnection(-1), nullptr);
}

TEST_F(EffectProcessASTest, StreamFormatShortValueAndTheProcessText) {
  OfflineProcess* process = Create(audioSuite);
  char format[16] = {};
  EXPECT_EQ(process->GetStreamFormat(0, 0, format), 0);
  EXPECT_EQ(process->SetStreamFormat(0, 0, format), 0);
  // The zeroed buffer was accepted just before, so this one byte is what brings the refusal.
  format[4] = 3;
  EXPECT_EQ(process->SetStreamFormat(0, 0, format), -7104);
  int16_t value = 5;
  EXPECT_EQ(process->GetInstanceShortC(&value), 0);
  EXPECT_EQ(value, 0);
  // Key 5: the counted text becomes a C text for the process and comes back.
  uint8_t text[256] = {3, 'A', 'u', 'd'};
  // Despite the -7000 answer, the buffer must come back in counted form: the length 3 first, then
  // the letters.
  EXPECT_EQ(process->GetKeyedText(5, text), -7000);
  EXPECT_EQ(text[0], 3);
  EXPECT_EQ(std::memcmp(text + 1, "Aud", 3), 0);
}

TEST_F(EffectProcessASTest, AnAudioSuiteInstanceIsRenderedThroughItsAdaptor) {
  for (CEffectType* type : {static_cast<CEffectType*>(&audioSuite), static_cast<CEffectType*>(&realTime)}) {
    // Clears what the previous round published, so that the worker found below belongs to this
    // round's instance.
    HostTestDriver::ResetObjectService();
    OfflineProcess* process = Create(*type);
    ASSERT_NE(process, nullptr);
    ASSERT_NE(process->GetAdaptor(), nullptr);
    HostTestDriver::PublishedWorker worker;
    ASSERT_TRUE(HostTestDriver::FindPublishedWorker(worker));
    EXPECT_EQ(worker.entry, &CAdaptorPlugIn::StandardRenderEntry);
    EXPECT_EQ(worker.inputs, 3);  // two and the side-chain

    // The host links and connects every port with its connection records.
    SFicConnectionRecord records[5] = {};
    const SRTASPublishedValues published = ReadRTASPublishedValues(worker.customData);
    EXPECT_EQ(published.process, static_cast<CProcess*>(process));
    // The published values hold pointers to the process's own slots, so these assignments link and
    // connect the ports without a call to LinkPort or ConnectPort.
    for (int i = 0; i < 3; ++i) published.inputs[i] = &records[i];
    for (int j = 0; j < 2; ++j) published.outputs[j] = &records[3 + j];

    HostTestDriver::RTASRenderer renderer(worker, 32);
    EXPECT_TRUE(RenderSilence(renderer));
    EXPECT_EQ(process->blocks, 1);
    EXPECT_EQ(records[2].buffer, renderer.Record().channels[2]);  // the side-chain's
    records[0].timing[0] = 3;
    records[0].timing[1] = 4;
    // Record 4 is the second output, so its timing shows that the copy goes beyond the first one.
    EXPECT_EQ(process->NotifyInstanceB(), 0);  // the first input's timing to every output
    EXPECT_EQ(records[4].timing[1], 4);
    // A negative answer makes the render report failure and points both output channels, 3 and 4,
    // at the context's fallback buffer.
    process->answer = -1;  // a failed block
    EXPECT_FALSE(RenderSilence(renderer));
    EXPECT_EQ(renderer.Record().channels[3], renderer.Context().fallbackBuffer);
    EXPECT_EQ(renderer.Record().channels[4], renderer.Context().fallbackBuffer);

    // Deleting the instance takes the adaptor back from the host.
    EXPECT_GT(HostTestDriver::LiveObjectCount(), 0);
    // The process pointer dangles from here on; its index is read before the deletion starts.
    ASSERT_EQ(type->DeleteInstance(process->GetInstanceIndex()), 0);
    EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
  }
}

TEST_F(EffectProcessASTest, TheHostLinksAndConnectsItsRecordsByAddressThroughTheRoutines) {
  // Its destructor destroys the group before putting the earlier factory back, and it runs even
  // when an ASSERT leaves the test early.
  struct LibraryGroup {
    ProcessGroupFactory previous = SetProcessGroupFactory([]() -> CProcessGroupInterface* { return new OfflineGroup; });
    ~LibraryGroup() {
      DestroyProcessGroup();
      SetProcessGroupFactory(previous);
    }
  } library;
  ASSERT_EQ(NewPlugIn(), 0);
  ASSERT_EQ(CallSelector(14, HostTestDriver::HostCallback()), 0);
  CProcessType& type = static_cast<CProcessGroup*>(GetLibraryGroup())->FindProcessType(kTypeID);
  int32_t instance = 0;
  ASSERT_EQ(type.CreateInstance(&instance), 0);
  auto* process = dynamic_cast<OfflineProcess*>(type.FindProcess(instance));
  ASSERT_NE(process, nullptr);
  HostTestDriver::PublishedWorker worker;
  ASSERT_TRUE(HostTestDriver::FindPublishedWorker(worker));

  // The host's records, on a 64-bit build where a 32-bit word cannot reach.
  SFicConnectionRecord records[5] = {};
  // Makes sure the addresses really need more than 32 bits; otherwise a routine that cut them
  // short could still pass.
  if (sizeof(intptr_t) > sizeof(int32_t)) {
    ASSERT_GT(reinterpret_cast<uintptr_t>(&records[0]), uintptr_t{UINT32_MAX});
  }
  const auto address = [&](int i) { return reinterpret_cast<intptr_t>(&records[i]); };
  // Selector 30 links input ports 1 to 3 to records 0 to 2. The extra parentheses keep the commas
  // of the template arguments from splitting the macro's arguments.
  for (int32_t port = 1; port <= 3; ++port) {
    EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, intptr_t>(30, kTypeID, instance, port, address(port - 1))), 0)
        << port;
  }
  // Selector 31 connects output ports 1 and 2 to records 3 and 4, hence the offset of 2.
  for (int32_t port = 1; port <= 2; ++port) {
    EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, intptr_t>(31, kTypeID, instance, port, address(2 + port))), 0)
        << port;
  }
  uint8_t connected = 0;
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t, uint8_t*>(29, kTypeID, instance, 2, &connected)), 0);
  EXPECT_EQ(connected, 1);
  ASSERT_EQ(process->GetInputConnection(0), &records[0]);
  ASSERT_EQ(process->GetOutputConnection(1), &records[4]);

  // The render entry hands the engine's buffers to the host's records.
  HostTestDriver::RTASRenderer renderer(worker, 32);
  ASSERT_TRUE(RenderSilence(renderer));
  EXPECT_EQ(process->blocks, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i].buffer, renderer.Record().channels[i]) << i;
  EXPECT_EQ(records[0].length, 32);
  EXPECT_EQ(records[2].length, 32);  // the side-chain's

  // Disconnected, an output leaves the block on the fallback.
  EXPECT_EQ((CallSelector<uint32_t, int32_t, int32_t>(33, kTypeID, instance, 2)), 0);
  EXPECT_FALSE(RenderSilence(renderer));
  EXPECT_EQ(process->blocks, 1);
}

TEST_F(EffectProcessASTest, AnAdaptorThatCannotBeMadeTakesTheInstanceBack) {
  audioSuite.AddSelector(41);  // stems count, but this one's format has no channel count
  class BadStemProcess : public OfflineProcess {
   public:
    int32_t GetNumStems(int32_t* count) override { return *count = 1, 0; }
    int32_t GetStemInfo(int32_t, SFicPlugInStemInfo* info) override {
      info->fEnabled = 1;
      info->fStemFormat = 11;
      return 0;
    }
  };
  audioSuite.SetProcessFactory([]() -> CDSPProcess* { return new BadStemProcess; });
  // Starts at 7 so that the 0 expected below proves the failed creation cleared it. Neither the
  // type nor the host may keep anything of the instance.
  int32_t instance = 7;
  EXPECT_EQ(audioSuite.CreateInstance(&instance), -7401);
  EXPECT_EQ(instance, 0);
  EXPECT_EQ(audioSuite.GetNumProcesses(), 0);
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
}

}  // namespace
