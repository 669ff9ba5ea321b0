/*
 * Runs instances of both product types against the test host and checks their controls, audio,
 * published curves, bypass and latency. A test first calls Create, which leaves the instance in
 * type_ and reference_, and then, where it renders, Renderer, which looks up the published worker.
 * Tests that go through several instances delete each one themselves and set reference_ to 0,
 * because TearDown deletes whatever reference_ still names.
 */
#include "host/adapter/process/RTASEffectProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PlugInDiagnostics.h"

#include "tests/host/adapter/process/ProductInstance.h"
#include "tests/support/AllocationCounter.h"

// With C linkage the linker matches the name alone, so these parameters must be kept equal to the
// definition's by hand. The tests expect 0 for a living instance.
extern "C" int32_t TracewellCopyPublishedCurves(uint32_t type, int32_t instance, PlugInCurveSink sink, void* context);

namespace {

using namespace ProductTesting;

TEST_F(ProductInstance, BothTypesHaveTheBypassAndOneControlPerInputParameter) {
  struct Expected {
    const char* name;
    int32_t steps;
  };
  const std::vector<Expected> expected = {{"Bypass", 2}, {"Stereo Mode", 2},    {"View Mode", 3},         {"Sync", 2},
                                          {"Delay", -1}, {"Trigger Value", -1}, {"Trigger Direction", -1}};
  for (uint32_t typeID : {kStereo, kMono}) {
    CRTASEffectProcess& process = Create(typeID);
    int16_t count = 0;
    process.GetNumControls(&count);
    // The count has to stop the test here, since the loop indexes expected with it; an eighth
    // control would read past the end.
    ASSERT_EQ(count, 7) << typeID;
    for (int32_t index = 1; index <= count; ++index) {
      const Expected& e = expected[static_cast<size_t>(index - 1)];
      EXPECT_EQ(ControlName(process, index).substr(0, std::string(e.name).size()), e.name) << index;
      EXPECT_EQ(process.GetControl(index)->GetNumSteps(), e.steps) << e.name;
    }
    uint32_t id = 0;
    process.GetControlID(1, &id);
    EXPECT_EQ(id, MakeOSType('b', 'y', 'p', 'a'));
    int32_t bypass = 0;
    process.GetBypassControlIndex(&bypass);
    EXPECT_EQ(bypass, 1);
    EXPECT_EQ(process.GetMIDIOutputNode(), nullptr) << "no output parameters, no MIDI output";
    EXPECT_EQ(0, type_->DeleteInstance(reference_));
    reference_ = 0;
  }
}

// A sine of period 50 on channel 0 and a slower one, negated, on channel 1.
std::vector<std::vector<float>> TestSignal(int32_t channels, int32_t frames) {
  std::vector<std::vector<float>> signal(static_cast<size_t>(channels), std::vector<float>(frames));
  for (int32_t c = 0; c < channels; ++c) {
    for (int32_t k = 0; k < frames; ++k) {
      // The channels differ in size, period and sign, so swapped or mixed channels cannot equal
      // the input. Channel 0 peaks just under 0.5 at k = 12 and 13.
      signal[c][k] = static_cast<float>((c == 0 ? 0.5 : -0.25) * std::sin(k * 2.0 * M_PI / (c == 0 ? 50 : 130)));
    }
  }
  return signal;
}

// Gets one curve per call and the vector to fill as context. It keeps the largest magnitude and no
// pointer into values; an empty curve gives 0.
void CollectCurve(void* context, const char* name, const float* values, int32_t count) {
  auto* peaks = static_cast<std::vector<std::pair<std::string, float>>*>(context);
  float peak = 0.0f;
  for (int32_t k = 0; k < count; ++k) peak = std::max(peak, std::fabs(values[k]));
  peaks->push_back({name, peak});
}

TEST_F(ProductInstance, OutputsAreTheInputsAndTheScopePublishesItsCurves) {
  for (uint32_t typeID : {kStereo, kMono}) {
    Create(typeID);
    auto renderer = Renderer();
    const int32_t channels = typeID == kStereo ? 2 : 1;
    ASSERT_EQ(renderer->InputChannels(), channels);
    ASSERT_EQ(renderer->OutputChannels(), channels);
    const int32_t frames = 32 * 2000;
    const auto input = TestSignal(channels, frames);
    // Filled with 9, which the signal never reaches, so a sample the render skips shows up in the
    // comparison.
    auto output = std::vector<std::vector<float>>(static_cast<size_t>(channels), std::vector<float>(frames, 9.0f));
    for (int32_t position = 0; position < frames; position += 32) {
      // For mono, channels - 1 is 0 and both pointers name the one channel; Render is told to
      // expect just one.
      const float* ins[2] = {input[0].data() + position, input[channels - 1].data() + position};
      float* outs[2] = {output[0].data() + position, output[channels - 1].data() + position};
      ASSERT_TRUE(renderer->Render(ins, channels, outs, channels, 32)) << position;
    }
    EXPECT_EQ(output, input) << typeID;
    // A host channel without input gives silence.
    float silence[32];
    float* outs[2] = {silence, silence};
    ASSERT_TRUE(renderer->Render(nullptr, 0, outs, channels, 32));
    EXPECT_EQ(std::vector<float>(silence, silence + 32), std::vector<float>(32, 0.0f));

    std::vector<std::pair<std::string, float>> peaks;
    ASSERT_EQ(0, TracewellCopyPublishedCurves(typeID, reference_, &CollectCurve, &peaks));
    ASSERT_EQ(peaks.size(), 4u);
    EXPECT_EQ(peaks[0].first, "Waveform (1)");
    EXPECT_GT(peaks[0].second, 0.1f) << "the waveform shows the signal";
    // One instance is alive at a time, so the next reference names none and the call has to fail.
    EXPECT_NE(0, TracewellCopyPublishedCurves(typeID, reference_ + 1, &CollectCurve, &peaks));
    EXPECT_EQ(0, type_->DeleteInstance(reference_));
    reference_ = 0;
  }
}

TEST_F(ProductInstance, TheBypassManagerTakesTheHostsLongestBlock) {
  for (int32_t offered : {0, 512}) {
    // Set before Create, as the capacity is checked on the new instance: no offer (0) must give 32
    // frames, an offer of 512 gives 512.
    HostTestDriver::OfferVariableQuanta(offered);
    CRTASEffectProcess& process = Create(kStereo);
    EXPECT_EQ(process.GetInternals().GetBypassManager().GetBlockCapacity(), offered == 0 ? 32 : offered);
    EXPECT_EQ(0, type_->DeleteInstance(reference_));
    reference_ = 0;
  }
}

TEST_F(ProductInstance, ControlOneSwitchesTheBypass) {
  CRTASEffectProcess& process = Create(kStereo);
  auto renderer = Renderer();
  const auto input = TestSignal(2, 32);
  std::vector<float> left(32), right(32);
  // Values above 0 must switch the bypass on, 0 and negative ones off, out to both ends of
  // int32_t. The cases alternate, so each after the first is a real change.
  for (const auto& c : std::vector<std::pair<int32_t, bool>>{
           {1, true}, {0, false}, {INT32_MAX, true}, {-1, false}, {5, true}, {INT32_MIN, false}}) {
    EXPECT_EQ(0, process.SetControlValue(1, c.first));
    EXPECT_EQ(process.IsBypassed(), c.second) << c.first;
    const float* ins[2] = {input[0].data(), input[1].data()};
    float* outs[2] = {left.data(), right.data()};
    ASSERT_TRUE(renderer->Render(ins, 2, outs, 2, 32));
    EXPECT_EQ(left, input[0]) << "bypassed or not, the audio passes";
    // Active is the opposite of bypassed, and it is read after a block was rendered with the new
    // setting.
    EXPECT_EQ(process.GetInternals().GetBypassManager().IsActive(), !c.second);
  }
}

TEST_F(ProductInstance, RenderingAllocatesNothing) {
  CRTASEffectProcess& process = Create(kStereo);
  auto renderer = Renderer();
  const auto loud = TestSignal(2, 32);
  const std::vector<float> quiet(32, 0.0f);
  std::vector<float> left(32), right(32);
  float* outs[2] = {left.data(), right.data()};
  int64_t allocations = 0;
  for (int round = 0; round < 100; ++round) {
    // A parameter change and a bypass switch from the main thread between
    // the rounds, so that blocks carry variations and fades.
    process.SetControlValue(5, process.GetInputParams().GetAdapter(4).ValueToHostValue(round % 7));
    // Rounds 0, 10, 20 and so on are bypassed and the others are not.
    process.SetControlValue(1, round % 10 == 0 ? 1 : 0);
    // Made after the control changes, so that what they allocate is not counted.
    TestSupport::CAllocationCounter counter;
    for (int block = 0; block < 100; ++block) {
      // Blocks 0 to 9 are loud, 10 to 19 silent and so on, so the counted blocks also cover the
      // changes between sound and silence.
      const bool silent = (block / 10) % 2 == 1;
      const float* ins[2] = {silent ? quiet.data() : loud[0].data(), silent ? quiet.data() : loud[1].data()};
      renderer->Render(ins, 2, outs, 2, 32);
    }
    allocations += counter.GetCount();
  }
  EXPECT_EQ(allocations, 0);
}

TEST_F(ProductInstance, LatencyIsTheDSPObjects) {
  CRTASEffectProcess& process = Create(kMono);
  // Starts at -1 so that a call which returns 0 without writing cannot pass for a latency of 0.
  int32_t latency = -1;
  EXPECT_EQ(0, process.GetInstanceLong(&latency));
  EXPECT_EQ(latency, process.GetInternals().GetFilter().GetLatency());
  EXPECT_EQ(process.FindIOConfigurationIndex(), -1) << "the scope offers no alternative configurations";
}

}  // namespace
