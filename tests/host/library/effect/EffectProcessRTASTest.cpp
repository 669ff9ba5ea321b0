/*
 * Exercises real-time rendering from the choice of block length through the render callback to the
 * port tables and the type that publishes instances. The fixture holds one process directly:
 * Published initializes it, creates its host instance and wraps the worker in a renderer, whose
 * Render then arrives at RenderAudio. HandMadeBlock goes round the driver and calls the callback
 * with a record of its own. Initialize creates the port tables, so the buffer length must be set
 * before it and the ports can be used only after it. A derived fixture adds a type that makes its
 * processes through a factory.
 */
#include "host/library/effect/EffectProcessRTAS.h"
#include "host/library/effect/EffectTypeRTAS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "host/library/controls/PluginControl.h"
#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/types/ProcessType.h"
#include "host/views/tree/PlugInView.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"
#include "tests/host/library/support/TestGroups.h"

namespace {

const SPlugInIdentification kRecord{{1, 0x54657373, 0x54726332, 2}, 0};

// A type answering the quanta property as told.
class QuantaType : public CProcessType {
 public:
  QuantaType() : CProcessType(nullptr) {}
  // Only property 48 is answered with the member; the rest read as 0, and the query itself
  // succeeds either way.
  int32_t QueryTypeProperty(int32_t which, int32_t* value) override {
    *value = which == 48 ? quanta : 0;
    return 0;
  }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override { return *count = 2, 0; }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override { return *count = 2, 0; }
  int32_t quanta = 0;
};

// Two channels in and out; remembers each block and throws when told.
class RecordingRTAS : public CEffectProcessRTAS {
 public:
  void CreateControls() override {
    AddControl(new CPluginControl_OnOff(MakeOSType('b', 'y', 'p', 'a'), "Bypass\nByp", 0, true, nullptr, nullptr));
    SetBypassControlIndex(1);
  }
  CPlugInView* CreateView() override { return new CPlugInView; }
  int32_t GetNumInputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  void RenderAudio(float** inputs, float** outputs, int32_t sampleCount) override {
    ++blocks;
    lastLength = sampleCount;
    firstInput = inputs[0];
    // Reads the last slot of the table, not the second output, so that a test can see how far the
    // host's channels were carried over.
    lastOutput = outputs[GetTableLength() - 1];
    // Throws after the block has been counted and before a sample is written, so a failing render
    // is still seen in blocks.
    if (fail) throw std::runtime_error("render failed");
    // Copies the first channel alone; a sample put into in[0] comes back in out[0].
    for (int32_t k = 0; k < sampleCount; ++k) outputs[0][k] = inputs[0][k];
  }
  int blocks = 0;
  int32_t lastLength = 0;
  float* firstInput = nullptr;
  float* lastOutput = nullptr;
  bool fail = false;
};

class EffectProcessRTASTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short-lived group is enough, because the callback it sets stays in force after the group
    // is gone. TearDown clears it the same way.
    RecordingGroup group;
    group.SetHostCallback(HostTestDriver::HostCallback());
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
    process.SetOwnerType(&type);
  }
  void TearDown() override {
    // The process lets go of its host instance while the callback and the object service are still
    // there.
    process.Uninitialize();
    RecordingGroup group;
    group.SetHostCallback(nullptr);
    // These driver settings would otherwise carry over into the next test.
    HostTestDriver::OfferVariableQuanta(0);
    HostTestDriver::WithholdMaximumQuantumEntry(false);
    HostTestDriver::ResetObjectService();
  }

  // The process made and published as the effect type makes it; the engine
  // ready to render it in blocks of up to `maximum`.
  std::unique_ptr<HostTestDriver::RTASRenderer> Published(int32_t maximum) {
    process.Initialize();
    EXPECT_EQ(process.CreateHostInstance(kRecord), 0);
    HostTestDriver::PublishedWorker worker;
    EXPECT_TRUE(HostTestDriver::FindPublishedWorker(worker));
    EXPECT_EQ(worker.entry, &CEffectProcessRTAS::RenderCallback);
    return std::make_unique<HostTestDriver::RTASRenderer>(worker, maximum);
  }

  QuantaType type;
  RecordingRTAS process;
  float in[256] = {}, out[256] = {}, out2[256] = {};
  const float* ins[2] = {in, in};
  float* outs[2] = {out, out2};
};

