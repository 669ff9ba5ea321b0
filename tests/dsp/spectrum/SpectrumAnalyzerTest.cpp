/*
 * Checks a spectrum analyzer from its descriptions through to the levels it publishes. Most tests
 * go through CFixture: parameters are set by index through its input values, Feed runs a sine
 * through Process, and Publish calls UpdateOutputs and then SyncOutputs, after which the curves
 * can be read. Curves alternate per channel, instant at even indexes and max at odd ones. Expected
 * numbers rest on the fixture's defaults of 44100 Hz and Precision 7, which give an FFT size of
 * 2048. Tests about construction, cloning and allocation look at state the fixture would otherwise
 * hide or change.
 */
#include "dsp/spectrum/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/dsp/support/ScopeTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Pollux::Audio::DSP;
using Pollux::Audio::DSP::Filters::CSpectrumAnalyzer;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The limits set here come back as the curve ranges in PublishesTwoCurvesPerChannel, and 22000 Hz
// also decides the bin counts expected in FramesAndBinsFollowTheSettings, so changing one means
// recomputing those numbers.
CSpectrumAnalyzer::CConfiguration Configuration(int channels, double minFrequency = 20.0) {
  CSpectrumAnalyzer::CConfiguration configuration;
  configuration.channelCount = channels;
  configuration.minFrequency = minFrequency;
  configuration.maxFrequency = 22000.0;
  configuration.minGain = -120.0;
  return configuration;
}

// An analyzer initialised at a rate (defaults applied), without start
// offsets, with its input values; Feed pushes a sine at the centre of one
// bin of the current FFT size into every channel.
struct CFixture {
  // A rate of 0 skips Initialize altogether, which leaves an analyzer that has never been given a
  // sample rate. The analyzer member is declared before values because values is built from it.
  explicit CFixture(double rate = 44100.0, int channels = 1) : analyzer(Configuration(channels)), values(analyzer) {
    if (rate != 0.0) Initialize(rate);
  }
  void Initialize(double rate) {
    analyzer.Initialize(rate, CFilterSetup());
    ClearOffsets();
  }
  void ClearOffsets() {
    // Construction leaves one offset between 0 and 1 in all channels. Setting it to 0 after each
    // Initialize gives tests that count samples a known starting point, and the Reset follows so
    // that it runs with the new offsets in place.
    for (int c = 0; c < analyzer.GetChannelCount(); ++c) analyzer.GetAnalyzer(c).startOffset = 0.0;
    analyzer.Reset();
  }
  // The sample counter t carries on between calls, so consecutive feeds join without a jump in
  // phase. Wrapping it at the FFT size n is seamless because the sine makes exactly bin cycles in
  // n samples, for instance 100 cycles in 2048. The size is read anew on each call and must not be
  // 0, so the analyzer has to be initialised first. An amplitude of 0 feeds silence but still
  // advances t.
  void Feed(int samples, int bin, double amplitude = 1.0) {
    const int n = analyzer.GetAnalyzer(0).GetFFTSize();
    CChannelBuffers input(analyzer.GetChannelCount(), samples);
    for (int i = 0; i < samples; ++i, ++t)
      for (int c = 0; c < analyzer.GetChannelCount(); ++c)
        input.At(c, i) = float(amplitude * std::sin(2.0 * M_PI * double(bin) * double(t % n) / n));
    analyzer.Process(MakeBlock(&input.Streams(), nullptr, samples));
  }
  // The order matters: UpdateOutputs works out new levels, but readers see them only after
  // SyncOutputs.
  void Publish() {
    analyzer.UpdateOutputs();
    analyzer.SyncOutputs();
  }
  // Channel c has its instant curve at index 2c and its max curve at 2c + 1. The cast is to a
  // reference, so a curve of another type throws instead of giving null.
  const CSpectrumAnalyzer::CCurve& Published(int index) const {
    return dynamic_cast<const CSpectrumAnalyzer::CCurve&>(analyzer.GetOutputCurvesValues().GetValue(index));
  }
  double Level(int index, int bin) const { return Published(index).GetTable().Sample(bin); }

  CSpectrumAnalyzer analyzer;
  CInputValues values;
  long t = 0;
};

