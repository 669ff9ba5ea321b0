/*
 * Checks how a switch to or from bypass is faded when the wrapped filter has latency. Constant or
 * counting blocks go through a manager that holds a sign-flipping filter, so an output sample
 * tells the mix of processed and dry signal. Switching to bypass first crossfades the output to
 * the dry signal and then fades the filter's input out; switching back takes the two phases in the
 * opposite order. Block counts in the tests follow from the fade length, 441 samples for 10 ms at
 * 44100 Hz when the latency is shorter.
 */
#include "dsp/filters/FilterBypassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "tests/support/AllocationCounter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux;
using namespace Pollux::Audio::DSP;
using TestSupport::CAllocationCounter;
using TestSupport::CChannelBuffers;
using TestSupport::MakeBlock;

namespace {

// A mono filter whose output is its input negated, so that processed and
// dry signals differ; it reports a latency and remembers the last input
// sample it was given.
class CNegateFilter : public CBaseCoreDSPFilter {
 public:
  explicit CNegateFilter(int latency, int outputs = 1) : m_info(1, outputs, nullptr, nullptr) { m_latency = latency; }
  IFilter* Clone() const override { return new CNegateFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override {
    static const CFilterProductInfo s_info("", "Negate", "", "", "", 0, "");
    return s_info;
  }
  const IProcessInfo* GetProcessInfo() const override { return &m_info; }

  // No test feeds -99, so this value means that no sample has arrived yet.
  float lastInput = -99.0f;
  int processed = 0;

 protected:
  // The input is read with its stride, while the output is written densely. The input is recorded
  // before the output is checked, so a filter without outputs still shows what it heard.
  void OnProcess(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                 int n, const IConstFilterPropertiesVariations*) override {
    ++processed;
    const IAudioStream& in = *inputs.GetAt(0);
    for (int i = 0; i < n; ++i) {
      const float x = in.GetData()[i * in.GetStride()];
      lastInput = x;
      if (outputs.GetCount() > 0 && outputs.GetAt(0)->GetData() != nullptr) outputs.GetAt(0)->GetData()[i] = -x;
    }
  }

 private:
  CProcessInfo m_info;
};

// The manager is given the address of the filter, so the filter is declared first and is destroyed
// last.
struct CRig {
  explicit CRig(int latency, int maxBlock = 64, int outputs = 1) : filter(latency, outputs) {
    manager.Initialize(&filter, 44100.0, maxBlock);
    manager.SetFadeTime(10.0);
  }
  // n samples of value through the manager; returns the output.
  std::vector<float> Run(int n, float value) {
    // No expected result contains 123, so an output sample the manager fails to write stands out.
    CChannelBuffers in(1, n, value), out(1, n, 123.0f);
    manager.Process(MakeBlock(&in.Streams(), &out.Streams(), n));
    return out.Channel(0);
  }
  std::vector<float> RunSilent(int n) {
    CChannelBuffers in(1, n, 0.0f), out(1, n, 123.0f);
    manager.ProcessSilentInput(MakeBlock(&in.Streams(), &out.Streams(), n));
    return out.Channel(0);
  }

