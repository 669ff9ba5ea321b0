#include "core/threads/MessageLoop.h"
#include "core/threads/MessageLoopThread.h"

#include "tests/core/support/InvokerTestSupport.h"

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace Pollux;
using Testing::CGate;
using Testing::CRecordingCommand;

TEST(MessageLoop, RunsHandedOverCommandsInOrderOnItsThread) {
  CRecordingCommand::CLog log;
  System::CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  CRecordingCommand third(log, 3);
  EXPECT_TRUE(loop.InvokeAsync(new CRecordingCommand(log, 1), true));
  EXPECT_TRUE(loop.InvokeAsync(new CRecordingCommand(log, 2), true));
  EXPECT_TRUE(loop.InvokeAsync(&third, false));
  EXPECT_TRUE(loop.InvokeSync(new CRecordingCommand(log, 4), true));
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(log.destroyed.load(), 3);  // the owned ones, before InvokeSync returned
  for (DWORD thread : log.threads) {
    EXPECT_EQ(thread, log.threads[0]);
    EXPECT_NE(thread, GetCurrentThreadId());
  }

  // On the loop thread, InvokeSync runs the command before it returns.
  bool inner = false;
  loop.InvokeSync(new CRecordingCommand(log, 5,
                                        [&] {
                                          inner = loop.InvokeSync(new CRecordingCommand(log, 6), true);
                                          std::lock_guard<std::mutex> lock(log.mutex);
                                          log.labels.push_back(7);
                                        }),
                  true);
  EXPECT_TRUE(inner);
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(log.destroyed.load(), 5);
}

// No synchronous caller waits on a loop that does not run: not started, or
// stopped or cleared while the caller waits.
TEST(MessageLoop, SyncCallsNeverWaitOnAStoppedLoop) {
  CRecordingCommand::CLog log;
  System::CMessageLoop loop;
  EXPECT_FALSE(loop.InvokeSync(new CRecordingCommand(log, 1), true));
  EXPECT_EQ(log.destroyed.load(), 1);

  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "cleared" : "stopped");
    ASSERT_TRUE(loop.Start());
    CGate inside, release;
    loop.InvokeAsync(new CRecordingCommand(log, 2,
                                           [&] {
                                             inside.Open();
                                             release.Wait();
                                           }),
                     true);
    inside.Wait();
    bool result = true;
    std::thread caller([&] { result = loop.InvokeSync(new CRecordingCommand(log, 3), true); });
    while (loop.GetQueuedCount() != 1) std::this_thread::yield();
    if (clear) {
      loop.Clear();
    } else {
      loop.RequestStop();
    }
    release.Open();
    caller.join();
    EXPECT_FALSE(result);
    loop.Stop();
  }
  EXPECT_FALSE(loop.IsRunning());
  EXPECT_FALSE(loop.InvokeSync(new CRecordingCommand(log, 4), true));
  EXPECT_EQ(log.Labels(), (std::vector<int>{2, 2}));
  EXPECT_EQ(log.destroyed.load(), 6);

  // Asynchronous commands wait for the next start.
  loop.InvokeAsync(new CRecordingCommand(log, 5), true);
  ASSERT_TRUE(loop.Start());
  EXPECT_TRUE(loop.InvokeSync(new CRecordingCommand(log, 6), true));
  EXPECT_EQ(log.Labels(), (std::vector<int>{2, 2, 5, 6}));
}

class MessageLoopTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    ASSERT_TRUE(loop_.Start());
  }
  void TearDown() override {
    loop_.Stop();
    Win32TestDriver::UseVirtualClock(false);
  }
  // Returns once the loop has handled everything due and sleeps on its
  // nearest timer: it woke for the barrier, so a sleeper seen afterwards is
  // the new sleep.
  void Settle() {
    static CRecordingCommand::CLog barrierLog;
    ASSERT_TRUE(loop_.InvokeSync(new CRecordingCommand(barrierLog, 0), true));
    Testing::WaitForClockWaiters(1);
  }
  System::CMessageLoop loop_;
  CRecordingCommand::CLog log_;
};

