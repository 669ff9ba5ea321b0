/*
 * Sets window timers on a virtual clock and checks which ticks come out of the message queue.
 * SetTimer arms a timer, AdvanceVirtualClock makes it due, and Pump fetches and dispatches the
 * message. The window procedure or a timer callback then appends to the shared list that the tests
 * compare. Advancing the clock records nothing by itself, so a test has to pump before it looks.
 */
#include <windows.h>

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6000);

// Outlives the fixture, so SetUp empties it for the next test.
std::vector<UINT_PTR> ticks;

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) ticks.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// The added 1000 shows the route: timer 2 is recorded as 1002 here, but would be 2 through the
// window procedure.
VOID CALLBACK TimerCallback(HWND, UINT, UINT_PTR id, DWORD) { ticks.push_back(id + 1000); }

// Timers on the virtual clock: nothing is due until the test moves the clock.
class WindowTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    ticks.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TimerWindowProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "TimerWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    window_ = CreateWindowExA(0, "TimerWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
  }
  void TearDown() override {
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(window_);
    UnregisterClassA("TimerWindow", kInstance);
    Win32TestDriver::UseVirtualClock(false);
  }
  // Dispatches every message that is ready now.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  HWND window_ = nullptr;
};

TEST_F(WindowTimerTest, TimerFiresOncePerPeriodAndCoalescesMissedPeriods) {
  ASSERT_EQ(SetTimer(window_, 7, 100, nullptr), 7u);
  Win32TestDriver::AdvanceVirtualClock(99);
  Pump();
  EXPECT_TRUE(ticks.empty());
  Win32TestDriver::AdvanceVirtualClock(1);
  Pump();
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{7}));

  // Three and a half periods missed: one WM_TIMER, then a whole new period.
  Win32TestDriver::AdvanceVirtualClock(350);
  // The clock goes from 100 to 450, past 200, 300 and 400. The next tick is counted from 450, so
  // 549 brings none and 550 the third.
  Pump();
  EXPECT_EQ(ticks.size(), 2u);
  Win32TestDriver::AdvanceVirtualClock(99);
  Pump();
  EXPECT_EQ(ticks.size(), 2u);
  Win32TestDriver::AdvanceVirtualClock(1);
  Pump();
  EXPECT_EQ(ticks.size(), 3u);

  EXPECT_TRUE(KillTimer(window_, 7));
  EXPECT_FALSE(KillTimer(window_, 7));
  Win32TestDriver::AdvanceVirtualClock(1000);
  Pump();
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(WindowTimerTest, ResettingRestartsThePeriodAndTimerProcsAreCalledByDispatch) {
  SetTimer(window_, 1, 100, nullptr);
  Win32TestDriver::AdvanceVirtualClock(60);
  SetTimer(window_, 1, 100, nullptr);       // restarts: due 100 ms from now
  SetTimer(window_, 2, 0, &TimerCallback);  // below the minimum: 10 ms
  Win32TestDriver::AdvanceVirtualClock(50);
  Pump();
  // The clock is at 110. Timer 1 would have fired at 100 but for its restart at 60, which moved it
  // to 160.
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{1002}));
  Win32TestDriver::AdvanceVirtualClock(50);
  // At 160 both timers are due; killing timer 2 before the pump keeps a second 1002 out.
  KillTimer(window_, 2);
  Pump();
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{1002, 1}));
}

TEST_F(WindowTimerTest, DestroyingTheWindowKillsItsTimers) {
  HWND other = CreateWindowExA(0, "TimerWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
  SetTimer(other, 3, 10, nullptr);
  DestroyWindow(other);
  Win32TestDriver::AdvanceVirtualClock(10);
  Pump();
  EXPECT_TRUE(ticks.empty());
}

// A thread waiting in GetMessage wakes when another thread moves the clock
// past its timer.
TEST_F(WindowTimerTest, WaitingThreadWakesWhenTheClockPassesItsTimer) {
  SetTimer(window_, 9, 500, nullptr);
  std::thread clockMover([] { Win32TestDriver::AdvanceVirtualClock(500); });
  MSG msg;
  // Works in either order, whether the clock moves before or during the wait.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  clockMover.join();
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(WindowTimerTest, OnlyTheOwningThreadSetsTimers) {
  // Starts non-zero, so the 0 expected below must come from SetTimer.
  UINT_PTR fromWorker = 1;
  std::thread worker([&] { fromWorker = SetTimer(window_, 4, 10, nullptr); });
  worker.join();
  EXPECT_EQ(fromWorker, 0u);
}

}  // namespace