TEST_F(EffectProcessRTASTest, TheLongestBlockIs32UnlessTheHostOffersMore) {
  EXPECT_EQ(CEffectProcessRTAS::GetMaximumRTASQuantum(), 32);
  HostTestDriver::OfferVariableQuanta(512);
  EXPECT_EQ(CEffectProcessRTAS::GetMaximumRTASQuantum(), 512);
  // A length that is not positive is ignored and the default of 32 stands.
  HostTestDriver::OfferVariableQuanta(-3);
  EXPECT_EQ(CEffectProcessRTAS::GetMaximumRTASQuantum(), 32);
  // The good offer of 512 is restored first, so that the withheld entry alone accounts for the 32.
  HostTestDriver::OfferVariableQuanta(512);
  HostTestDriver::WithholdMaximumQuantumEntry(true);
  EXPECT_EQ(CEffectProcessRTAS::GetMaximumRTASQuantum(), 32);
}

TEST_F(EffectProcessRTASTest, BlocksAre32SamplesWithoutVariableQuanta) {
  type.quanta = 1;  // wanted, but the host has no 'vqta'
  auto renderer = Published(64);
  in[0] = 0.75f;
  // 64 samples are requested, yet the process sees one block of 32, not two.
  ASSERT_TRUE(renderer->Render(ins, 2, outs, 2, 64));
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(process.lastLength, 32);
  EXPECT_EQ(process.firstInput, renderer->Record().channels[0]);
  EXPECT_EQ(out[0], 0.75f);
  // A block that succeeds marks the meters as updated; the throwing render below leaves the mark
  // at 0.
  EXPECT_EQ(process.GetMetersUpdated(), 1);
}

TEST_F(EffectProcessRTASTest, VariableQuantaGiveTheHostsBlockLength) {
  // Both sides have to agree: the host offers longer blocks and the type asks for them. The 200
  // samples then arrive whole, since they fit within 256.
  HostTestDriver::OfferVariableQuanta(256);
  type.quanta = 1;
  auto renderer = Published(256);
  ASSERT_TRUE(renderer->Render(ins, 2, outs, 2, 200));
  EXPECT_EQ(process.lastLength, 200);
}

TEST_F(EffectProcessRTASTest, AThrowingRenderLeavesTheOutputsOnTheFallback) {
  auto renderer = Published(32);
  process.fail = true;
  process.SetMetersUpdated(0);
  // A leftover value that must not survive: the 0 at the end shows that the fallback's silence
  // reached the caller's output.
  out[0] = 5.0f;
  EXPECT_FALSE(renderer->Render(ins, 2, outs, 2, 32));
  EXPECT_EQ(renderer->Record().channels[2], renderer->Context().fallbackBuffer);
  EXPECT_EQ(renderer->Record().channels[3], renderer->Context().fallbackBuffer);
  EXPECT_EQ(process.GetMetersUpdated(), 0);
  EXPECT_EQ(out[0], 0.0f);
}

// A block record of our own: the published values' layout, then the
// callback called as the host calls it.
struct HandMadeBlock {
  // The record and the context point into this object, so a block has to stay where it was built.
  HandMadeBlock(CProcess* process, int32_t inputs, int32_t outputs) : channels(inputs + outputs) {
    // Three pointer-sized words come first, the process and two table pointers left null, then
    // four 32-bit values that begin with the channel counts.
    const uintptr_t words[3] = {reinterpret_cast<uintptr_t>(process), 0, 0};
    const int32_t values[4] = {inputs, outputs, 0, 0};
    std::memcpy(data, words, sizeof words);
    std::memcpy(data + sizeof words, values, sizeof values);
    // The channels start on one buffer, so any that the callback redirects can be told by its
    // address.
    for (auto& channel : channels) channel = buffer;
    record = {data, channels.data()};
    context = {fallback, 32, 0, 0, 0};
  }
  void Render() { CEffectProcessRTAS::RenderCallback(&record, &context); }

  // With 8-byte pointers the layout fills this exactly, 3 × 8 + 4 × 4 = 40. The alignment lets the
  // pointers be read in place.
  alignas(8) uint8_t data[40] = {};
  float buffer[32] = {}, fallback[32] = {};
  std::vector<float*> channels;
  SPlugInInstanceRecord record{};
  SPlugInBlockContext context{};
};

TEST_F(EffectProcessRTASTest, HostCountsAreHeldToTheTables) {
  process.Initialize();
  HandMadeBlock block(&process, 60, 60);
  float last[32];
  // The outputs start after the host's 60 inputs, and the table holds 48, so index 107 is the last
  // output that fits. The callback must step by the host's count but carry over no more than the
  // table's.
  block.channels[60 + 47] = last;
  block.Render();
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(process.lastOutput, last);
}