TEST_F(MessageLoopTimerTest, TimersRunOncePerPeriodAndReRegisteringRestartsThePeriod) {
  CRecordingCommand timer(log_, 1);
  loop_.AddTimer(100, &timer);
  Settle();
  Win32TestDriver::AdvanceVirtualClock(99);
  Settle();
  EXPECT_TRUE(log_.Labels().empty());
  Win32TestDriver::AdvanceVirtualClock(1);
  Settle();
  EXPECT_EQ(log_.Labels().size(), 1u);

  Win32TestDriver::AdvanceVirtualClock(60);
  loop_.AddTimer(200, &timer);  // new interval, counted from now
  Settle();
  Win32TestDriver::AdvanceVirtualClock(199);
  Settle();
  EXPECT_EQ(log_.Labels().size(), 1u);
  Win32TestDriver::AdvanceVirtualClock(1);
  Settle();
  EXPECT_EQ(log_.Labels().size(), 2u);
  Win32TestDriver::AdvanceVirtualClock(200);
  Settle();
  EXPECT_EQ(log_.Labels().size(), 3u);
  EXPECT_NE(log_.threads[0], GetCurrentThreadId());

  loop_.RemoveTimer(&timer, false);
  Win32TestDriver::AdvanceVirtualClock(1000);
  EXPECT_TRUE(loop_.InvokeSync(new CRecordingCommand(log_, 2), true));
  EXPECT_EQ(log_.Labels(), (std::vector<int>{1, 1, 1, 2}));

  // Removing a command that was never registered deletes it when asked.
  loop_.RemoveTimer(new CRecordingCommand(log_, 3), true);
  EXPECT_EQ(log_.destroyed.load(), 2);
}

// A 0 ms timer is due on every pass; its command may remove its own timer.
TEST_F(MessageLoopTimerTest, ZeroPeriodTimerRunsEveryPassUntilItRemovesItself) {
  std::atomic<int> runs{0};
  CRecordingCommand* timer = nullptr;
  timer = new CRecordingCommand(log_, 1, [&] {
    if (++runs == 3) loop_.RemoveTimer(timer, false);
  });
  loop_.AddTimer(0, timer);
  loop_.InvokeAsync(new CRecordingCommand(log_, 2), true);
  while (runs < 3) std::this_thread::yield();
  EXPECT_TRUE(loop_.InvokeSync(new CRecordingCommand(log_, 3), true));
  EXPECT_EQ(runs.load(), 3);
  const std::vector<int> labels = log_.Labels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), 1), 3);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), 2), 1);
  delete timer;
}

// A loop that counts its instances, for the shared-instance handles.
struct CCountedLoopThread : public System::CMessageLoopThread {
  static std::atomic<int> alive;
  CCountedLoopThread() { ++alive; }
  ~CCountedLoopThread() override { --alive; }
};
std::atomic<int> CCountedLoopThread::alive{0};

using CCountedHandle = Core::TSingletonInstance<CCountedLoopThread, System::CCriticalSection>;

// The shared loop thread is created by the first user and deleted by the last,
// with users on threads of their own.
TEST(SharedMessageLoopThread, CreatedByTheFirstUserAndDeletedByTheLast) {
  {
    CCountedHandle idle;  // never calls Get: costs nothing
  }
  EXPECT_EQ(CCountedLoopThread::alive.load(), 0);
  EXPECT_EQ(CCountedHandle::GetCount(), 0);

  CRecordingCommand::CLog log;
  CGate firstHolds, secondHolds, firstGone;
  CCountedLoopThread* seenByFirst = nullptr;
  CCountedLoopThread* seenBySecond = nullptr;
  std::thread first([&] {
    CCountedHandle handle;
    seenByFirst = handle.Get();
    EXPECT_EQ(handle.Get(), seenByFirst);
    EXPECT_EQ(CCountedHandle::GetCount(), 1);  // a second Get on one handle counts once
    EXPECT_TRUE(seenByFirst->InvokeSync(new CRecordingCommand(log, 1), true));
    firstHolds.Open();
    secondHolds.Wait();
  });
  std::thread second([&] {
    firstHolds.Wait();
    CCountedHandle handle;
    seenBySecond = handle.Get();
    EXPECT_EQ(CCountedHandle::GetCount(), 2);
    secondHolds.Open();
    firstGone.Wait();
    EXPECT_EQ(CCountedLoopThread::alive.load(), 1);  // the first user left; the loop stays
    EXPECT_TRUE(seenBySecond->InvokeSync(new CRecordingCommand(log, 2), true));
  });
  first.join();
  firstGone.Open();
  second.join();
  EXPECT_EQ(seenByFirst, seenBySecond);
  EXPECT_EQ(CCountedLoopThread::alive.load(), 0);
  EXPECT_EQ(CCountedHandle::GetCount(), 0);
  ASSERT_EQ(log.Labels(), (std::vector<int>{1, 2}));
  EXPECT_EQ(log.threads[0], log.threads[1]);  // one loop thread served both
}

}  // namespace