  CNegateFilter filter;
  CFilterBypassManager manager;
};

}  // namespace

TEST(FilterBypassManager, FadeLastsTheLongerOfFadeTimeAndLatency) {
  // 44100 * 0.01 is 441 samples: a latency of 64 is shorter, so the step is 1/441, while 1000 is
  // longer and gives 1/1000. Without latency the step is 0. The factor double(0.001f) keeps the
  // float's rounding, because the comparison below is exact.
  const struct {
    int latency;
    float increment;
  } cases[] = {{0, 0.0f}, {64, float(1.0 / (44100.0 * 10.0 * double(0.001f)))}, {1000, 0.001f}};
  for (const auto& c : cases) {
    CRig rig(c.latency);
    EXPECT_EQ(rig.manager.GetIncrement(), c.increment) << c.latency;
  }
  EXPECT_NEAR(1.0 / CRig(64).manager.GetIncrement(), 441.0, 0.01);
  // The step is negative toward bypass, where the gain falls to 0. A fade time of 0 turns the fade
  // off even with a latency of 64.
  CRig bypassed(64);
  bypassed.manager.SetBypass(true);
  bypassed.manager.ResetFade();
  bypassed.manager.SetFadeTime(10.0);
  EXPECT_LT(bypassed.manager.GetIncrement(), 0.0f);
  bypassed.manager.SetFadeTime(0.0);
  EXPECT_EQ(bypassed.manager.GetIncrement(), 0.0f);
  EXPECT_EQ(bypassed.manager.GetState(), Steady);
}

TEST(FilterBypassManager, WithoutLatencyBypassSwitchesAtOnce) {
  CRig rig(0);
  EXPECT_EQ(rig.Run(8, 0.5f), std::vector<float>(8, -0.5f));
  rig.manager.SetBypass(true);
  EXPECT_EQ(rig.manager.GetState(), Steady);
  EXPECT_EQ(rig.Run(8, 0.5f), std::vector<float>(8, 0.5f));
  rig.manager.SetBypass(false);
  EXPECT_EQ(rig.Run(8, 0.5f), std::vector<float>(8, -0.5f));
}

TEST(FilterBypassManager, BypassCrossfadesTheOutputThenFadesTheFilterInputOut) {
  CRig rig(64);
  rig.Run(128, 1.0f);  // the delay lines now hold the input
  rig.manager.SetBypass(true);
  EXPECT_EQ(rig.manager.GetState(), OutputCrossfade);

  std::vector<float> output;
  // 13 blocks are 416 samples, 25 short of the 441 the fade takes.
  for (int block = 0; block < 13; ++block) {
    const std::vector<float> part = rig.Run(32, 1.0f);
    output.insert(output.end(), part.begin(), part.end());
  }
  EXPECT_EQ(rig.manager.GetState(), OutputCrossfade);
  // At sample k the gain is 1 - k/441, so the processed -1 and the dry +1 mix to -1 + 2k/441, for
  // example about -0.66 at k = 74.
  for (int k = 0; k < 416; k += 37) EXPECT_NEAR(output[std::size_t(k)], -1.0f + 2.0f * float(k) / 441.0f, 1e-3) << k;

  rig.Run(32, 1.0f);  // the gain reaches 0 within this block
  EXPECT_EQ(rig.manager.GetState(), InputFade);
  float previous = 1.0f;
  // The input fade takes another 441 samples, so again the 14th block ends it.
  for (int block = 0; block < 13; ++block) {
    EXPECT_EQ(rig.Run(32, 1.0f), std::vector<float>(32, 1.0f));  // dry
    EXPECT_LT(rig.filter.lastInput, previous);                   // the filter hears less and less
    previous = rig.filter.lastInput;
  }
  EXPECT_EQ(rig.manager.GetState(), InputFade);
  rig.Run(32, 1.0f);
  EXPECT_EQ(rig.manager.GetState(), Steady);
  EXPECT_FALSE(rig.manager.IsActive());
  EXPECT_EQ(rig.Run(32, 1.0f), std::vector<float>(32, 1.0f));
}

TEST(FilterBypassManager, ReversingDuringTheCrossfadeRunsItBack) {
  CRig rig(64);
  rig.Run(128, 1.0f);
  rig.manager.SetBypass(true);
  // 265 of 441 samples bring the gain to 1 - 0.601.
  rig.Run(265, 1.0f);  // gain about 0.4
  EXPECT_NEAR(rig.manager.GetGain(), 0.4f, 0.01f);
  rig.manager.SetBypass(false);
  EXPECT_EQ(rig.manager.GetState(), OutputCrossfade);
  EXPECT_GT(rig.manager.GetIncrement(), 0.0f);
  // Climbing back over 265 samples takes nine blocks of 32, so ten are enough. The filter's input
  // was not faded yet, so there is no input fade to undo.
  for (int block = 0; block < 10 && rig.manager.GetState() != Steady; ++block) {
    rig.Run(32, 1.0f);
    EXPECT_NE(rig.manager.GetState(), InputFade);
  }
  EXPECT_EQ(rig.manager.GetState(), Steady);
  EXPECT_TRUE(rig.manager.IsActive());
  EXPECT_EQ(rig.Run(4, 1.0f), std::vector<float>(4, -1.0f));
}

TEST(FilterBypassManager, BypassedOutputIsTheInputDelayedByTheLatency) {
  for (int maxBlock : {64, 4}) {  // whole blocks, and blocks longer than the buffers
    CRig rig(3, maxBlock);
    rig.manager.SetBypass(true);
    // ResetFade ends the fade that SetBypass has just begun, which puts the manager in full bypass
    // from the first sample.
    rig.manager.ResetFade();
    std::vector<float> output;
    for (int block = 0; block < 3; ++block) {
      CChannelBuffers in(1, 7), out(1, 7);
      // The input counts 1 to 21 over three blocks, so after three zeros output k must be k - 2:
      // output 3 is 1. The delay has to carry on across block edges for this.
      for (int i = 0; i < 7; ++i) in.At(0, i) = float(1 + 7 * block + i);
      rig.manager.Process(MakeBlock(&in.Streams(), &out.Streams(), 7));
      output.insert(output.end(), out.Channel(0).begin(), out.Channel(0).end());
    }
    for (int k = 0; k < 21; ++k) EXPECT_EQ(output[std::size_t(k)], k < 3 ? 0.0f : float(k - 2)) << maxBlock << " " << k;
  }
}

TEST(FilterBypassManager, SilentBlocksFinishACrossfadeButHoldAnInputFade) {
  CRig rig(64);
  rig.manager.SetBypass(true);
  rig.manager.ResetFade();
  // From full bypass the gain is 0, and switching back begins with the input fade.
  rig.manager.SetBypass(false);
  ASSERT_EQ(rig.manager.GetState(), InputFade);
  rig.RunSilent(32);
  EXPECT_EQ(rig.manager.GetGain(), 0.0f);
  EXPECT_EQ(rig.manager.GetState(), InputFade);

  while (rig.manager.GetState() == InputFade) rig.Run(32, 1.0f);
  ASSERT_EQ(rig.manager.GetState(), OutputCrossfade);
  // Twenty silent blocks are 640 samples, more than the crossfade needs; the bound keeps a stuck
  // state from looping forever.
  for (int block = 0; block < 20 && rig.manager.GetState() == OutputCrossfade; ++block) rig.RunSilent(32);
  EXPECT_EQ(rig.manager.GetState(), Steady);
  EXPECT_TRUE(rig.manager.IsActive());
}

TEST(FilterBypassManager, FadeEndsAlsoForAFilterWithoutOutputs) {
  CRig rig(64, 64, 0);
  rig.manager.SetBypass(true);
  // The two phases need at most 14 blocks each, so 40 blocks leave room to spare.
  for (int block = 0; block < 40 && rig.manager.GetState() != Steady; ++block) rig.Run(32, 1.0f);
  EXPECT_EQ(rig.manager.GetState(), Steady);
}

TEST(FilterBypassManager, WithoutFilterNothingIsTouched) {
  CFilterBypassManager manager;
  // Without a filter there is not even a dry copy: the 1.0 of the input must not reach the output.
  CChannelBuffers in(1, 4, 1.0f), out(1, 4, 5.0f);
  manager.Process(MakeBlock(&in.Streams(), &out.Streams(), 4));
  EXPECT_EQ(out.Channel(0), std::vector<float>(4, 5.0f));
  EXPECT_FALSE(manager.ProcessSilentInput(MakeBlock(&in.Streams(), &out.Streams(), 4)));
  EXPECT_EQ(out.Channel(0), std::vector<float>(4, 5.0f));
}

TEST(FilterBypassManager, CopyKeepsTheStateAndTheDelayedSignal) {
  CRig rig(3);
  rig.manager.SetBypass(true);
  rig.manager.ResetFade();
  // Five samples of 2 fill the three-sample delay, so the copy, fed zeros, gives back three 2s
  // before the first zero.
  rig.Run(5, 2.0f);
  CFilterBypassManager copy(rig.manager);
  EXPECT_FALSE(copy.IsActive());
  EXPECT_EQ(copy.GetFilter(), &rig.filter);
  CChannelBuffers in(1, 4, 0.0f), out(1, 4);
  copy.Process(MakeBlock(&in.Streams(), &out.Streams(), 4));
  EXPECT_EQ(out.Channel(0), (std::vector<float>{2.0f, 2.0f, 2.0f, 0.0f}));
}

TEST(FilterBypassManager, AudioPathAllocatesNothingInAnyState) {
  CRig rig(16, 64);
  // The buffers are made before counting starts, so their own allocations do not count.
  CChannelBuffers in(1, 200, 0.5f), out(1, 200);
  CAllocationCounter counter;
  for (int round = 0; round < 4; ++round) {
    // A round passes 596 samples, less than the two 441-sample phases of a full switch, so a new
    // switch also arrives in the middle of a fade. The 200-sample blocks exceed the maximum of 64
    // given to Initialize.
    for (int n : {64, 1, 200, 33}) {
      rig.manager.Process(MakeBlock(&in.Streams(), &out.Streams(), n));
      rig.manager.ProcessSilentInput(MakeBlock(&in.Streams(), &out.Streams(), n));
    }
    rig.manager.SetBypass(round % 2 == 0);
  }
  EXPECT_EQ(counter.GetCount(), 0);
}
