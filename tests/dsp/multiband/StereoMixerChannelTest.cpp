/*
 * Tests a stereo gain, spread and pan stage together with its peak meters and gain responses. Most
 * tests drive one fixture that owns the channel, the input values that change its parameters and
 * the buffers of the latest block. The usual path is to set values, process a block and then read
 * frames, meters, responses or ramps. Meters are read after UpdateOutputs and responses after
 * SyncOutputs, because a read placed before those calls would see older results. The expected
 * hold, fall and tail figures are frame counts at 44.1 kHz, so another rate would need new ones.
 */
#include "dsp/multiband/StereoMixerChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/multiband/MeterLevels.h"
#include "tests/dsp/support/ParamText.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using namespace PluginsFilters;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;
using TestSupport::ParamText;

namespace {

const double kRate = 44100.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The absolute value lets a negative sample be measured; zero gives minus infinity, so callers
// pass a nonzero sample.
double dB(double x) { return 20.0 * std::log10(std::fabs(x)); }

// A channel initialised at 44.1 kHz with its defaults, its input values, and
// blocks of stereo audio.
struct CFixture {
  // Members are constructed in declaration order, so channel must stay declared before values,
  // which is built from it.
  CFixture() : values(channel) { TestSupport::InitializeFilter(channel, 4096); }

  // One block of n frames of (left, right), or of a sine on both sides; the
  // output frames.
  CChannelBuffers& Run(int n, float left, float right) {
    // Both buffers are replaced here, so a reference returned by an earlier Run dangles after the
    // next Run, RunSine or RunSilence.
    input = std::make_unique<CChannelBuffers>(2, n);
    // The fill of -9 makes an output frame that Process failed to write stand out from the results
    // expected here.
    output = std::make_unique<CChannelBuffers>(2, n, -9.0f);
    for (int i = 0; i < n; ++i) input->At(0, i) = left, input->At(1, i) = right;
    channel.Process(MakeBlock(&input->Streams(), &output->Streams(), n));
    return *output;
  }
  // A 1 kHz sine whose amplitude moves from one value to another.
  void RunSine(int n, double from, double to) {
    input = std::make_unique<CChannelBuffers>(2, n);
    output = std::make_unique<CChannelBuffers>(2, n);
    // The counter t lives in the fixture and keeps running across calls, so a later sine continues
    // the phase instead of restarting at zero.
    for (int i = 0; i < n; ++i, ++t) {
      // The last frame stops one step short of the end amplitude: from 0.99 to 1.0 over 44100
      // frames it reaches 1.0 minus 0.01 / 44100.
      const double amplitude = from + (to - from) * i / n;
      input->At(0, i) = input->At(1, i) = float(amplitude * std::sin(2.0 * M_PI * 1000.0 * double(t) / kRate));
    }
    channel.Process(MakeBlock(&input->Streams(), &output->Streams(), n));
  }
  // Silence in blocks of 441 frames.
  void RunSilence(int n) {
    // The last block takes the remainder: 35330 frames run as 80 blocks of 441 and one of 50, so
    // the total is exact and the fall times can be checked to the frame.
    for (; n > 0; n -= 441) Run(n < 441 ? n : 441, 0.0f, 0.0f);
  }
  double Meter(int output) {
    // Refreshes the output values before reading one. No audio passes here, so several meters can
    // be read in a row for the same moment.
    channel.UpdateOutputs();
    return channel.GetOutputParamsValues().GetValue(output);
  }

  CStereoMixerChannel channel;
  CInputValues values;
  std::unique_ptr<CChannelBuffers> input, output;
  long t = 0;
};

}  // namespace

