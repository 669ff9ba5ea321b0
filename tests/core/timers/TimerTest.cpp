/*
 * Timers are driven here by a manual provider whose Tick call takes the place of elapsed time, and
 * recording commands write their labels to a log that shows what ran and in which order. The timer
 * classes register themselves with that provider, so its count and interval tell whether and how
 * fast they are being driven. Work meant for another thread is held by a fake invoker until the
 * test releases it, which fixes the order of ticks and posts exactly. The CPU watch is checked
 * apart from these, on a virtual clock.
 */
#include "core/system/PreciseCPUWatch.h"
#include "core/threads/ThreadInvokerSerializer.h"
#include "core/timers/TimerCommandAdapter.h"
#include "core/timers/TimerSerializer.h"
#include "core/timers/TimerWithThreadSynchronization.h"

#include "tests/core/support/InvokerTestSupport.h"

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using Testing::CHoldingInvoker;
using Testing::CManualTimerProvider;
using Testing::CRecordingCommand;

// Each comparison adds 0 or 1, so runs of other commands in the same log are not counted.
int Runs(CRecordingCommand::CLog& log, int label) {
  int runs = 0;
  for (int each : log.Labels()) runs += each == label;
  return runs;
}

TEST(TimerSerializer, RoundsIntervalsAndTicksAtTheirCommonDivisor) {
  CManualTimerProvider provider;
  System::CTimerSerializer serializer(&provider);
  CRecordingCommand::CLog log;
  CRecordingCommand a(log, 1), b(log, 2), c(log, 3);
  struct Step {
    int ms;
    CRecordingCommand* command;
    int period;
  };
  // The first row shows the lower limit: 1 ms gives a period of 10. Whichever neighbouring
  // multiple of ten 15 and 25 become, the divisor shared with the first entry stays 10.
  for (const Step& step : {Step{1, &a, 10}, Step{15, &b, 10}, Step{25, &c, 10}}) {
    serializer.AddTimer(step.ms, step.command);
    EXPECT_EQ(serializer.GetPeriod(), step.period);
    EXPECT_EQ(provider.IntervalOf(&serializer), step.period);
  }
  // The commands live on the stack, so they are removed with false, which leaves their destruction
  // to the test.
  for (auto* command : {&a, &b, &c}) serializer.RemoveTimer(command, false);
  // With no entries left the period reads -1 and the serializer has left the provider.
  EXPECT_EQ(serializer.GetPeriod(), -1);
  EXPECT_EQ(provider.Count(), 0u);

  // 40 and 60 ms: a 20 ms tick; the first runs every second tick, the other every third.
  serializer.AddTimer(40, &a);
  serializer.AddTimer(60, &b);
  EXPECT_EQ(provider.IntervalOf(&serializer), 20);
  for (int tick = 0; tick < 6; ++tick) provider.Tick();
  // Tick 2 runs 1, tick 3 runs 2, tick 4 runs 1, and on tick 6 both are due and run in the order
  // they were added.
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 1, 1, 2}));

  // Removing an entry re-registers at the new divisor.
  serializer.RemoveTimer(&a, false);
  EXPECT_EQ(provider.IntervalOf(&serializer), 60);

  // Registered only while enabled; only real changes are notified.
  CRecordingCommand::CLog events;
  CRecordingCommand listener(events, 9);
  serializer.GetEnabledChangedEvent().AddListener(listener);
  // The serializer is already enabled, so this call must raise no event.
  serializer.SetEnabled(true);
  EXPECT_TRUE(events.Labels().empty());
  // Disabling drops the registration but keeps the 60 ms entry, which is why enabling again
  // restores that interval without another AddTimer.
  serializer.SetEnabled(false);
  EXPECT_EQ(provider.Count(), 0u);
  serializer.SetEnabled(true);
  EXPECT_EQ(provider.IntervalOf(&serializer), 60);
  EXPECT_EQ(events.Labels().size(), 2u);
  // The listener is declared after the serializer and is destroyed before it, so it is taken off
  // while both exist.
  serializer.GetEnabledChangedEvent().RemoveListener(listener);
}

