/*
 * Checks a parameter that one thread may write while another reads it and changes its listeners.
 * SetValue() clamps to the range in the parameter's description and notifies when the stored value
 * differs; Capture() and Release() notify when the state does. Listeners puts a counter on each of
 * these events, and the tests compare the counts with the calls made.
 */
#include "plugin/params/MTCaptureParam.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "tests/plugin/support/CountingCommand.h"

using Pollux::DataModel::Objects::CMTCaptureParam;
using Tests::CCountingCommand;

namespace {

struct Listeners {
  explicit Listeners(CMTCaptureParam& param) {
    param.GetValueChangedEvent().AddListener(changed);
    param.GetCapturedEvent().AddListener(captured);
    param.GetReleasedEvent().AddListener(released);
  }
  CCountingCommand changed, captured, released;
};

}  // namespace

TEST(MTCaptureParam, ClampsToTheDescriptionAndNotifiesOnlyChanges) {
  CMTCaptureParam param;
  Listeners events(param);
  param.SetValue(5);  // the default description's range is 0 to 0
  EXPECT_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(events.changed.Count(), 0);

  param.GetParamInfo().SetMin(-1);
  param.GetParamInfo().SetMax(1);
  param.SetValue(2);
  EXPECT_EQ(param.GetValue(), 1.0);
  EXPECT_EQ(events.changed.Count(), 1);
  // The earlier 2 was stored as 1, so this is no change.
  param.SetValue(1);
  EXPECT_EQ(events.changed.Count(), 1);
  param.SetValue(-7);
  EXPECT_EQ(param.GetValue(), -1.0);

  // A NaN is never stored: it clamps to the minimum, and setting it again is no change.
  param.SetValue(0.5);
  param.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(param.GetValue(), -1.0);
  param.SetValue(std::numeric_limits<double>::quiet_NaN());
  // The four changes are 2 stored as 1, -7 stored as -1, then 0.5, and the first NaN stored as -1.
  EXPECT_EQ(events.changed.Count(), 4);
}

TEST(MTCaptureParam, CaptureAndReleaseNotifyOnlyStateChanges) {
  CMTCaptureParam param;
  Listeners events(param);
  param.Release();
  EXPECT_EQ(events.released.Count(), 0);
  param.Capture();
  // Captures do not nest: one Release() ends both.
  param.Capture();
  EXPECT_TRUE(param.IsCaptured());
  param.Release();
  param.Release();
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(events.captured.Count(), 1);
  EXPECT_EQ(events.released.Count(), 1);
}

TEST(MTCaptureParam, ACopyTakesDescriptionAndValueButNotStateOrListeners) {
  CMTCaptureParam param;
  // The maximum has to be raised before the value is set, or 4 would be clamped to 0.
  param.GetParamInfo().SetMax(10);
  param.GetParamInfo().SetName("Gain");
  param.SetValue(4);
  Listeners events(param);
  // Captured before copying, so that a copied state would show.
  param.Capture();

  CMTCaptureParam copy(param);
  EXPECT_EQ(copy.GetValue(), 4.0);
  EXPECT_EQ(copy.GetInfo().GetMax(), 10.0);
  EXPECT_STREQ(copy.GetInfo().GetName(), "Gain");
  EXPECT_FALSE(copy.IsCaptured());
  copy.SetValue(6);
  EXPECT_EQ(events.changed.Count(), 0);
  EXPECT_EQ(param.GetValue(), 4.0);
}

TEST(MTCaptureParam, AWriterThreadNotifiesListenersAddedAndRemovedElsewhere) {
  CMTCaptureParam param;
  // Lies above all 20000 writes, so none is clamped and each one is a change that notifies.
  param.GetParamInfo().SetMax(1e6);
  CCountingCommand counter;
  param.GetValueChangedEvent().AddListener(counter);
  const int kWrites = 20000;
  std::thread writer([&] {
    for (int i = 1; i <= kWrites; ++i) param.SetValue(i);
  });
  // Meanwhile this thread reads and subscribes another listener on and off.
  CCountingCommand other;
  double last = 0;
  // The writer counts upwards, so a value lower than the one before would betray a broken read.
  bool monotonic = true;
  for (int i = 0; i < 2000; ++i) {
    param.GetValueChangedEvent().AddListener(other);
    const double now = param.GetValue();
    monotonic = monotonic && now >= last;
    last = now;
    param.GetValueChangedEvent().RemoveListener(other);
  }
  // After the join no write is under way, so the count must be exact: changing the other listener
  // lost and repeated none of this one's notifications.
  writer.join();
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(counter.Count(), kWrites);
  EXPECT_EQ(param.GetValue(), double(kWrites));
}