TEST(StereoMixerChannel, DescribesItsParametersMetersAndCurves) {
  const CStereoMixerChannel channel;
  // One expected parameter. The text is compared for 12.34 whatever the range, so even a meter
  // that ends at 0 dB must print +12.3: formatting does not hold the value to the range.
  struct CRow {
    const char* name;
    int type;
    double min, max, value;
    const char* unit;
    const char* text;  // of the value 12.34
  };
  const CRow inputs[] = {
      {"Gain", 2, -60, 60, 0, "dB", "+12.3"},
      {"Spread", 2, -100, 100, 0, "%", "+12.3"},
      {"Pan", 2, -100, 100, 0, "%", "+12.3"},
      {"Reset Max", 3, 0, 1, 0, "", "12"},
  };
  const CRow outputs[] = {
      {"Peak(L)", 2, -60, 0, 0, "dB", "+12.3"},      {"Peak Hold(L)", 2, -60, 0, 0, "dB", "+12.3"},
      {"Max Peak(L)", 2, -60, 10, 0, "dB", "+12.3"}, {"Peak(R)", 2, -60, 0, 0, "dB", "+12.3"},
      {"Peak Hold(R)", 2, -60, 0, 0, "dB", "+12.3"}, {"Max Peak(R)", 2, -60, 10, 0, "dB", "+12.3"},
  };
  auto check = [](const IFilter::IParamsInfo& list, const CRow* rows, int count) {
    // The count is asserted before the loop so that GetAt is not called past the end. A failed
    // assertion leaves just this lambda, and the test goes on with the next list.
    ASSERT_EQ(list.GetCount(), count);
    for (int i = 0; i < count; ++i) {
      const auto& p = *list.GetAt(i);
      SCOPED_TRACE(rows[i].name);
      EXPECT_STREQ(p.GetName(), rows[i].name);
      EXPECT_EQ(p.GetType(), rows[i].type);
      EXPECT_EQ(p.GetMin(), rows[i].min);
      EXPECT_EQ(p.GetMax(), rows[i].max);
      EXPECT_EQ(p.GetDefault(), rows[i].value);
      EXPECT_STREQ(p.GetUnit(), rows[i].unit);
      EXPECT_EQ(ParamText(p, 12.34), rows[i].text);
    }
  };
  check(channel.GetInputParamsInfo(), inputs, 4);
  check(channel.GetOutputParamsInfo(), outputs, 6);

  const IFilter::ICurvesInfo& curves = channel.GetOutputCurvesInfo();
  ASSERT_EQ(curves.GetCount(), 3);
  const char* names[] = {"Frequency Response (Gain)", "Frequency Response (Gain) 1", "Frequency Response (Gain) 2"};
  for (int i = 0; i < 3; ++i) {
    const auto& curve = *curves.GetAt(i);
    EXPECT_STREQ(curve.GetName(), names[i]);
    EXPECT_STREQ(curve.GetDescription(), "");
    EXPECT_STREQ(curve.GetXInfo().GetName(), "Frequency");
    EXPECT_EQ(curve.GetXInfo().GetMin(), 20);
    EXPECT_EQ(curve.GetXInfo().GetMax(), 22000);
    EXPECT_EQ(curve.GetXInfo().GetDefault(), 20);
    EXPECT_STREQ(curve.GetXInfo().GetUnit(), "Hz");
    EXPECT_STREQ(curve.GetYInfo().GetName(), "Gain");
    // The curve's values are linear factors although the unit reads dB: 0.001 and 1000 are -60 and
    // +60 dB, the range of the Gain parameter, and the default 1 is 0 dB.
    EXPECT_NEAR(curve.GetYInfo().GetMin(), 0.001, 1e-15);
    EXPECT_NEAR(curve.GetYInfo().GetMax(), 1000, 1e-9);
    EXPECT_EQ(curve.GetYInfo().GetDefault(), 1);
    EXPECT_STREQ(curve.GetYInfo().GetUnit(), "dB");
  }

  const IConstFilterProductInfo& product = channel.GetProductInfo();
  EXPECT_STREQ(product.GetManufacturer(), "Tessaly Audio");
  EXPECT_STREQ(product.GetName(), "Mixer Channel");
  EXPECT_STREQ(product.GetVersion(), "1");
  EXPECT_STREQ(product.GetDescription(), "");
  EXPECT_EQ(product.GetKind(), 7);
  EXPECT_EQ(channel.GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(channel.GetProcessInfo()->GetOutputs().GetCount(), 2);
  // Both sides are pointers, so this demands the same object and not merely an equal description.
  EXPECT_EQ(channel.GetCurrentIOConfiguration(), channel.GetProcessInfo());

  // Tail: the hold follower's 1.5 s plus a 70 dB fall at 0.8 s per 20 dB.
  EXPECT_EQ(channel.GetTailLength(), 0);
  CFixture initialised;
  // 1.5 s is 66150 frames; 70 dB at 0.8 s per 20 dB is 2.8 s, or 123480 frames.
  EXPECT_EQ(initialised.channel.GetTailLength(), 66150 + 123480);
}

TEST(StereoMixerChannel, GainSpreadAndPanShapeEachFrame) {
  struct CCase {
    double gain, spread, pan;
    float left, right;
    float expectedLeft, expectedRight;
  };
  // The spread rows fit left' = (left - s * right) / (1 + |s|) with s = spread / 100, and the same
  // with the sides swapped. For s = 0.5 and the frame (1, 0) that is 1 / 1.5 and -0.5 / 1.5. Pan p
  // scales the sides by (1 - p) and (1 + p) over 1 + |p|: at -50 % the right side gets 0.5 / 1.5,
  // so 0.6 becomes 0.2.
  const CCase cases[] = {
      {0, 0, 0, 0.3f, -0.7f, 0.3f, -0.7f},
      {0, -100, 0, 1.0f, 0.0f, 0.5f, 0.5f},   // mono average
      {0, 100, 0, 1.0f, 0.25f, 0.375f, -0.375f},  // half difference
      {0, 50, 0, 1.0f, 0.0f, 1.0f / 1.5f, -0.5f / 1.5f},
      {0, 0, -50, 0.6f, 0.6f, 0.6f, 0.2f},    // the louder side keeps the gain
      {20, 0, 0, 0.25f, -0.5f, 2.5f, -5.0f},
      {-6, -100, 100, 0.5f, 0.5f, 0.0f, 0.5f * 0.501187f},
  };
  for (const CCase& c : cases) {
    // A new fixture per row keeps the settings of one case out of the next.
    CFixture f;
    f.values.Set(CStereoMixerChannel::kGainParam, c.gain);
    f.values.Set(CStereoMixerChannel::kSpreadParam, c.spread);
    f.values.Set(CStereoMixerChannel::kPanParam, c.pan);
    CChannelBuffers& out = f.Run(4, c.left, c.right);
    SCOPED_TRACE(std::to_string(c.gain) + " dB, spread " + std::to_string(c.spread) + ", pan " +
                 std::to_string(c.pan));
    // Frame 0 is held to the final value like the others: a value set between blocks applies at
    // once, without a ramp.
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(out.At(0, i), c.expectedLeft, 2e-6);
      EXPECT_NEAR(out.At(1, i), c.expectedRight, 2e-6);
    }
  }

  // At 0 dB, no spread and no pan the frames pass exactly.
  CFixture neutral;
  neutral.values.Set(CStereoMixerChannel::kGainParam, 0.0);
  CChannelBuffers& same = neutral.Run(3, 0.123456f, -0.987654f);
  // Compared without tolerance, so the combined factor has to be exactly 1 and not just close to
  // it.
  EXPECT_EQ(same.At(0, 2), 0.123456f);
  EXPECT_EQ(same.At(1, 2), -0.987654f);

  // Pan +100 % leaves the left side about 159 dB down and passes the right.
  CFixture right;
  right.values.Set(CStereoMixerChannel::kPanParam, 100.0);
  CChannelBuffers& panned = right.Run(2, 1.0f, 0.75f);
  // The left side is not quite zero because pan is scaled by 0.01f, which is slightly below 0.01.
  // For 100 % this leaves 1 - pan at about 2.2e-8; halved by the division by 1 + pan it is 1.1e-8,
  // or -159 dB.
  EXPECT_NEAR(dB(panned.At(0, 1)), -159.0, 0.5);
  EXPECT_NEAR(panned.At(1, 1), 0.75f, 1e-7);
}