TEST(TimerSerializer, ACommandMayRemoveItselfOrTheNextEntryDuringATick) {
  CManualTimerProvider provider;
  System::CTimerSerializer serializer(&provider);
  CRecordingCommand::CLog log;
  CRecordingCommand third(log, 3);
  CRecordingCommand second(log, 2);
  CRecordingCommand first(log, 1, [&] { serializer.RemoveTimer(&second, false); });
  CRecordingCommand* self = new CRecordingCommand(log, 4);
  // The command refers to itself in its own initializer; that works because the lambda only runs
  // on a tick, after construction.
  CRecordingCommand selfRemover(log, 5, [&] { serializer.RemoveTimer(&selfRemover, false); });
  serializer.AddTimer(10, &first);
  serializer.AddTimer(10, &second);
  serializer.AddTimer(10, &selfRemover);
  serializer.AddTimer(10, &third);
  serializer.RemoveTimer(self, true);  // never registered: deleted all the same
  EXPECT_EQ(log.destroyed.load(), 1);
  provider.Tick();
  provider.Tick();
  // On the first tick 1 removes 2 before its turn, 5 removes itself, and 3 must still be reached.
  // On the second tick 1 asks again for the removal of an entry already gone, which changes
  // nothing.
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 5, 3, 1, 3}));
}

TEST(TimerCommandAdapter, RunsOncePerTickWhenRequestedAndKeepsRequestsWhilePaused) {
  CManualTimerProvider provider;
  CRecordingCommand::CLog log;
  // The adapter registers with the provider on construction, and true hands it the command to
  // destroy.
  auto* adapter = new System::CTimerCommandAdapter(&provider, new CRecordingCommand(log, 1), true);
  EXPECT_EQ(provider.Count(), 1u);
  provider.Tick();
  EXPECT_EQ(Runs(log, 1), 0);
  // Three requests before a tick merge into one run, and the tick after that finds no request
  // left.
  adapter->Execute();
  adapter->Execute();
  adapter->Execute();
  provider.Tick();
  provider.Tick();
  EXPECT_EQ(Runs(log, 1), 1);

  adapter->SetPaused(true);
  // A request made during the pause stays pending and runs on the first tick after resuming, which
  // takes the count from 1 to 2.
  adapter->Execute();
  provider.Tick();
  EXPECT_EQ(Runs(log, 1), 1);
  adapter->SetPaused(false);
  provider.Tick();
  EXPECT_EQ(Runs(log, 1), 2);

  // A new refresh time must leave one registration, not add a second beside the old one.
  adapter->SetRefreshTime(120);
  EXPECT_EQ(adapter->GetRefreshTime(), 120);
  EXPECT_EQ(provider.Count(), 1u);
  delete adapter;
  EXPECT_EQ(provider.Count(), 0u);
  EXPECT_EQ(log.destroyed.load(), 1);
}

// With a target thread that never runs what it is handed, ticks post on
// 1, 18, 35: at most 16 ticks in a row are dropped.
TEST(TimerWithThreadSynchronization, BackPressureDropsAtMostSixteenTicks) {
  CManualTimerProvider provider;
  CHoldingInvoker target;
  CRecordingCommand::CLog log;
  CRecordingCommand command(log, 1);
  System::CTimerWithThreadSynchronization timer(&provider, &target);
  timer.AddTimer(10, &command);
  // A null command is accepted and adds no run of its own: the three posts below give three runs.
  timer.AddTimer(10, nullptr);
  EXPECT_EQ(provider.Count(), 1u);

  std::vector<int> postedOn;
  // Tick 1 posts, ticks 2 to 17 are the sixteen dropped ones, tick 18 posts again, 19 to 34 are
  // dropped, and 35 posts.
  for (int tick = 1; tick <= 35; ++tick) {
    const int before = target.Posted();
    provider.Tick();
    if (target.Posted() != before) postedOn.push_back(tick);
  }
  EXPECT_EQ(postedOn, (std::vector<int>{1, 18, 35}));
  target.RunAll();
  EXPECT_EQ(Runs(log, 1), 3);

  // Once the target has started the post, the next tick posts again.
  provider.Tick();
  EXPECT_EQ(target.Posted(), 4);
  // A timer removed before its post runs is not run.
  timer.RemoveTimer(&command, false);
  EXPECT_EQ(provider.Count(), 0u);
  // The fourth post is still held when its timer is removed, so running it leaves the count at 3.
  target.RunAll();
  EXPECT_EQ(Runs(log, 1), 3);
}

