/*
 * Checks the spectrum analyser with silence and with sines at bin centres, whose levels are known
 * in advance. Pushed samples fill overlapping frames; a completed frame is smoothed into the power
 * spectrum and sets needsUpdate, and Update then turns the powers into decibel tables of instant
 * values and held maxima. CConfigured wraps this sequence for the tests: Power can be read right
 * after Push, while Instant and Held need an Update first to show new frames.
 */
#include "dsp/spectrum/FFTAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/containers/LookupTable.h"

using Pollux::Audio::DSP::Algorithm::TFFTAnalyzer;

namespace {

typedef Pollux::Core::TLookupTable<double, Pollux::Core::TConstrainedSplineInterpolator<double, double>> CTable;
typedef TFFTAnalyzer<float, double, CTable> CAnalyzer;

const double kRate = 44100.0;

// An analyser configured without start offset, its first update done.
struct CConfigured {
  CConfigured(int n, int m, double attack = 0.0, double release = 0.0) {
    analyzer.Configure(kRate, n, attack, release, m, 22000.0);
    analyzer.Update();
  }
  // Pushes count samples of a unit sine at the centre of bin k (or
  // silence), with the weak sine when one is set; returns how many frames
  // completed.
  int Push(int count, int k = -1) {
    // Push borrows needsUpdate to count frames, clearing it before each sample. A flag set before
    // the call is put back at the end, so that Update still sees it.
    const bool pending = analyzer.needsUpdate;
    int frames = 0;
    for (int i = 0; i < count; ++i, ++t) {
      const int n = analyzer.GetFFTSize();
      // Bin k makes k whole periods in n samples, so wrapping t at n causes no jump in phase. The
      // count t runs on between calls, which keeps successive pushes in phase too.
      double x = k < 0 ? 0.0 : std::sin(2.0 * M_PI * double(k) * double(t % n) / n);
      if (k >= 0 && weakBin >= 0) x += weakAmplitude * std::sin(2.0 * M_PI * double(weakBin) * double(t % n) / n);
      analyzer.needsUpdate = false;
      analyzer.PushSample(float(x));
      if (analyzer.needsUpdate) ++frames;
    }
    analyzer.needsUpdate = pending || frames > 0;
    return frames;
  }
  double Instant(int k) const { return analyzer.instantTable.GetTable().Sample(k); }
  double Held(int k) const { return analyzer.maxTable.GetTable().Sample(k); }
  float Power(int k) const { return analyzer.GetSpectrum().data[k]; }

  CAnalyzer analyzer;
  long t = 0;
  int weakBin = -1;
  double weakAmplitude = 0.0;
};

TEST(FFTAnalyzer, FramesStartOneHopApartAndCompleteEveryHop) {
  struct CCase {
    int n, m;
    std::vector<int> positions;
  };
  // m = 0 gives one frame, just as m = 1 does. For 16384 samples and 4 frames the hop is 4096, and
  // frame w waits w hops at a negative position before it starts to fill.
  const CCase cases[] = {
      {2048, 0, {0}},
      {2048, 1, {0}},
      {16384, 4, {0, -4096, -8192, -12288}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.n);
    CConfigured s(c.n, c.m);
    ASSERT_EQ(s.analyzer.GetFrameCount(), int(c.positions.size()));
    for (int w = 0; w < s.analyzer.GetFrameCount(); ++w) EXPECT_EQ(s.analyzer.GetFrame(w).position, c.positions[w]);

    // The first spectrum after N samples, then one every N/m.
    EXPECT_EQ(s.Push(c.n - 1), 0);
    EXPECT_EQ(s.Push(1), 1);
    const int hop = c.n / int(c.positions.size());
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(s.Push(hop - 1), 0);
      EXPECT_EQ(s.Push(1), 1);
    }
  }
}

