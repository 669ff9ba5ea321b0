/*
 * Histories turn a changing parameter into a curve over time, and a changing curve into a surface.
 * A timer tick samples the source at the current clock time, and evaluating at a negative number
 * of seconds looks back from the latest moment, interpolating between samples. The fixture
 * replaces both clock and timer, so a test decides exactly when a sample is taken. Changing the
 * duration or the refresh time resizes the storage and empties it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/histories/CurveFromParamOverTime.h"
#include "datamodel/histories/SurfaceFromCurveOverTime.h"
#include "math/functions/ConstantFunction.h"
#include "testdriver/Clock.h"
#include "tests/support/CaptureEventLog.h"
#include "tests/support/ManualTimerProvider.h"

namespace Pollux {
namespace DataModel {
namespace Objects {
namespace {

using Testing::CManualTimerProvider;

// Runs the histories on the virtual clock, so that sample times are exact.
class HistoriesTest : public ::testing::Test {
 protected:
  // The switch is static and outlasts the fixture, so TearDown has to put it back for the tests
  // that follow.
  void SetUp() override { Win32TestDriver::UseVirtualClock(true); }
  void TearDown() override { Win32TestDriver::UseVirtualClock(false); }
  // Moves the clock on by ms and delivers one tick.
  void Step(uint32_t ms) {
    // The clock moves first, so the sample taken by the tick carries the new time.
    Win32TestDriver::AdvanceVirtualClock(ms);
    timers.Tick();
  }

  // As a member of the fixture this outlives the histories in the test bodies, which give their
  // timers back on destruction.
  CManualTimerProvider timers;
};

class SampledParam : public CCaptureParam {
 public:
  SampledParam() {
    // The maximum leaves room for the 9.0 used below. The default of 0.25 differs from the
    // recorded values, so a read outside the history can be recognised.
    GetParamInfo().SetMax(10.0);
    GetParamInfo().SetDefault(0.25);
  }
};

TEST_F(HistoriesTest, ConstantParameterGivesFlatCurveAfterItsFirstSampleAndDefaultBefore) {
  SampledParam param;
  param.SetValue(0.5);
  CCurveFromParamOverTime curve(&param, &timers);
  Testing::CCaptureEventLog events(curve);
  // The 21 ticks span 20 intervals of 50 ms, so the samples reach from -1.0 s to 0. That puts
  // -0.99 inside the history and -1.5 before it.
  for (int i = 0; i <= 20; ++i) Step(50);  // one second of samples

  const Math::IFunction& value = curve.GetValue();
  EXPECT_DOUBLE_EQ(0.5, value.Evaluate(0.0));
  EXPECT_DOUBLE_EQ(0.5, value.Evaluate(-0.5));
  EXPECT_DOUBLE_EQ(0.5, value.Evaluate(-0.99));
  EXPECT_DOUBLE_EQ(0.25, value.Evaluate(-1.5));  // before the first sample: the parameter's default
  EXPECT_EQ(21, events.Count("changed"));
  EXPECT_EQ(0, events.Count("captured"));
  EXPECT_FALSE(curve.IsCaptured());
}

TEST_F(HistoriesTest, PausingKeepsTheHistoryAndResumingInterpolatesAcrossTheGap) {
  SampledParam param;
  CCurveFromParamOverTime curve(&param, &timers);
  param.SetValue(1.0);
  Step(50);
  curve.SetPaused(true);
  EXPECT_TRUE(curve.IsPaused());
  param.SetValue(9.0);
  for (int i = 0; i < 10; ++i) Step(50);  // nothing recorded
  EXPECT_EQ(1, curve.GetHistory().GetPointsCount());
  // Resuming must not sample by itself: the parameter still holds 9.0 here, and the history is
  // expected to gain just the 3.0 of the next tick.
  curve.SetPaused(false);
  param.SetValue(3.0);
  Step(50);
  // 1.0 at -0.55 s, 3.0 at 0: half-way is the mean.
  EXPECT_EQ(2, curve.GetHistory().GetPointsCount());
  EXPECT_NEAR(2.0, curve.GetValue().Evaluate(-0.275), 1e-9);
}

TEST_F(HistoriesTest, DurationAndRefreshTimeSizeTheHistoryAndForgetSamples) {
  SampledParam param;
  CCurveFromParamOverTime curve(&param, &timers);
  // The capacity is the number of points rounded up to a power of two: 200 gives 256, 100 gives
  // 128 after the duration is halved, and 5 s at 10 ms needs 500 and gives 512.
  EXPECT_EQ(256, curve.GetHistory().GetCapacity());  // 10 s at 50 ms: 200 points
  EXPECT_EQ(50, timers.Intervals().at(0));
  // Two samples are recorded first, so that the drop to zero below shows the history was emptied.
  Step(50);
  Step(50);
  curve.SetDuration(5000);
  EXPECT_EQ(128, curve.GetHistory().GetCapacity());
  EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
  const IConstParamInfo& x = curve.GetInfo().GetXInfo();
  EXPECT_STREQ("time", x.GetName());
  EXPECT_STREQ("s", x.GetUnit());
  EXPECT_DOUBLE_EQ(-5.0, x.GetMin());
  EXPECT_DOUBLE_EQ(0.0, x.GetMax());

  Step(50);
  curve.SetRefreshTime(10);
  EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
  EXPECT_EQ(512, curve.GetHistory().GetCapacity());
  // Comparing the whole list shows that the old timer was replaced and no second one runs beside
  // it.
  EXPECT_EQ(std::vector<int>{10}, timers.Intervals());
  EXPECT_EQ(10, curve.GetRefreshTime());
}

TEST_F(HistoriesTest, RefreshTimeAndDurationFromOutsideAreBounded) {
  SampledParam param;
  CCurveFromParamOverTime curve(&param, &timers);
  // Zero and negative intervals are raised to 1 ms, both in what the curve reports and in what the
  // timer is given.
  for (int ms : {0, -20}) {
    curve.SetRefreshTime(ms);
    EXPECT_EQ(1, curve.GetRefreshTime());
    EXPECT_EQ(std::vector<int>{1}, timers.Intervals());
  }
  // At 1 ms this asks for 1e12 points, so the upper bound decides the capacity.
  curve.SetDuration(1e12);  // years at 1 ms
  EXPECT_EQ(CTimedHistory::kMaxPoints, curve.GetHistory().GetCapacity());
  // NaN is no usable length; the history falls back to a capacity of two points.
  curve.SetDuration(std::nan(""));
  EXPECT_EQ(2, curve.GetHistory().GetCapacity());

  CCaptureCurve source;
  CCaptureSurfaceFromCurveOverTime surface(&source, &timers);
  surface.SetRefreshTime(1);
  // This asks for 1e9 curves. The surface has a bound of its own, separate from the one for
  // points.
  surface.SetDuration(1e9);
  EXPECT_EQ(CCaptureSurfaceFromCurveOverTime::kMaxCurves, surface.GetHistory().GetCapacity());
}

TEST_F(HistoriesTest, DestructionAndReconnectionReleaseTheTimer) {
  SampledParam param;
  {
    // The inner scope destroys the curve before the timers are counted again.
    CCurveFromParamOverTime curve(&param, &timers);
    EXPECT_EQ(1u, timers.Count());
    curve.Disconnect();
    Step(50);  // nothing to sample
    EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
    // Without a parameter there is no default of 0.25 to fall back on, so the empty curve reads 0.
    EXPECT_DOUBLE_EQ(0.0, curve.GetValue().Evaluate(-1.0));
  }
  EXPECT_EQ(0u, timers.Count());
  CCurveFromParamOverTime unscheduled(&param, nullptr);  // no timer provider: nothing ticks, nothing breaks
  EXPECT_EQ(0, unscheduled.GetHistory().GetPointsCount());
}

TEST_F(HistoriesTest, SurfaceRecordsCopiesOfTheCurveWithItsAxes) {
  CCaptureCurve source;
  // The axes are set before the surface is connected, and it shows them shifted by one: the
  // curve's x becomes the surface's y, its y becomes z, and time takes the x axis.
  source.GetCurveInfo().SetXInfo(CParamInfo(2, 20.0, 20000.0, 1000.0, "frequency", "Hz", nullptr, nullptr, nullptr));
  source.GetCurveInfo().SetYInfo(CParamInfo(2, -1.0, 1.0, 0.125, "level", "dB", nullptr, nullptr, nullptr));
  CCaptureSurfaceFromCurveOverTime surface(&source, &timers);
  // 10 s at 100 ms are 100 curves, rounded up to 128.
  EXPECT_EQ(128, surface.GetHistory().GetCapacity());  // 10 s at 100 ms
  EXPECT_STREQ("frequency", surface.GetInfo().GetYInfo().GetName());
  EXPECT_STREQ("level", surface.GetInfo().GetZInfo().GetName());
  EXPECT_STREQ("time", surface.GetInfo().GetXInfo().GetName());
  EXPECT_DOUBLE_EQ(0.125, surface.GetValue().Evaluate(-1.0, 3.0));  // empty: the y axis default

  Testing::CCaptureEventLog events(surface);
  source.SetValue(Math::CConstantFunction(0.5));
  Step(100);
  source.SetValue(Math::CConstantFunction(0.75));  // the stored copy stays
  EXPECT_DOUBLE_EQ(0.5, surface.GetValue().Evaluate(0.0, 3.0));
  Step(100);
  EXPECT_DOUBLE_EQ(0.75, surface.GetValue().Evaluate(0.0, 3.0));
  // Half-way between two samples 100 ms apart the surface gives the mean, (0.5 + 0.75) / 2 =
  // 0.625.
  EXPECT_NEAR(0.625, surface.GetValue().Evaluate(-0.05, 3.0), 1e-9);
  // The two ticks notify; the two stores in the source do not, as the surface reads it when the
  // timer fires.
  EXPECT_EQ(2, events.Count("changed"));

  surface.SetDuration(2000);  // forgets and notifies
  EXPECT_EQ(3, events.Count("changed"));
  EXPECT_EQ(0, surface.GetHistory().GetPointsCount());
  surface.Disconnect();
  // Disconnecting also drops the source's axis, so the empty surface now reads 0 where it read
  // 0.125 before.
  EXPECT_DOUBLE_EQ(0.0, surface.GetValue().Evaluate(-1.0, 3.0));
  EXPECT_EQ(4, events.Count("changed"));
}

}  // namespace
}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