TEST(SpectrumAnalyzer, DescribesItsProductParametersAndProcess) {
  CSpectrumAnalyzer analyzer(Configuration(3));
  const IConstFilterProductInfo& product = analyzer.GetProductInfo();
  EXPECT_STREQ(product.GetManufacturer(), "Tessaly Audio");
  EXPECT_STREQ(product.GetName(), "Spectrum Analyzer");
  EXPECT_STREQ(product.GetVersion(), "1.0");
  EXPECT_STREQ(product.GetDescription(), "Spectrum Analyzer");
  EXPECT_EQ(product.GetKind(), 7);

  struct CParam {
    const char* name;
    int type;
    double min, max, value;
    const char* unit;
  };
  const CParam params[] = {
      {"Precision", 1, 1, 10, 7, ""},     {"Speed", 2, 0, 200, 100, "%"},
      {"Attack", 2, 0, 5000, 0, "ms"},    {"Release", 2, 0, 5000, 300, "ms"},
      {"Peak Reset", 2, 0, 60, 0, "dB/s"}, {"Abs Threshold", 2, -120, 0, -120, "dB"},
      {"Rel Threshold", 2, 0, 100, 0, "%"},
  };
  const IFilter::IParamsInfo& info = analyzer.GetInputParamsInfo();
  // The loop below indexes the expected table with i, so the count must be asserted first, and the
  // table must list the parameters in index order.
  ASSERT_EQ(info.GetCount(), CSpectrumAnalyzer::kParamCount);
  for (int i = 0; i < info.GetCount(); ++i) {
    const auto& p = *info.GetAt(i);
    EXPECT_STREQ(p.GetName(), params[i].name);
    EXPECT_EQ(p.GetType(), params[i].type) << params[i].name;
    EXPECT_EQ(p.GetMin(), params[i].min) << params[i].name;
    EXPECT_EQ(p.GetMax(), params[i].max) << params[i].name;
    EXPECT_EQ(p.GetDefault(), params[i].value) << params[i].name;
    EXPECT_STREQ(p.GetUnit(), params[i].unit);
  }
  EXPECT_STREQ(info.GetAt(0)->GetDescription(), "Precision of the audio to frequencies transform.");

  EXPECT_EQ(analyzer.GetProcessInfo()->GetInputs().GetCount(), 3);
  EXPECT_EQ(analyzer.GetProcessInfo()->GetOutputs().GetCount(), 0);
  EXPECT_EQ(analyzer.GetProcessInfo()->GetAlternativeConfigurations().GetCount(), 0);
}

TEST(SpectrumAnalyzer, PublishesTwoCurvesPerChannel) {
  struct CCase {
    int channels;
    std::vector<std::string> names;
  };
  const CCase cases[] = {
      {1, {"Instant Spectrum", "Max Spectrum"}},
      {2, {"Instant Spectrum(0)", "Max Spectrum(0)", "Instant Spectrum(1)", "Max Spectrum(1)"}},
  };
  for (const CCase& c : cases) {
    CSpectrumAnalyzer analyzer(Configuration(c.channels, 20.0));
    const IFilter::ICurvesInfo& curves = analyzer.GetOutputCurvesInfo();
    // Asserted rather than expected, because the loop reads the expected names by the curve's
    // index.
    ASSERT_EQ(curves.GetCount(), int(c.names.size()));
    ASSERT_EQ(analyzer.GetOutputCurvesValues().GetCount(), int(c.names.size()));
    ASSERT_EQ(analyzer.GetOutputCurvesDirty().GetCount(), int(c.names.size()));
    for (int i = 0; i < curves.GetCount(); ++i) {
      const auto& curve = *curves.GetAt(i);
      EXPECT_EQ(curve.GetName(), c.names[std::size_t(i)]);
      const bool instant = i % 2 == 0;
      EXPECT_STREQ(curve.GetXInfo().GetName(), "Frequency");
      EXPECT_STREQ(curve.GetXInfo().GetUnit(), "Hz");
      // The two kinds of curve differ only in where their frequency axis starts: with 20 Hz
      // configured, the instant curve starts at 20 and the max curve at 10.
      EXPECT_EQ(curve.GetXInfo().GetMin(), instant ? 20.0 : 10.0);
      EXPECT_EQ(curve.GetXInfo().GetDefault(), instant ? 20.0 : 10.0);
      EXPECT_EQ(curve.GetXInfo().GetMax(), 22000.0);
      EXPECT_STREQ(curve.GetYInfo().GetName(), "Gain");
      EXPECT_STREQ(curve.GetYInfo().GetUnit(), "dB");
      EXPECT_EQ(curve.GetYInfo().GetMin(), -120.0);
      EXPECT_EQ(curve.GetYInfo().GetDefault(), -120.0);
      EXPECT_EQ(curve.GetYInfo().GetMax(), 0.0);
      // The published curves start empty.
      EXPECT_EQ(analyzer.GetOutputCurvesValues().GetValue(i).Evaluate(100.0), 0.0);
    }
  }
}