TEST(StereoMixerChannel, PassesItsInputUntilItsFirstUpdateAndIgnoresUpdatesBeforeInitialize) {
  CStereoMixerChannel channel;
  CInputValues values(channel);
  values.Set(CStereoMixerChannel::kGainParam, 20.0);  // before Initialize: nothing
  EXPECT_EQ(channel.GetRamp(0).gain, 1.0);
  EXPECT_EQ(channel.GetNormalizedGain(), 1.0f);

  CFilterSetup setup;
  // With the defaults left out, Initialize brings no parameter update, so the first block shows
  // the state the channel was constructed with.
  setup.applyDefaults = false;
  channel.Initialize(kRate, setup);
  CChannelBuffers in(2, 2, 0.5f), out(2, 2);
  channel.Process(MakeBlock(&in.Streams(), &out.Streams(), 2));
  EXPECT_EQ(out.At(0, 1), 0.5f);
  EXPECT_EQ(out.At(1, 1), 0.5f);

  values.Set(CStereoMixerChannel::kGainParam, 20.0);
  channel.Process(MakeBlock(&in.Streams(), &out.Streams(), 2));
  // 20 dB is a factor of 10, so 0.5 becomes 5. The same call that had no effect before Initialize
  // works now.
  EXPECT_NEAR(out.At(0, 1), 5.0f, 1e-6);
}