TEST(TimerWithThreadSynchronization, PostsOutlivingTheTimerRunNothing) {
  CManualTimerProvider provider;
  CHoldingInvoker target;
  CRecordingCommand::CLog log;
  CRecordingCommand command(log, 1);
  {
    // The inner scope destroys the timer while the target still holds its post, so RunAll below
    // runs a post whose timer no longer exists.
    System::CTimerWithThreadSynchronization timer(&provider, &target);
    timer.AddTimer(10, &command);
    provider.Tick();
    timer.RemoveTimer(&command, false);
  }
  target.RunAll();
  EXPECT_TRUE(log.Labels().empty());
}

TEST(ThreadInvokerSerializer, RunsQueuedCommandsOnTicksOnlyWhileStarted) {
  CManualTimerProvider provider;
  CHoldingInvoker wrapped;
  CRecordingCommand::CLog log;
  System::CThreadInvokerSerializer serializer(&wrapped, &provider, 30);
  // Command 1 queues command 2 while it is itself being run from the queue, so the queue grows
  // during the tick that empties it.
  serializer.InvokeAsync(
      new CRecordingCommand(log, 1, [&] { serializer.InvokeAsync(new CRecordingCommand(log, 2), true); }), true);
  provider.Tick();
  EXPECT_TRUE(log.Labels().empty());  // not started: not even registered

  serializer.Start();
  EXPECT_EQ(provider.IntervalOf(&serializer), 30);
  provider.Tick();
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2}));  // queued during the tick: same tick

  serializer.Stop();
  serializer.InvokeAsync(new CRecordingCommand(log, 3), true);
  // Stopped, the serializer still accepts commands, but even a direct Execute runs none; command 3
  // waits for the next start.
  serializer.Execute();
  EXPECT_EQ(log.Labels().size(), 2u);
  // An interval set while stopped takes effect with the next Start.
  serializer.SetRefreshTime(50);
  serializer.Start();
  EXPECT_EQ(provider.IntervalOf(&serializer), 50);
  provider.Tick();
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 3}));

  EXPECT_TRUE(serializer.InvokeSync(new CRecordingCommand(log, 4), true));  // the wrapped invoker's
  serializer.InvokeAsync(new CRecordingCommand(log, 5), true);
  // Clear drops command 5 without running it but still destroys it, since it was handed over with
  // ownership: five destroyed, four run.
  serializer.Clear();
  provider.Tick();
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(log.destroyed.load(), 5);
}

TEST(PreciseCPUWatch, MeasuresOnTheCounter) {
  Win32TestDriver::UseVirtualClock(true);
  System::CPreciseCPUWatch watch;
  EXPECT_EQ(watch.GetElapsedTicks(), 0);
  Win32TestDriver::AdvanceVirtualClock(3);
  EXPECT_EQ(watch.GetElapsedTicks(), 0);
  watch.Start();
  Win32TestDriver::AdvanceVirtualClock(5);
  // Dividing by the frequency turns ticks into milliseconds whatever the counter's rate;
  // multiplying first keeps the integer division from losing the fraction.
  EXPECT_EQ(watch.GetElapsedTicks() * 1000 / watch.GetFrequency(), 5);
  watch.Stop();
  Win32TestDriver::AdvanceVirtualClock(5);
  // The 5 ms that pass after Stop are not added.
  EXPECT_EQ(watch.GetElapsedTicks() * 1000 / watch.GetFrequency(), 5);
  watch.Reset();
  EXPECT_EQ(watch.GetElapsedTicks(), 0);
  // The clock mode belongs to no object here, so it is switched back for the tests that follow.
  Win32TestDriver::UseVirtualClock(false);
}

}  // namespace