TEST(SpectrumAnalyzer, ConstructionSetsTheFloorAndOneStartOffsetForAllChannels) {
  // Built without the fixture, whose ClearOffsets would overwrite the offset under test.
  CSpectrumAnalyzer analyzer(Configuration(2));
  const double offset = analyzer.GetAnalyzer(0).startOffset;
  EXPECT_GE(offset, 0.0);
  EXPECT_LE(offset, 1.0);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(analyzer.GetAnalyzer(c).floorLevel, CSpectrumAnalyzer::kFloor);
    EXPECT_FALSE(analyzer.GetAnalyzer(c).shrinkBuffers);
    EXPECT_EQ(analyzer.GetAnalyzer(c).startOffset, offset);
  }
}

TEST(SpectrumAnalyzer, FFTSizeFollowsPrecisionAndSampleRate) {
  struct CRate {
    double rate;
    int smallest;  // at Precision 1, doubling up to Precision 10
  };
  for (const CRate& r : {CRate{44100, 32}, CRate{48000, 32}, CRate{88200, 64}, CRate{96000, 64}}) {
    CFixture s(r.rate);
    for (int precision = 1; precision <= 10; ++precision) {
      s.values.Set(CSpectrumAnalyzer::kPrecisionParam, precision);
      // Each step of Precision doubles the size: at 44100 Hz, Precision 7 gives 32 << 6 = 2048,
      // and at 96000 Hz it gives 64 << 6 = 4096.
      EXPECT_EQ(s.analyzer.GetAnalyzer(0).GetFFTSize(), r.smallest << (precision - 1))
          << r.rate << " Hz, Precision " << precision;
    }
  }

  // Values outside the range act as its ends, NaN as the default, and no
  // size falls below 16.
  struct CCase {
    double rate, precision;
    int expected;
  };
  // A fractional Precision is cut down, not rounded: 7.9 gives 2048 just as 7 does. The rates of
  // 8000, 1000 and 500 Hz all end at the minimum of 16.
  const CCase cases[] = {
      {44100, 0, 32}, {44100, -3, 32}, {44100, kNaN, 2048}, {44100, 11, 16384}, {44100, 7.9, 2048},
      {8000, 1, 16},  {1000, 1, 16},   {500, 1, 16},        {96000, 7, 4096},
  };
  for (const CCase& c : cases) {
    CFixture s(c.rate);
    s.values.Set(CSpectrumAnalyzer::kPrecisionParam, c.precision);
    EXPECT_EQ(s.analyzer.GetAnalyzer(0).GetFFTSize(), c.expected) << c.rate << " Hz, Precision " << c.precision;
  }
}