TEST(StereoMixerChannel, MetersFollowPeaksHoldThemAndKeepTheMaximum) {
  // A full-scale sine, slowly swelling so that its last peaks are its
  // highest: the hold counts from the last rise.
  CFixture f;
  f.RunSine(44100, 0.99, 1.0);
  // The peak already falls between the crests of the sine: at 20 dB per 26460 frames it loses
  // about 0.03 dB over a period of 44.1 frames. That is why its tolerance is wider than those of
  // the hold and the maximum.
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), 0.0, 0.05);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakHoldLeft), 0.0, 0.01);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), 0.0, 0.01);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakRight), f.Meter(CStereoMixerChannel::kPeakLeft), 1e-12);
  // Later falls are measured from this reading, not from 0 dB, so the small loss since the last
  // crest does not count against them.
  const double start = f.Meter(CStereoMixerChannel::kPeakLeft);

  // The peak falls 20 dB per 0.6 s.
  f.RunSilence(26460);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), start - 20.0, 0.02);
  f.RunSilence(26460);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), start - 40.0, 0.02);
  // The hold stays 1.5 s from the last rise (at most a period before the
  // stop), then falls 20 dB per 0.8 s.
  f.RunSilence(66150 - 2 * 26460 - 50);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakHoldLeft), 0.0, 0.01);
  // Now 35280 frames, or 0.8 s, past the hold time. A last rise up to 44 frames early adds at most
  // 0.025 dB of fall, within the tolerance.
  f.RunSilence(50 + 35280);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakHoldLeft), -20.0, 0.05);
  // After 101430 silent frames the peak would be some 77 dB down, so the reading rests on the
  // scale's lower end.
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), -60.0, 1e-9);
  // The maximum stays.
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), 0.0, 0.01);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakRight), 0.0, 0.01);

  // "Reset Max" clears the maxima whenever it changes state; Reset keeps
  // them.
  f.values.Set(CStereoMixerChannel::kResetMaxParam, 1.0);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), -60.0, 1e-9);
  // The parameter is already 1, so neither this call nor the one after the sine is a change, and
  // the new maximum of 0.5, or -6.02 dB, survives.
  f.values.Set(CStereoMixerChannel::kResetMaxParam, 1.0);
  f.RunSine(441, 0.5, 0.5);
  f.values.Set(CStereoMixerChannel::kResetMaxParam, 1.0);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), -6.02, 0.01);
  f.channel.Reset();
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), -60.0, 1e-9);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakHoldLeft), -60.0, 1e-9);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), -6.02, 0.01);
  // Going back from 1 to 0 is a change as well and clears the maximum just as 0 to 1 did.
  f.values.Set(CStereoMixerChannel::kResetMaxParam, 0.0);
  EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), -60.0, 1e-9);
}

TEST(StereoMixerChannel, MetersReadOverLevelsUpToTenDecibels) {
  struct CCase {
    float magnitude;
    double peak, maximum;
  };
  // Peak and hold stop at 0 dB while the maximum reads on to 10 dB: 2.0 gives 0 and 6.02, and 4.0,
  // really 12.04 dB, is held at 10. The sign of a sample makes no difference.
  const CCase cases[] = {
      {0.0f, -60.0, -60.0},     // silence reads -60 dB on every meter
      {0.0005f, -60.0, -60.0},  // below the scale
      {0.5f, -6.0206, -6.0206}, {2.0f, 0.0, 6.0206}, {-2.0f, 0.0, 6.0206}, {4.0f, 0.0, 10.0},
  };
  for (const CCase& c : cases) {
    CFixture f;
    // A single frame is enough, since the meters rise at once to a louder level.
    f.Run(1, c.magnitude, 0.0f);
    SCOPED_TRACE(c.magnitude);
    EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakLeft), c.peak, 0.01);
    EXPECT_NEAR(f.Meter(CStereoMixerChannel::kPeakHoldLeft), c.peak, 0.01);
    EXPECT_NEAR(f.Meter(CStereoMixerChannel::kMaxPeakLeft), c.maximum, 0.01);
    for (int output : {CStereoMixerChannel::kPeakRight, CStereoMixerChannel::kPeakHoldRight,
                       CStereoMixerChannel::kMaxPeakRight})
      EXPECT_NEAR(f.Meter(output), -60.0, 1e-9);
  }
}

