/*
 * Tests the parameter version of the timer proxy, which keeps no copy of the value: reads go
 * straight through to the source, while the source's events wait for the next tick. Writes through
 * the proxy notify immediately and use up any pending signal. The last test covers the helper that
 * ties a listener registration to an object's lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/events/CallbackHelper.h"
#include "core/objects/DestroyAdapter.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/proxies/CaptureParamTimerProxy.h"
#include "tests/support/CaptureEventLog.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::DataModel::Objects;
using Pollux::Testing::CCaptureEventLog;
using Pollux::Testing::CManualTimerProvider;
using Strings = std::vector<std::string>;

namespace {

// Members are built in declaration order, so the timer and source exist before the proxy and
// outlive it. The constructor body then narrows the source's range to -1..1 through its live
// description.
struct ParamProxyFixture : public ::testing::Test {
  ParamProxyFixture() {
    source.GetParamInfo().SetMin(-1.0);
    source.GetParamInfo().SetMax(1.0);
  }
  CManualTimerProvider timer;
  CCaptureParam source;
  CCaptureParamTimerProxy proxy{source, timer};
  CCaptureEventLog events{proxy};
};

}  // namespace

TEST_F(ParamProxyFixture, ReadsTheSourceAtOnceAndAnnouncesAtTheNextTick) {
  source.SetValue(0.5);
  EXPECT_EQ(0.5, proxy.GetValue());
  EXPECT_EQ(0, events.Changed());
  source.SetValue(0.25);
  timer.Tick();
  EXPECT_EQ(1, events.Changed());
  timer.Tick();
  EXPECT_EQ(1, events.Changed());
  EXPECT_EQ(&source.GetInfo(), &proxy.GetInfo());
}

TEST_F(ParamProxyFixture, WhilePausedTheEventWaitsForResuming) {
  proxy.SetPaused(true);
  source.SetValue(0.5);
  // Pausing delays the event, not the value, which is still read directly from the source.
  EXPECT_EQ(0.5, proxy.GetValue());
  timer.Tick();
  EXPECT_EQ(0, events.Changed());
  proxy.SetPaused(false);
  timer.Tick();
  EXPECT_EQ(1, events.Changed());
}

TEST_F(ParamProxyFixture, WritesNotifyWhenTheRequestedValueDiffers) {
  proxy.SetValue(0.0);  // what the source holds, nothing pending
  EXPECT_EQ(0, events.Changed());

  // The request of 3 differs from the current 0, so it notifies at once, although the source
  // stores 1. The source's own event for this write must not surface again at the tick.
  proxy.SetValue(3.0);  // limited by the source, but requested differently
  EXPECT_EQ(1.0, proxy.GetValue());
  EXPECT_EQ(1, events.Changed());
  timer.Tick();
  EXPECT_EQ(1, events.Changed());

  source.SetValue(0.5);  // pending
  // The request equals what the source holds, but the listeners have not heard of 0.5 yet. The
  // write announces it now and clears the signal, so the tick stays silent.
  proxy.SetValue(0.5);
  EXPECT_EQ(2, events.Changed());
  timer.Tick();
  EXPECT_EQ(2, events.Changed());

  // NaN compares unequal to any value, so such a write always counts as different.
  proxy.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(3, events.Changed());
}

TEST_F(ParamProxyFixture, CaptureSpanningATickAndCaptureBetweenTicks) {
  // Nothing is reported for a gesture that starts and ends before a tick, since the state found
  // there is the same as before.
  source.Capture();
  source.Release();
  timer.Tick();
  EXPECT_TRUE(events.entries.empty());

  source.Capture();
  source.SetValue(0.5);
  timer.Tick();
  source.SetValue(0.75);
  source.Release();
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "changed", "changed", "released"}), events.entries);

  events.Clear();
  proxy.Capture();
  EXPECT_TRUE(source.IsCaptured());
  timer.Tick();
  proxy.Release();
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "released"}), events.entries);
}

TEST(ParamTimerProxy, StartsWithTheSourcesCaptureStateAndLeavesCleanly) {
  CManualTimerProvider timer;
  CCaptureParam source;
  source.Capture();
  {
    CConstCaptureParamTimerProxy proxy(source, timer);
    // The gesture began before the proxy existed, so the state has to be read at construction; no
    // event would deliver it.
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_EQ(1u, timer.Count());
  }
  EXPECT_EQ(0u, timer.Count());
  source.Release();  // no listener of the destroyed proxy runs
  EXPECT_EQ(0, dynamic_cast<Core::CEventProvider&>(source.GetReleasedEvent()).GetListenerCount());
}

TEST(CallbackHelper, ListensForItsLifetimeAndRemovesEveryEntryOfItsCommand) {
  Core::CEventProvider provider;
  struct CCount : Core::ICommand {
    int count = 0;
    void Execute() override { ++count; }
  } command;
  provider.AppendListener(command);  // added elsewhere too
  {
    CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper> owned(
        new CoreUtilities::CCallbackHelper(provider, command));
    provider.Notify();
    // The command is registered twice, here and by the helper, so one Notify runs it twice.
    // Destroying the helper removes both entries, including the one it did not add, and the count
    // stays at 2.
    EXPECT_EQ(2, command.count);
  }
  EXPECT_EQ(0, provider.GetListenerCount());
  provider.Notify();
  EXPECT_EQ(2, command.count);
}