TEST(SpectrumAnalyzer, FramesAndBinsFollowTheSettings) {
  struct CCase {
    double rate, precision, speed;
    int frames, bins;
  };
  // The bin counts agree with round(22000 * size / rate) + 1. At 44100 Hz and size 2048 that is
  // round(1021.68) + 1 = 1023, and at size 16384 it is round(8173.42) + 1 = 8174. Speed changes
  // only the number of frames: at size 16384 the values 0, 100 and 200 give 1, 4 and 7.
  const CCase cases[] = {
      {44100, 7, 100, 1, 1023},  {48000, 7, 100, 1, 940},  {44100, 10, 100, 4, 8174},
      {44100, 10, 200, 7, 8174}, {44100, 10, 0, 1, 8174},   {96000, 10, 100, 4, 7510},
  };
  for (const CCase& c : cases) {
    CFixture s(c.rate);
    s.values.Set(CSpectrumAnalyzer::kPrecisionParam, c.precision);
    s.values.Set(CSpectrumAnalyzer::kSpeedParam, c.speed);
    const CSpectrumAnalyzer::CAnalyzer& a = s.analyzer.GetAnalyzer(0);
    EXPECT_EQ(a.GetFrameCount(), c.frames) << c.rate << " Hz, " << c.precision << ", " << c.speed;
    EXPECT_EQ(a.instantTable.GetTable().GetCount(), c.bins) << c.rate << " Hz, " << c.precision;
  }
}

TEST(SpectrumAnalyzer, NothingIsConfiguredWithoutASampleRate) {
  CFixture s(0.0);
  // The parameter change reaches the analyzer, but without a rate it must not lead to a transform
  // size, a gate or a tail.
  s.values.Set(CSpectrumAnalyzer::kPrecisionParam, 5);
  const CSpectrumAnalyzer::CAnalyzer& a = s.analyzer.GetAnalyzer(0);
  EXPECT_EQ(a.GetFFTSize(), 0);
  EXPECT_FALSE(a.absoluteThresholdOn);
  EXPECT_FALSE(a.relativeThresholdOn);
  EXPECT_EQ(s.analyzer.GetTailLength(), 0);
}

TEST(SpectrumAnalyzer, ThresholdParametersSwitchTheGatesOn) {
  CFixture s;
  // The reference is kept across the parameter changes below, so they must show in this same
  // channel object.
  const CSpectrumAnalyzer::CAnalyzer& a = s.analyzer.GetAnalyzer(0);
  // Both gates are already on at the default parameter values once a rate is known, even though a
  // relative threshold of 0 gates nothing out by itself.
  EXPECT_TRUE(a.absoluteThresholdOn);
  EXPECT_TRUE(a.relativeThresholdOn);
  // The absolute threshold is held as a power ratio, 10^(dB / 10): -120 dB becomes 1e-12 and -30
  // dB becomes 1e-3. The relative one is a fraction, so 25 % becomes 0.25.
  EXPECT_DOUBLE_EQ(a.absoluteThreshold, 1e-12);
  EXPECT_EQ(a.relativeThreshold, 0.0);
  s.values.Set(CSpectrumAnalyzer::kAbsThresholdParam, -30);
  s.values.Set(CSpectrumAnalyzer::kRelThresholdParam, 25);
  EXPECT_DOUBLE_EQ(a.absoluteThreshold, 1e-3);
  EXPECT_DOUBLE_EQ(a.relativeThreshold, 0.25);
}

TEST(SpectrumAnalyzer, PublishesTheLevelsOfEachChannelOnSync) {
  CFixture s(44100.0, 2);
  const int bin = 100;
  // Two full transforms of 2048 samples, with the tone at bin 100, or about 2153 Hz.
  s.Feed(2 * 2048, bin);
  s.analyzer.UpdateOutputs();
  // Only a sync publishes.
  EXPECT_EQ(s.Published(0).GetTable().GetCount(), 0);
  EXPECT_FALSE(s.analyzer.GetOutputCurvesDirty().GetAt(0)->IsDirty());
  s.analyzer.SyncOutputs();
  for (int index = 0; index < 4; ++index) {
    EXPECT_TRUE(s.analyzer.GetOutputCurvesDirty().GetAt(index)->IsDirty());
    // Cleared here so that the second sync below would be caught if it raised a flag without new
    // data.
    s.analyzer.GetOutputCurvesDirty().GetAt(index)->ClearDirty();
    ASSERT_EQ(s.Published(index).GetTable().GetCount(), 1023);
    // A sine of amplitude 1 reads as half its amplitude, 20 * log10(0.5) = -6.02 dB. Reading by
    // bin and evaluating the curve at that bin's frequency must agree.
    EXPECT_NEAR(s.Level(index, bin), -6.02, 0.05) << index;
    EXPECT_NEAR(s.analyzer.GetOutputCurvesValues().GetValue(index).Evaluate(bin * 44100.0 / 2048), -6.02, 0.05);
    // Bin 400 is far from the tone and must sit exactly on the floor, not merely near it.
    EXPECT_EQ(s.Level(index, bin + 300), CSpectrumAnalyzer::kFloor);
  }
  // Nothing new: a sync leaves the curves and their flags.
  s.analyzer.SyncOutputs();
  for (int index = 0; index < 4; ++index) EXPECT_FALSE(s.analyzer.GetOutputCurvesDirty().GetAt(index)->IsDirty());
}