TEST(StereoMixerChannel, MeterTablesInterpolateWithinTheirRange) {
  struct CCase {
    double x, level, overLevel;
  };
  // One function covers -60 to 0 dB and the other 0 to 10 dB, each resting at its nearer end
  // outside its span. An input of 0.5 gives -6.02 and 0, while 2.0 gives 0 and 6.02. Negative
  // input and not-a-number land at the lower end of both.
  const CCase cases[] = {
      {0.001, -60.0, 0.0}, {0.5, -6.0206, 0.0}, {1.0, 0.0, 0.0},   {2.0, 0.0, 6.0206},
      {3.16228, 0.0, 10.0}, {50.0, 0.0, 10.0},  {-1.0, -60.0, 0.0}, {kNaN, -60.0, 0.0},
  };
  for (const CCase& c : cases) {
    EXPECT_NEAR(MeterLevelTodB(c.x), c.level, 1e-3) << c.x;
    EXPECT_NEAR(MeterOverLevelTodB(c.x), c.overLevel, 1e-3) << c.x;
  }
}

TEST(StereoMixerChannel, ResponsesFollowGainAndPanAndFlagOnlyChanges) {
  CFixture f;
  IFilter::IDirtyFlags& flags = f.channel.GetOutputCurvesDirty();
  // Reads and clears each flag in one go, so a call reports the changes since the call before it.
  // An extra call would swallow flags that a later check expects.
  auto flagged = [&flags] {
    std::vector<bool> result;
    for (int i = 0; i < flags.GetCount(); ++i) {
      result.push_back(flags.GetAt(i)->IsDirty());
      flags.GetAt(i)->ClearDirty();
    }
    return result;
  };
  f.channel.SyncOutputs();
  EXPECT_EQ(flagged(), (std::vector<bool>{true, true, true}));  // from 0 to 1

  f.values.Set(CStereoMixerChannel::kGainParam, 6.0);
  f.values.Set(CStereoMixerChannel::kPanParam, 50.0);
  f.channel.SyncOutputs();
  const IFilter::ICurvesValues& curves = f.channel.GetOutputCurvesValues();
  // 6 dB is a factor of 1.99526. Curve 0 is the gain without pan, curves 1 and 2 are the left and
  // right sides: pan 50 % leaves the right at full gain and the left at 0.5 / 1.5 of it, 0.66509.
  EXPECT_NEAR(curves.GetValue(0).Evaluate(1000.0), 1.99526, 1e-5);
  EXPECT_NEAR(curves.GetValue(1).Evaluate(1000.0), 0.66509, 1e-5);
  EXPECT_NEAR(curves.GetValue(2).Evaluate(1000.0), 1.99526, 1e-5);
  EXPECT_EQ(flagged(), (std::vector<bool>{true, true, true}));

  f.channel.SyncOutputs();
  EXPECT_EQ(flagged(), (std::vector<bool>{false, false, false}));
  // Spread leaves the responses alone; pan moves only the sides.
  f.values.Set(CStereoMixerChannel::kSpreadParam, -40.0);
  f.channel.SyncOutputs();
  EXPECT_EQ(flagged(), (std::vector<bool>{false, false, false}));
  f.values.Set(CStereoMixerChannel::kPanParam, -50.0);
  f.channel.SyncOutputs();
  // The sides trade values, 0.66509 for 1.99526, while curve 0 stays at 1.99526 and is not
  // flagged.
  EXPECT_EQ(flagged(), (std::vector<bool>{false, true, true}));
}

