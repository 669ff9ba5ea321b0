/*
 * Checks a view that joins the syncs of two filters. It is ready once either sync is, reports the
 * larger refresh rate and passes resets and rate changes on to both. The tests advance each
 * filter's own sync and read the outcome through the mux.
 */
#include "dsp/filters/OutputDataSyncMux.h"

#include <gtest/gtest.h>

#include "tests/dsp/support/ProbeFilter.h"

using Pollux::Audio::DSP::COutputDataSync;
using Pollux::Audio::DSP::COutputDataSyncMux;
using TestSupport::CProbeFilter;

namespace {

// A sync that is not ready: 882 samples per frame, none counted yet.
COutputDataSync& Waiting(CProbeFilter& filter, double refreshRate = 50) {
  COutputDataSync& sync = filter.EnableSync();
  sync.SetRefreshRate(refreshRate);
  sync.SetSampleRate(44100);
  // Must come last: the sample-rate change above leaves a frame due, and the reset clears it.
  sync.Reset();
  return sync;
}

TEST(OutputDataSyncMux, EitherReadySyncMakesTheViewReady) {
  CProbeFilter left, right;
  COutputDataSync& first = Waiting(left);
  COutputDataSync& second = Waiting(right);
  COutputDataSyncMux mux(&left, &right);
  EXPECT_FALSE(mux.IsReady());
  // 900 samples pass the threshold of 44100 / 50 = 882 on this sync alone.
  second.Advance(900);
  EXPECT_TRUE(mux.IsReady());

  mux.Reset();
  EXPECT_EQ(second.GetCounter(), 0);
  first.Advance(900);
  EXPECT_TRUE(mux.IsReady());

  mux.SetRefreshRate(100);
  EXPECT_EQ(first.GetThreshold(), 441);
  EXPECT_EQ(second.GetThreshold(), 441);
}

TEST(OutputDataSyncMux, ReportsTheLargestRate) {
  CProbeFilter left, right;
  Waiting(left, 25);
  Waiting(right, 60);
  COutputDataSyncMux mux(&left, &right);
  EXPECT_EQ(mux.GetRefreshRate(), 60);
}

TEST(OutputDataSyncMux, FiltersWithoutSyncAreSkipped) {
  CProbeFilter withSync, without, alsoWithout;
  COutputDataSync& sync = Waiting(withSync);

  COutputDataSyncMux oneSided(&withSync, &without);
  EXPECT_FALSE(oneSided.IsReady());
  sync.Advance(1000);
  EXPECT_TRUE(oneSided.IsReady());
  EXPECT_EQ(oneSided.GetRefreshRate(), 50);
  COutputDataSyncMux reversed(&without, &withSync);
  // The mux hands out itself rather than the filter's sync, even when just the second filter has
  // one.
  EXPECT_EQ(reversed.GetSyncIfAny(), &reversed);

  COutputDataSyncMux none(&without, &alsoWithout);
  EXPECT_FALSE(none.IsReady());
  EXPECT_EQ(none.GetRefreshRate(), 0);
  EXPECT_EQ(none.GetSyncIfAny(), nullptr);
  // With no sync on either side, both calls have nothing to forward to and must simply return.
  none.Reset();
  none.SetRefreshRate(10);

  // The filters are asked at each call: a sync that appears later is used.
  COutputDataSync& late = Waiting(alsoWithout);
  late.Advance(2000);
  EXPECT_TRUE(none.IsReady());
  EXPECT_EQ(none.GetSyncIfAny(), &none);
}

}  // namespace