// Blocks give what the same samples give one at a time, also when several
// frames complete within one block and when the samples are strided.
TEST(FFTAnalyzer, BlocksMatchSampleBySamplePushing) {
  for (int block : {1, 7, 256, 1000, 5000}) {
    SCOPED_TRACE(block);
    // The release time makes each spectrum depend on the frames before it, so a frame lost or
    // taken out of order would show in the result.
    CConfigured single(1024, 6, 0.0, 3000.0), blocks(1024, 6, 0.0, 3000.0);
    std::vector<float> samples(2 * 6000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(std::sin(0.013 * i * i / 200.0));
    for (int i = 0; i < 6000; ++i) single.analyzer.PushSample(samples[std::size_t(2 * i)]);
    for (int first = 0; first < 6000; first += block)
      blocks.analyzer.PushSamples(samples.data() + 2 * first, 2, std::min(block, 6000 - first));
    EXPECT_EQ(blocks.analyzer.GetSamplesSinceUpdate(), single.analyzer.GetSamplesSinceUpdate());
    for (int w = 0; w < 6; ++w) EXPECT_EQ(blocks.analyzer.GetFrame(w).position, single.analyzer.GetFrame(w).position);
    for (int k = 0; k < single.analyzer.GetSpectrum().size; ++k)
      ASSERT_EQ(blocks.Power(k), single.Power(k)) << "bin " << k;
  }
}

TEST(FFTAnalyzer, BinsReachTheHighestFrequencyAtWholeBinSteps) {
  CConfigured s(2048, 1);
  const CTable& table = s.analyzer.instantTable.GetTable();
  // A bin is 44100 / 2048 = 21.533 Hz wide, so 22000 Hz falls at 1021.7 and is rounded up to bin
  // 1022, at 22006.93 Hz. With bin 0 that makes 1023 entries.
  EXPECT_EQ(table.GetCount(), 1023);
  EXPECT_EQ(s.analyzer.GetSpectrum().size, 1023);
  EXPECT_EQ(s.analyzer.maxTable.GetTable().GetCount(), 1023);
  EXPECT_EQ(table.GetMin(), 0.0);
  EXPECT_EQ(table.GetMax(), 22006.93359375);
  // Every value starts at the floor.
  EXPECT_EQ(s.Instant(0), -120.0);
  EXPECT_EQ(s.Held(1022), -120.0);
}

TEST(FFTAnalyzer, ASineAtABinCentreReadsMinusSixDecibels) {
  CConfigured s(2048, 1);
  const int k = 100;
  s.Push(4 * 2048, k);
  ASSERT_TRUE(s.analyzer.Update());
  // A unit sine has the power (1/2) squared = 0.25 in its bin, about -6.02 dB.
  EXPECT_NEAR(s.Instant(k), 10.0 * std::log10(0.25), 0.05);
  EXPECT_LT(s.Instant(k + 3), -60.0);
  EXPECT_EQ(s.Held(k), s.Instant(k));
}

// The smoothing from one frame to the next: attack 0 takes a rising bin at
// once, release 0 a falling one; otherwise each silent frame multiplies the
// power by the release factor, down to exactly 0 (no denormals).
TEST(FFTAnalyzer, SmoothingFollowsTheAttackAndReleaseFactors) {
  const int n = 2048, k = 40;
  {
    CConfigured rising(n, 1, 0.0, 44100.0);
    rising.Push(n, k);
    EXPECT_NEAR(rising.Power(k), 0.25f, 0.002f);
  }
  {
    CConfigured slow(n, 1, 44100.0, 44100.0);
    slow.Push(n, k);
    // Coming from 0, one frame covers the share 1 - attack factor of the way to 0.25.
    EXPECT_NEAR(slow.Power(k), 0.25f * (1.0f - slow.analyzer.GetAttackFactor()), 0.002f);
  }
  {
    CConfigured falling(n, 1, 0.0, 0.0);
    falling.Push(n, k);
    falling.Push(n);
    EXPECT_EQ(falling.Power(k), 0.0f);
  }

  CConfigured decaying(n, 1, 0.0, 2048.0);
  const float factor = decaying.analyzer.GetReleaseFactor();
  // Hop and release time are both 2048 samples, so the exponent is -2 ln 10 and each silent frame
  // multiplies the power by 0.01, a fall of 20 dB.
  EXPECT_FLOAT_EQ(factor, float(std::exp(-std::log(10.0) * 2048 / (2048 * 0.5))));
  decaying.Push(n, k);
  float previous = decaying.Power(k);
  ASSERT_GT(previous, 0.0f);
  int frames = 0;
  // From 0.25 the 19th silent frame would give 2.5e-39, below the smallest normal float of about
  // 1.18e-38, so the loop ends long before its limit of 1000.
  while (previous != 0.0f && frames < 1000) {
    decaying.Push(n);
    const float expected = float((double(previous) - 0.0) * double(factor));
    const float now = decaying.Power(k);
    if (std::fpclassify(expected) == FP_SUBNORMAL || expected == 0.0f)
      EXPECT_EQ(now, 0.0f);
    else
      EXPECT_EQ(now, expected);
    previous = now;
    ++frames;
  }
  EXPECT_EQ(previous, 0.0f);
  EXPECT_LT(frames, 1000);
}

TEST(FFTAnalyzer, ThresholdsGateBinsToTheFloor) {
  const int n = 2048, k = 100;
  struct CCase {
    const char* name;
    bool absoluteOn;
    double absolute;
    bool relativeOn;
    double relative;
    bool neighbourAboveFloor;  // bins k -+ 1, at -12 dB
    bool weakAboveFloor;       // a weak sine at bin k + 20, -66 dB
  };
  // Absolute thresholds are powers: 0.01 is -20 dB, between the neighbours at -12 dB and the weak
  // sine at -66 dB. The relative results fit a decibel scale from the floor to the peak: half way
  // from -120 to -6 is -63 dB, which gates the weak sine, and a quarter is -91.5 dB, which lets it
  // pass.
  const CCase cases[] = {
      {"no switch", false, 1.0, false, 1.0, true, true},
      {"absolute at -20 dB", true, std::pow(10.0, -2.0), false, 0.0, true, false},
      {"absolute at -80 dB", true, std::pow(10.0, -8.0), false, 0.0, true, true},
      {"relative at the peak", false, 0.0, true, 1.0, false, false},
      {"relative half way", false, 0.0, true, 0.5, true, false},
      {"relative at a quarter", false, 0.0, true, 0.25, true, true},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CConfigured s(n, 1);
    s.weakBin = k + 20;
    s.weakAmplitude = 0.001;
    s.analyzer.absoluteThresholdOn = c.absoluteOn;
    s.analyzer.absoluteThreshold = c.absolute;
    s.analyzer.relativeThresholdOn = c.relativeOn;
    s.analyzer.relativeThreshold = c.relative;
    s.Push(n, k);
    ASSERT_TRUE(s.analyzer.Update());
    EXPECT_GT(s.Instant(k), -7.0);
    EXPECT_EQ(s.Instant(k + 1) > -120.0, c.neighbourAboveFloor);
    EXPECT_EQ(s.Instant(k + 20) > -120.0, c.weakAboveFloor);
    EXPECT_EQ(s.Instant(k - 1) > -120.0, c.neighbourAboveFloor);
  }
}

TEST(FFTAnalyzer, HeldMaximaFallByThePeakDecayPerSampleSinceTheLastUpdate) {
  const int n = 2048, k = 100;
  for (double decay : {0.0, 60.0 / 44100.0}) {
    SCOPED_TRACE(decay);
    CConfigured s(n, 1);
    s.analyzer.peakDecay = decay;
    s.Push(n, k);
    ASSERT_TRUE(s.analyzer.Update());
    const double peak = s.Held(k);
    // All the silence goes in before a single Update, so the fall has to count samples and not
    // updates: 60 dB per second over 6144 samples is about 8.36 dB.
    s.Push(3 * n);
    ASSERT_TRUE(s.analyzer.Update());
    EXPECT_EQ(s.Instant(k), -120.0);
    EXPECT_DOUBLE_EQ(s.Held(k), peak - decay * 3 * n);
  }
}

TEST(FFTAnalyzer, ANewFFTSizeRestartsTheFramesAndTheHeldMaxima) {
  CConfigured s(2048, 1);
  s.Push(2048, 100);
  s.analyzer.Update();
  ASSERT_GT(s.Held(100), -10.0);

  // Same size, other times: nothing restarts.
  s.analyzer.Configure(kRate, 2048, 0.0, 100.0, 1, 22000.0);
  EXPECT_GT(s.Held(100), -10.0);
  EXPECT_GT(s.Power(100), 0.0f);

  // Set before Configure, which places the frames with it. Half of 1024 delays frame 0 by 512
  // samples, and the hop of 512 puts frame 1 at -1024.
  s.analyzer.startOffset = 0.5;
  s.analyzer.Configure(kRate, 1024, 0.0, 0.0, 2, 22000.0);
  EXPECT_EQ(s.analyzer.instantTable.GetTable().GetCount(), 512);
  EXPECT_EQ(s.analyzer.GetFrame(0).position, -512);
  EXPECT_EQ(s.analyzer.GetFrame(1).position, -1024);
  EXPECT_EQ(s.Held(100), -120.0);
  EXPECT_EQ(s.Power(100), 0.0f);
  EXPECT_TRUE(s.analyzer.needsUpdate);
}

TEST(FFTAnalyzer, TailCoversTheReleaseTheFallAndTwoFrames) {
  struct CCase {
    double release, decay, floor;
    int expected;
  };
  // The release falls 20 dB per release time, so 200 dB take 10 * 13230 = 132300 samples, and two
  // frames of 2048 make it 136396. The peak fall takes 200 / 0.001 = 200000 samples and wins in
  // the second case; in the third it would take 120 million and is left out.
  const CCase cases[] = {
      {13230.0, 0.0, -200.0, 136396},          // 300 ms at 44.1 kHz
      {13230.0, 0.001, -200.0, 200000 + 4096},  // the fall is longer
      {0.0, 1e-6, -120.0, 4096},                // decay too slow to count
  };
  for (const CCase& c : cases) {
    CAnalyzer analyzer;
    analyzer.floorLevel = c.floor;
    analyzer.Configure(kRate, 2048, 0.0, c.release, 1, 22000.0);
    analyzer.peakDecay = c.decay;
    EXPECT_EQ(analyzer.GetTailLength(), c.expected);
  }
}

TEST(FFTAnalyzer, ACopyWorksOnItsOwnFrames) {
  CConfigured s(1024, 2);
  // 700 samples leave the frames partly filled, so the copy has to take over unfinished data as
  // well.
  s.Push(700, 30);
  CAnalyzer copy(s.analyzer);
  for (int w = 0; w < 2; ++w) {
    EXPECT_NE(copy.GetFrame(w).data, s.analyzer.GetFrame(w).data);
    // A frame's data pointer refers to its own buffer; copied unchanged, it would still point into
    // the original analyser.
    EXPECT_EQ(copy.GetFrame(w).data, copy.GetFrame(w).buffer.data);
    EXPECT_EQ(copy.GetFrame(w).position, s.analyzer.GetFrame(w).position);
  }
  // Both complete the same frames from here.
  for (int i = 0; i < 2048; ++i) {
    const float x = float(std::sin(0.3 * i));
    s.analyzer.PushSample(x);
    copy.PushSample(x);
  }
  for (int k = 0; k < 512; ++k) ASSERT_EQ(copy.GetSpectrum().data[k], s.analyzer.GetSpectrum().data[k]) << k;
}

}  // namespace