TEST(SpectrumAnalyzer, MaxCurveFallsByThePeakResetSinceTheLastUpdate) {
  for (double reset : {0.0, 60.0}) {
    CFixture s;
    // With no release the instant level drops to the floor as soon as silence fills the transform,
    // which leaves the max curve's fall as the only decay to measure.
    s.values.Set(CSpectrumAnalyzer::kReleaseParam, 0);
    s.values.Set(CSpectrumAnalyzer::kPeakResetParam, reset);
    const int bin = 100;
    s.Feed(2048, bin);
    s.Publish();
    const double peak = s.Level(1, bin);
    s.Feed(3 * 2048, bin, 0.0);
    s.Publish();
    EXPECT_EQ(s.Level(0, bin), CSpectrumAnalyzer::kFloor);
    // The fall depends on the samples fed since the last update, not on the number of updates. At
    // 60 dB/s, 6144 samples lower the peak by 60 / 44100 * 6144, about 8.36 dB, and at 0 the peak
    // holds.
    EXPECT_DOUBLE_EQ(s.Level(1, bin), peak - reset / 44100.0 * 3 * 2048) << reset;
  }
}

TEST(SpectrumAnalyzer, TailCoversTheReleaseAndTwoFrames) {
  CFixture s;
  // The release counts ten times over: 300 ms is 13230 samples, so 132300 + 2 * 2048 = 136396. NaN
  // falls back to the default of 300 ms, and -10 acts as 0, which leaves only the two frames,
  // 4096.
  EXPECT_EQ(s.analyzer.GetTailLength(), 136396);
  s.values.Set(CSpectrumAnalyzer::kReleaseParam, kNaN);
  EXPECT_EQ(s.analyzer.GetTailLength(), 136396);
  s.values.Set(CSpectrumAnalyzer::kReleaseParam, -10);
  EXPECT_EQ(s.analyzer.GetTailLength(), 4096);
}

TEST(SpectrumAnalyzer, ABlockWithTooFewInputsIsSkipped) {
  CFixture s(44100.0, 2);
  CChannelBuffers one(1, 4096, 0.5f);
  s.analyzer.Process(MakeBlock(&one.Streams(), nullptr, 4096));
  // Channel 0 did have an input, yet it must not advance either, so the channels stay in step.
  EXPECT_EQ(s.analyzer.GetAnalyzer(0).GetSamplesSinceUpdate(), 0);
  EXPECT_EQ(s.analyzer.GetAnalyzer(1).GetSamplesSinceUpdate(), 0);
}

TEST(SpectrumAnalyzer, BlockVariationsApplyTheirStartAndEndValues) {
  CFixture s;
  TestSupport::CBlockVariations variations(s.analyzer);
  variations.SetStart(CSpectrumAnalyzer::kPrecisionParam, 5);
  variations.Change(CSpectrumAnalyzer::kPrecisionParam, 6);
  CChannelBuffers input(1, 64);
  s.analyzer.Process(MakeBlock(&input.Streams(), nullptr, 64, &variations.Prepare(64)));
  // The end value stays in force after the block: Precision 6 gives 32 << 5 = 1024, while the
  // start value 5 would have given 512.
  EXPECT_EQ(s.analyzer.GetAnalyzer(0).GetFFTSize(), 1024);
}

