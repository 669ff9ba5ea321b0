/*
 * Checks the sample counter that decides when a display frame is due. The threshold is the sample
 * rate divided by the refresh rate, Advance adds processed samples, and the sync is ready once the
 * counter reaches the threshold. Reset starts the next frame. Extreme rates and counts must end in
 * 0 or INT_MAX instead of an overflow.
 */
#include "dsp/filters/OutputDataSync.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Pollux::Audio::DSP::COutputDataSync;

namespace {

TEST(OutputDataSync, NewSyncIsReady) {
  COutputDataSync sync;
  EXPECT_TRUE(sync.IsReady());
  EXPECT_EQ(sync.GetRefreshRate(), 0.0);
}

TEST(OutputDataSync, FrameIsDueEveryThresholdSamplesCountedFromTheLastReset) {
  COutputDataSync sync;
  sync.SetRefreshRate(50);
  sync.SetSampleRate(48000);
  EXPECT_EQ(sync.GetThreshold(), 960);
  EXPECT_TRUE(sync.IsReady()) << "a sample-rate change makes a frame due at once";

  sync.Reset();
  int blocks = 0;
  while (!sync.IsReady()) {
    // Ready means at or above the threshold: 30 blocks of 32 make exactly 960, so no 31st block is
    // needed.
    sync.Advance(32);
    ++blocks;
  }
  EXPECT_EQ(blocks, 30);

  // The counter restarts at 0, it is not reduced by the threshold.
  sync.Advance(1000);
  sync.Reset();
  EXPECT_FALSE(sync.IsReady());
}

TEST(OutputDataSync, ThresholdIsTheTruncatedQuotient) {
  struct Case {
    double sampleRate;
    double refreshRate;
    int threshold;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {44100, 50, 882},
      {44100, 30, 1470},
      {44100, 7, 6300},
      {44100, 0, 0},
      // Not above 0: always ready, like 0.
      {44100, -25, 0},
      {44100, nan, 0},
      {44100, inf, 0},
      // Too small a rate saturates instead of overflowing the conversion.
      {44100, 1e-300, INT_MAX},
      {44100, std::numeric_limits<double>::denorm_min(), INT_MAX},
      {inf, 50, INT_MAX},
      {nan, 50, 0},
      {-44100, 50, 0},
  };
  // With 1e-300 the quotient is about 4.4e304, far beyond an int, and with denorm_min it is
  // already infinite. NaN compares false with everything, so a test for "above 0" sends it to the
  // 0 cases.
  for (const Case& c : cases) {
    COutputDataSync sync;
    sync.SetRefreshRate(c.refreshRate);
    sync.SetSampleRate(c.sampleRate);
    EXPECT_EQ(sync.GetThreshold(), c.threshold) << c.sampleRate << " Hz at " << c.refreshRate << " per second";
  }
}

TEST(OutputDataSync, RateOfZeroOrBelowIsAlwaysReady) {
  for (double rate : {0.0, -1.0}) {
    COutputDataSync sync;
    sync.SetSampleRate(44100);
    sync.SetRefreshRate(rate);
    // The reset puts the counter at 0, which already meets a threshold of 0, so the sync stays
    // ready.
    sync.Reset();
    EXPECT_TRUE(sync.IsReady()) << rate;
    EXPECT_EQ(sync.GetRefreshRate(), rate);
  }
}

TEST(OutputDataSync, RefreshRateChangeKeepsTheCounter) {
  COutputDataSync sync;
  sync.SetRefreshRate(50);
  sync.SetSampleRate(44100);
  sync.Reset();
  sync.Advance(500);
  EXPECT_FALSE(sync.IsReady());
  // The same 500 samples were short of 882 but exceed 441, so the frame falls due without another
  // Advance.
  sync.SetRefreshRate(100);  // threshold 441
  EXPECT_EQ(sync.GetCounter(), 500);
  EXPECT_TRUE(sync.IsReady());
}

TEST(OutputDataSync, CounterSaturatesAtTheLargestInt) {
  COutputDataSync sync;
  sync.SetRefreshRate(1e-300);
  sync.SetSampleRate(44100);
  sync.Reset();
  sync.Advance(INT_MAX - 10);
  EXPECT_FALSE(sync.IsReady());
  // A plain sum would pass INT_MAX by 90, which is undefined for a signed int.
  sync.Advance(100);
  EXPECT_EQ(sync.GetCounter(), INT_MAX);
  EXPECT_TRUE(sync.IsReady());
  sync.Advance(INT_MAX);
  EXPECT_EQ(sync.GetCounter(), INT_MAX);
}

}  // namespace
