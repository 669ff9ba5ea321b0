/*
 * Checks a conversion from amplitude to decibels that is limited to two bounds, and a fader that
 * moves between two sources sample by sample. For the fader, the helpers fill the sources with
 * constants 10 apart, so the output of channel 0 is ten times the fade position. SetState chooses
 * the source and the direction, Process advances the position, and a fade can run over several
 * blocks.
 */
#include "core/serialization/ObjectsFactory.h"
#include "dsp/algorithms/CrossFader.h"
#include "dsp/algorithms/TodBFunction.h"
#include "dsp/streams/AudioStreams.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Pollux::Audio::DSP;
using Pollux::Audio::DSP::Algorithm::CTodBFunction;
using Tests::CTestDataStream;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Channels of constant value, as streams; channel k of a source holds
// value + k, so every output sample tells what it was mixed from.
struct CChannels {
  // The streams are given pointers into the buffers, so the buffers get their full size first and
  // are not resized afterwards. The members' order matters too: the streams are destroyed before
  // the pointers and samples they were built from.
  CChannels(int count, int n, float value) : buffers(std::size_t(count), std::vector<float>(std::size_t(n), value)) {
    for (int k = 0; k < count; ++k) {
      for (float& s : buffers[std::size_t(k)]) s += float(k);
      pointers.push_back(buffers[std::size_t(k)].data());
    }
    streams.reset(new CAudioStreams(pointers.data(), count));
    streams->SetStreamChannels(pointers.data(), n);
  }
  std::vector<std::vector<float>> buffers;
  std::vector<float*> pointers;
  std::unique_ptr<CAudioStreams> streams;
};

// The fader over one block of n samples: first source 0 (+ channel), second 10 (+ channel).
std::vector<float> Block(CCrossFader& fader, int n, int channel = 0) {
  // The output starts at -1, a value no mix of the sources gives, so an unwritten sample shows.
  CChannels first(2, n, 0.0f), second(2, n, 10.0f), out(2, n, -1.0f);
  fader.Process(*first.streams, *second.streams, *out.streams, n);
  return out.buffers[std::size_t(channel)];
}

// The rate has to come first: SetFadeTime computes the increment from the rate known at that
// moment, and a later SetSampleRate does not update it.
CCrossFader Fader(double rate, double ms) {
  CCrossFader fader;
  fader.SetSampleRate(rate);
  fader.SetFadeTime(ms);
  return fader;
}

}  // namespace