TEST_F(EffectProcessRTASTest, AProcessOfAnotherKindGetsTheFallback) {
  class PlainProcess : public CProcess {
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
  } plain;
  HandMadeBlock block(&plain, 2, 2);
  block.Render();
  // Only the outputs are redirected; the input channel keeps its buffer.
  EXPECT_EQ(block.channels[2], block.fallback);
  EXPECT_EQ(block.channels[3], block.fallback);
  EXPECT_EQ(block.channels[1], block.buffer);

  // Nor does a process without its tables render.
  HandMadeBlock early(&process, 2, 2);
  early.Render();
  EXPECT_EQ(process.blocks, 0);
  EXPECT_EQ(early.channels[2], early.fallback);
}

TEST_F(EffectProcessRTASTest, BypassFollowsControlOneAboveZero) {
  process.Initialize();
  // The lowest 32-bit number is written as a subtraction because 2147483648 does not fit an int
  // literal.
  for (const auto& [value, bypassed] : std::vector<std::pair<int32_t, bool>>{
           {1, true}, {0, false}, {2147483647, true}, {-1, false}, {-2147483647 - 1, false}}) {
    process.SetControlValue(1, value);
    EXPECT_EQ(process.IsBypassed(), bypassed) << value;
  }
}

TEST_F(EffectProcessRTASTest, TheBufferLengthHoldsOnlyUntilTheTablesExist) {
  process.SetBufferLength(8);
  process.Initialize();
  EXPECT_EQ(process.GetTableLength(), 8);
  // Comes too late and is ignored: the tables keep their 8 slots, so indices -1 and 8 fall outside
  // and read as 0.
  process.SetBufferLength(16);
  EXPECT_EQ(process.GetTableLength(), 8);
  EXPECT_EQ(process.GetInputConnection(-1), 0u);
  EXPECT_EQ(process.GetOutputConnection(8), 0u);
}