TEST(SpectrumAnalyzer, ACloneAnalysesOnItsOwn) {
  CFixture s;
  s.Feed(1000, 50);
  // Clone hands over a new object that the caller must delete, and copy below is valid only while
  // this pointer holds it.
  std::unique_ptr<IFilter> clone(s.analyzer.Clone());
  auto& copy = dynamic_cast<CSpectrumAnalyzer&>(*clone);
  EXPECT_EQ(copy.GetAnalyzer(0).GetFFTSize(), 2048);
  // The clone takes over the position reached in the frame but has to own separate frame data, or
  // the two would write into each other's samples.
  EXPECT_EQ(copy.GetAnalyzer(0).GetFrame(0).position, s.analyzer.GetAnalyzer(0).GetFrame(0).position);
  EXPECT_NE(copy.GetAnalyzer(0).GetFrame(0).data, s.analyzer.GetAnalyzer(0).GetFrame(0).data);

  CChannelBuffers input(1, 2048, 0.25f);
  copy.Process(MakeBlock(&input.Streams(), nullptr, 2048));
  copy.UpdateOutputs();
  copy.SyncOutputs();
  EXPECT_NE(&copy.GetOutputCurvesValues().GetValue(0), &s.analyzer.GetOutputCurvesValues().GetValue(0));
  EXPECT_EQ(dynamic_cast<const CSpectrumAnalyzer::CCurve&>(copy.GetOutputCurvesValues().GetValue(0))
                .GetTable()
                .GetCount(),
            1023);
  EXPECT_EQ(s.Published(0).GetTable().GetCount(), 0);
  // Still the 1000 samples fed before cloning, so neither the clone's block nor its update touched
  // the original.
  EXPECT_EQ(s.analyzer.GetAnalyzer(0).GetSamplesSinceUpdate(), 1000);
}

// After Initialize, a long run with parameter changes among sizes already
// used, updates and syncs after every block: no allocation.
TEST(SpectrumAnalyzer, ProcessingAndParameterChangesAmongUsedSizesAllocateNothing) {
  CSpectrumAnalyzer analyzer(Configuration(2));
  analyzer.Initialize(44100.0, CFilterSetup());
  CFilterProperties values;
  CopyFilterProperties(values, analyzer);
  // One property set is reused for all changes, and its flags are cleared first so that an update
  // marks just the one parameter.
  auto change = [&](int index, double value) {
    values.ClearChanges();
    values.GetParamsValues().SetValue(index, value);
    values.GetChanges(kParamsGroup).GetAt(index)->SetDirty();
    analyzer.UpdateInputs(values);
  };
  // Buffers, signals and the property set are prepared before the counter exists, so that only the
  // analyzer's own work is measured.
  CChannelBuffers small(2, 32), large(2, 512);
  for (int i = 0; i < 512; ++i) {
    large.At(0, i) = float(std::sin(0.05 * i));
    large.At(1, i) = float(std::cos(0.21 * i));
  }
  for (int i = 0; i < 32; ++i) small.At(0, i) = small.At(1, i) = float(i) / 32.0f;

  TestSupport::CAllocationCounter counter;
  long samples = 0;
  int block = 0;
  while (samples < 100000) {
    // Mixing blocks of 32 and 512 samples makes block ends fall at varying places within the
    // frames.
    CChannelBuffers& input = block % 3 == 0 ? small : large;
    analyzer.Process(MakeBlock(&input.Streams(), nullptr, input.Length()));
    samples += input.Length();
    analyzer.UpdateOutputs();
    analyzer.SyncOutputs();
    switch (block % 40) {
      case 5: change(CSpectrumAnalyzer::kPrecisionParam, 5); break;
      case 15: change(CSpectrumAnalyzer::kPrecisionParam, 7); break;
      case 20: change(CSpectrumAnalyzer::kSpeedParam, 200); break;
      case 25: change(CSpectrumAnalyzer::kAbsThresholdParam, -60); break;
      case 30: change(CSpectrumAnalyzer::kRelThresholdParam, 50); break;
      case 35: change(CSpectrumAnalyzer::kSpeedParam, 100); break;
      default: break;
    }
    ++block;
  }
  analyzer.Reset();
  EXPECT_EQ(counter.GetCount(), 0);
  // The loop runs 285 blocks, as three of them carry 1056 samples. The last has block % 40 == 4,
  // just short of the next change to 5, so Precision 7 is the one in force.
  EXPECT_EQ(analyzer.GetAnalyzer(0).GetFFTSize(), 2048);
}

}  // namespace