TEST(TodBFunction, ConvertsWithinItsBounds) {
  const CTodBFunction standard;
  // Zero, negative and NaN input give the lower bound instead of an infinity or NaN. 1e-20 would
  // be -400 dB and 1e20 would be 400 dB, so both are cut to 200 in size.
  const struct {
    double x;
    double dB;
  } cases[] = {{1.0, 0.0},     {10.0, 20.0},   {0.5, 20.0 * std::log10(0.5)},
               {0.0, -200.0},  {-1.0, -200.0}, {1e-20, -200.0},
               {kNaN, -200.0}, {1e20, 200.0},  {std::numeric_limits<double>::infinity(), 200.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(standard.Evaluate(c.x), c.dB) << c.x;

  const CTodBFunction crossed(10.0, -10.0);  // the upper bound wins
  for (double x : {0.0, 1e-9, 1.0, 1e9, kNaN}) EXPECT_EQ(crossed.Evaluate(x), -10.0) << x;

  std::unique_ptr<Pollux::Math::IFunction> made(static_cast<Pollux::Math::IFunction*>(
      Pollux::Runtime::CreateObject(CTodBFunction::ClassId(), Pollux::Math::IFunction::InterfaceId())));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Evaluate(1e-30), -200.0);
  EXPECT_EQ(made->Evaluate(1e30), 200.0);
}

TEST(TodBFunction, SavesItsBoundsAndResetsMissingOnesFromACompleteStream) {
  CTestDataStream saved;
  ASSERT_TRUE(CTodBFunction(-60.0, 6.0).Serialize(saved));
  EXPECT_EQ(saved.Names(), (std::vector<std::string>{"maxdB", "mindB"}));
  CTodBFunction read;
  ASSERT_TRUE(read.DeSerialize(saved));
  EXPECT_EQ(read.GetMindB(), -60.0);
  EXPECT_EQ(read.GetMaxdB(), 6.0);
  std::unique_ptr<Pollux::Math::IFunction> clone(read.Clone());
  // 100 is 40 dB and is cut to 6, so the clone has taken over the bounds that were read.
  EXPECT_EQ(clone->Evaluate(100.0), 6.0);

  for (bool incremental : {false, true}) {
    CTestDataStream stream(incremental);
    stream.WriteDouble("mindB", -100.0);
    CTodBFunction function(-60.0, 6.0);
    EXPECT_EQ(function.DeSerialize(stream), incremental);
    EXPECT_EQ(function.GetMindB(), -100.0);
    // The missing upper bound resets to 0, not to the 200 of a default-constructed function. 1000
    // would be 60 dB and therefore gives 0 below.
    EXPECT_EQ(function.GetMaxdB(), incremental ? 6.0 : 0.0);
    if (!incremental) {
      EXPECT_EQ(function.Evaluate(1000.0), 0.0);  // every result at most 0
    }
  }
}

TEST(CrossFader, TenMillisecondsAt44100SwitchIn441Samples) {
  // 10 ms at 44100 Hz are 441 samples, so a step is 1/441. It is negative as long as the first
  // source is selected.
  CCrossFader fader = Fader(44100.0, 10.0);
  // 1 / 441 with the single-precision millisecond.
  EXPECT_EQ(fader.GetIncrement(), -float(1.0 / (44100.0 * 10.0 * double(0.001f))));
  // Neighbouring floats of this size are about 2.3e-10 apart, so the tolerance admits just one
  // value.
  EXPECT_NEAR(fader.GetIncrement(), -0.0022675735f, 1e-11f);
  EXPECT_EQ(Block(fader, 4), std::vector<float>(4, 0.0f));  // steady on the first source

  fader.SetState(true);
  fader.SetState(true);  // the same state again starts nothing new
  EXPECT_NEAR(fader.GetIncrement(), 0.0022675735f, 1e-11f);
  const std::vector<float> out = Block(fader, 441);
  EXPECT_EQ(out[0], 0.0f);  // the first sample still at the old position
  for (int i = 1; i < 441; ++i) ASSERT_NEAR(out[std::size_t(i)], 10.0f * float(i) / 441.0f, 1e-4f) << i;
  EXPECT_FALSE(fader.IsFading());
  // The position must be exactly 1 even though 441 rounded steps lead there.
  EXPECT_EQ(fader.GetPosition(), 1.0f);
  EXPECT_EQ(Block(fader, 4), std::vector<float>(4, 10.0f));

  // Back again, the same way down.
  fader.SetState(false);
  const std::vector<float> back = Block(fader, 441);
  EXPECT_EQ(back[0], 10.0f);
  // After 440 steps down one step is left, so the last sample is 10/441 and the fade ends with the
  // block.
  EXPECT_NEAR(back[440], 10.0f / 441.0f, 1e-4f);
  EXPECT_FALSE(fader.IsFading());
}

TEST(CrossFader, AFadeRunsAcrossBlocksAndTurnsWhereItIs) {
  CCrossFader fader = Fader(44100.0, 10.0);
  fader.SetState(true);
  Block(fader, 100);
  EXPECT_TRUE(fader.IsFading());
  EXPECT_NEAR(fader.GetPosition(), 100.0f / 441.0f, 1e-5f);
  Block(fader, 0);  // an empty block changes nothing
  EXPECT_TRUE(fader.IsFading());

  // The next block starts where the last one stopped.
  const float position = fader.GetPosition();
  EXPECT_EQ(Block(fader, 50)[0], 10.0f * position);
  EXPECT_NEAR(fader.GetPosition(), 150.0f / 441.0f, 1e-5f);

  // Turning back mid-fade runs down from there.
  fader.SetState(false);
  // From 150/441 the way down takes about 150 samples, so sample 160 is already at the first
  // source and the fade ends inside this block.
  const std::vector<float> out = Block(fader, 200);
  EXPECT_NEAR(out[0], 10.0f * 150.0f / 441.0f, 1e-3f);
  EXPECT_LT(out[1], out[0]);
  EXPECT_EQ(out[160], 0.0f);
  EXPECT_FALSE(fader.IsFading());
  EXPECT_EQ(fader.GetPosition(), 0.0f);
}

// With no rate the increment is 0 and the position cannot move by steps. The fade counts as
// running for one whole block, which still plays the old source, and the switch comes at its end.
TEST(CrossFader, WithoutASampleRateAStateChangeSwitchesAtTheNextBlock) {
  CCrossFader fader;
  fader.SetFadeTime(10.0);
  EXPECT_EQ(fader.GetIncrement(), 0.0f);
  fader.SetState(true);
  EXPECT_TRUE(fader.IsFading());
  EXPECT_EQ(Block(fader, 8), std::vector<float>(8, 0.0f));  // still the first source
  EXPECT_FALSE(fader.IsFading());
  EXPECT_EQ(Block(fader, 8), std::vector<float>(8, 10.0f));
}

// Unlike the case without a sample rate, the switch comes inside the block: the first sample is at
// the old position and the next one at the new.
TEST(CrossFader, AFadeTimeOfZeroSwitchesAfterOneSample) {
  CCrossFader fader = Fader(48000.0, 0.0);
  fader.SetState(true);
  EXPECT_EQ(Block(fader, 4), (std::vector<float>{0.0f, 10.0f, 10.0f, 10.0f}));
  EXPECT_FALSE(fader.IsFading());
}

TEST(CrossFader, SampleRateAndResetEndAFadeAtTheSelectedSource) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    CCrossFader fader = Fader(44100.0, 10.0);
    fader.SetState(true);
    Block(fader, 100);
    ASSERT_TRUE(fader.IsFading());
    if (reset)
      fader.Reset();
    else
      fader.SetSampleRate(48000.0);
    EXPECT_FALSE(fader.IsFading());
    // The fade stood at 100/441; it jumps to the source chosen by SetState and does not fall back
    // to the first.
    EXPECT_EQ(fader.GetPosition(), 1.0f);
    EXPECT_EQ(Block(fader, 4), std::vector<float>(4, 10.0f));
  }
  // The increment waits for the next SetFadeTime.
  CCrossFader fader = Fader(44100.0, 10.0);
  fader.SetSampleRate(22050.0);
  EXPECT_NEAR(fader.GetIncrement(), -0.0022675735f, 1e-11f);
  fader.SetFadeTime(10.0);
  // At 22050 Hz 10 ms are 220.5 samples, so the step doubles once SetFadeTime runs again.
  EXPECT_EQ(fader.GetIncrement(), -float(1.0 / (22050.0 * 10.0 * double(0.001f))));
}

TEST(CrossFader, WritesOnlyTheChannelsEveryStreamHas) {
  // Two channels, one and two: channel 1 of the output is never written,
  // whether steady or fading.
  CCrossFader fader = Fader(44100.0, 10.0);
  for (bool fade : {false, true}) {
    SCOPED_TRACE(fade);
    if (fade) fader.SetState(true);
    // The second source has one channel, which limits the mix to channel 0. Channel 1 of the
    // output was filled with -5 + 1 = -4 and must keep that value.
    CChannels first(2, 16, 0.0f), second(1, 16, 10.0f), out(2, 16, -5.0f);
    fader.Process(*first.streams, *second.streams, *out.streams, 16);
    EXPECT_EQ(out.buffers[1], std::vector<float>(16, -4.0f));
    EXPECT_NE(out.buffers[0], std::vector<float>(16, -5.0f));
  }
}