TEST_F(EffectProcessRTASTest, PortsKeepTheSlotRulesOutsideStemsAndTakeAnyWordInside) {
  process.AddStem(new CAOSInfo(1, 3, "Stem", -1));
  process.Initialize();
  ASSERT_TRUE(process.IsPortInStem(3));
  uint8_t flag = 9;
  // Links on a plain port: one at a time, cleared once.
  EXPECT_EQ(process.LinkPort(2, 5), 0);
  EXPECT_EQ(process.LinkPort(2, 6), -7100);
  // Port 2 is index 1, and the refused 6 has left the 5 in place.
  EXPECT_EQ(process.GetInputConnection(1), 5u);
  EXPECT_EQ(process.IsPortLinked(2, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(process.UnlinkPort(2), 0);
  EXPECT_EQ(process.UnlinkPort(2), -7107);
  // Connections on a plain port.
  EXPECT_EQ(process.ConnectPort(1, 7), 0);
  EXPECT_EQ(process.ConnectPort(1, 8), -7101);
  // A plain port is not connectable in this sense, even though it holds a connection at this
  // point; the stem port below answers 1.
  EXPECT_EQ(process.IsPortConnectable(1, &flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(process.IsPortConnected(1, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(process.DisconnectPort(1), 0);
  EXPECT_EQ(process.DisconnectPort(1), -7107);
  // Outside the table.
  for (int32_t port : {0, -1, CEffectProcessRTAS::kDefaultTableLength + 1}) {
    EXPECT_EQ(process.LinkPort(port, 1), -7106) << port;
    EXPECT_EQ(process.ConnectPort(port, 1), -7106) << port;
    EXPECT_EQ(process.IsPortLinked(port, &flag), -7106) << port;
    // Where the other calls answer -7106, this query succeeds and reports 0.
    EXPECT_EQ(process.IsPortConnectable(port, &flag), 0) << port;
    EXPECT_EQ(flag, 0) << port;
  }
  // A stem port takes a new word over an old one and clears without error.
  EXPECT_EQ(process.LinkPort(3, 5), 0);
  EXPECT_EQ(process.LinkPort(3, 6), 0);
  EXPECT_EQ(process.GetInputConnection(2), 6u);
  EXPECT_EQ(process.ConnectPort(3, 7), 0);
  EXPECT_EQ(process.IsPortConnectable(3, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(process.IsPortConnected(3, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(process.UnlinkPort(3), 0);
  // Clearing an empty stem port succeeds again, where the plain port answered -7107.
  EXPECT_EQ(process.UnlinkPort(3), 0);
  EXPECT_EQ(process.DisconnectPort(3), 0);
  EXPECT_EQ(process.IsPortConnected(3, &flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(EffectProcessRTASTest, PortsBeforeTheTablesExistAreOutside) {
  uint8_t flag = 9;
  // Without tables even port 1 counts as out of range, so the caller gets the same -7106 as for a
  // port past the end.
  EXPECT_EQ(process.LinkPort(1, 5), -7106);
  EXPECT_EQ(process.IsPortConnected(1, &flag), -7106);
  EXPECT_EQ(process.IsPortConnectable(1, &flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(EffectProcessRTASTest, TheStreamFormatIsTheLibrarysOwn) {
  char format[16];
  // The fill shows what is written: byte 0 must still be 0x55 after the format has been stored.
  std::memset(format, 0x55, sizeof format);
  EXPECT_EQ(process.GetStreamFormat(0, 0, format), 0);
  EXPECT_EQ(DefaultStreamFormat::Check(format), 0);
  EXPECT_EQ(format[0], 0x55);
  EXPECT_EQ(process.SetStreamFormat(0, 0, format), 0);
  format[4] = 3;
  EXPECT_EQ(process.SetStreamFormat(0, 0, format), -7104);
}

// An effect process, but not a real-time one, which is what the type has to turn away.
class PlainEffect : public CEffectProcess {
  CPlugInView* CreateView() override { return new CPlugInView; }
};

class EffectTypeRTASTest : public EffectProcessRTASTest {
 protected:
  // The base fixture goes first so that the host callback is in place; TearDown runs the other way
  // and deletes the instances before the callback is cleared.
  void SetUp() override {
    EffectProcessRTASTest::SetUp();
    HostTestDriver::ResetDSPManager();
    rtas.SetGroup(&group);
    rtas.SetIndex(0);
  }
  void TearDown() override {
    rtas.DeleteAllProcesses();
    HostTestDriver::ResetDSPManager();
    EffectProcessRTASTest::TearDown();
  }
  // Declared before the type that points to it, so it is destroyed later.
  RecordingGroup group;
  CEffectTypeRTAS rtas{MakeOSType('T', 'w', 'S', 't'), MakeOSType('T', 'r', 'c', '2'), 0};
};

TEST_F(EffectTypeRTASTest, ANewInstanceIsPublishedWithItsRenderEntry) {
  rtas.SetProcessFactory([]() -> CDSPProcess* { return new RecordingRTAS; });
  int32_t instance = 0;
  ASSERT_EQ(rtas.CreateInstance(&instance), 0);
  auto* created = dynamic_cast<CEffectProcessRTAS*>(rtas.FindProcess(instance));
  ASSERT_NE(created, nullptr);
  ASSERT_NE(created->GetHostInstance(), nullptr);
  SPlugInIdentification spec{};
  // The published identification carries the type's identifier in word 2 and the instance number
  // in link, which ties the host's object to this instance.
  created->GetHostInstance()->GetSpec(&spec);
  EXPECT_EQ(static_cast<uint32_t>(spec.words[2]), MakeOSType('T', 'w', 'S', 't'));
  EXPECT_EQ(spec.link, instance);
  HostTestDriver::PublishedWorker worker;
  ASSERT_TRUE(HostTestDriver::FindPublishedWorker(worker));
  EXPECT_EQ(worker.entry, &CEffectProcessRTAS::RenderCallback);
}

TEST_F(EffectTypeRTASTest, AProcessOfAnotherKindIsTakenBack) {
  rtas.SetProcessFactory([]() -> CDSPProcess* { return new PlainEffect; });
  // Preset to 7 so that the 0 shows the refusal cleared it; the type keeps no process either.
  int32_t instance = 7;
  EXPECT_EQ(rtas.CreateInstance(&instance), CEffectTypeRTAS::kNotARealTimeProcess);
  EXPECT_EQ(instance, 0);
  EXPECT_EQ(rtas.GetNumProcesses(), 0);
}

TEST_F(EffectTypeRTASTest, Selector41BringsSelector38) {
  // Checked beforehand, so that the later answer can only come from adding 41.
  EXPECT_FALSE(rtas.HasSelector(38));
  rtas.AddSelector(41);
  EXPECT_TRUE(rtas.HasSelector(41));
  EXPECT_TRUE(rtas.HasSelector(38));
}

}  // namespace