TEST(StereoMixerChannel, ParameterRampsMoveSampleBySample) {
  CFixture f;
  CBlockVariations variations(f.channel);
  variations.Change(CStereoMixerChannel::kGainParam, 6.0);
  variations.Change(CStereoMixerChannel::kPanParam, 64.0);
  const int n = 64;
  CChannelBuffers in(2, n, 0.5f), out(2, n);
  f.channel.Process(MakeBlock(&in.Streams(), &out.Streams(), n, &variations.Prepare(n)));
  // Steps of 9 from 0 reach 63, so both the first and the last frame of the block are checked.
  for (int i = 0; i < n; i += 9) {
    // Gain moves evenly in decibels and pan evenly in percent, here 1 % per frame. At i = 9 the
    // gain is 1.102 and pan 0.09, so the right side gives 0.5 * 1.102 = 0.551 and the left 0.551 *
    // 0.91 / 1.09 = 0.460.
    const double gain = std::pow(10.0, 0.05 * 6.0 * i / n);
    const double pan = 0.01 * i;
    const double normalized = gain / (1.0 + pan);
    SCOPED_TRACE(i);
    EXPECT_NEAR(out.At(0, i), 0.5 * (1.0 - pan) * normalized, 1e-5);
    EXPECT_NEAR(out.At(1, i), 0.5 * (1.0 + pan) * normalized, 1e-5);
  }
  // The block ends on the end values exactly.
  EXPECT_DOUBLE_EQ(f.channel.GetRamp(0).gain, std::pow(10.0, 0.3));
  EXPECT_DOUBLE_EQ(f.channel.GetRamp(0).pan, 64.0 * double(0.01f));
}

TEST(StereoMixerChannel, TooFewStreamsClearTheOutputsAndKeepTheBlocksValues) {
  CFixture f;
  CBlockVariations variations(f.channel);
  variations.Change(CStereoMixerChannel::kGainParam, -20.0);
  // One input stream is too few for two channels. The 0.7 fill shows that the outputs are really
  // cleared and not left alone.
  CChannelBuffers in(1, 8, 0.5f), out(2, 8, 0.7f);
  f.channel.Process(MakeBlock(&in.Streams(), &out.Streams(), 8, &variations.Prepare(8)));
  EXPECT_EQ(out.Channel(0), std::vector<float>(8, 0.0f));
  EXPECT_EQ(out.Channel(1), std::vector<float>(8, 0.0f));
  // The block's end value of -20 dB is taken over although no audio was mixed; otherwise the next
  // block would start from the old gain.
  EXPECT_DOUBLE_EQ(f.channel.GetRamp(0).gain, 0.1);
}

TEST(StereoMixerChannel, CopiesCarryTheMetersAndStartNeutral) {
  CFixture f;
  f.values.Set(CStereoMixerChannel::kGainParam, 6.0);
  f.values.Set(CStereoMixerChannel::kPanParam, 100.0);
  f.Run(4, 0.8f, 0.9f);
  // Writes the meter readings into the output values first, so the copy has something to carry
  // over.
  f.channel.UpdateOutputs();
  std::unique_ptr<IFilter> clone(f.channel.Clone());
  const CStereoMixerChannel& copy = dynamic_cast<const CStereoMixerChannel&>(*clone);

  EXPECT_EQ(copy.GetPeakFollower().envelopes[1], f.channel.GetPeakFollower().envelopes[1]);
  // The right side peaks at 0.9 * 1.99526 = 1.80. A meter placed before the gain would have seen
  // 0.9, so the levels are those after the gain.
  EXPECT_GT(copy.GetPeakFollower().maxima[1], 1.5f);
  EXPECT_EQ(copy.GetPeakFollower().maxima[1], f.channel.GetPeakFollower().maxima[1]);
  EXPECT_EQ(copy.GetHoldFollower().holdSamples, 66150);
  EXPECT_EQ(copy.GetHoldFollower().envelopes[1], f.channel.GetHoldFollower().envelopes[1]);
  EXPECT_EQ(copy.GetOutputParamsValues().GetValue(CStereoMixerChannel::kMaxPeakRight),
            f.channel.GetOutputParamsValues().GetValue(CStereoMixerChannel::kMaxPeakRight));
  EXPECT_EQ(copy.GetTailLength(), f.channel.GetTailLength());
  // Neutral settings, and a gain that agrees with them.
  EXPECT_EQ(copy.GetRamp(0).gain, 1.0);
  EXPECT_EQ(copy.GetRamp(0).pan, 0.0);
  EXPECT_EQ(copy.GetNormalizedGain(), 1.0f);
  EXPECT_NE(&copy.GetOutputCurvesValues().GetValue(0), &f.channel.GetOutputCurvesValues().GetValue(0));
  // The copy's curve list must point at the copy's own responses; pointing into the source would
  // dangle once the source is destroyed.
  EXPECT_EQ(&copy.GetOutputCurvesValues().GetValue(2), &copy.GetResponse(2));
}
