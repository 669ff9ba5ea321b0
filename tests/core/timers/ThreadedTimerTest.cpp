#include "core/timers/ThreadedTimer.h"
#include "core/threads/Win32ThreadInvoker.h"

#include "tests/core/support/InvokerTestSupport.h"

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using Testing::CRecordingCommand;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x7100);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Ticks come from the timer's own loop thread on the virtual clock; the
// commands run on this (GUI) thread when it reads its messages.
class ThreadedTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "ThreadedTimerParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "ThreadedTimerParent", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
    invoker_.reset(new GUI::CWin32ThreadInvoker(parent_));
  }
  void TearDown() override {
    invoker_.reset();
    DestroyWindow(parent_);
    UnregisterClassA("ThreadedTimerParent", kInstance);
    Win32TestDriver::UseVirtualClock(false);
  }
  // Waits for the next message and dispatches it.
  static void DispatchNext() {
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
  }
  HWND parent_ = nullptr;
  std::unique_ptr<GUI::CWin32ThreadInvoker> invoker_;
  CRecordingCommand::CLog log_;
};

TEST_F(ThreadedTimerTest, CommandsRunOnTheTargetThreadAndRemovedTimersStop) {
  System::CThreadedTimer timer(invoker_.get(), true);
  EXPECT_TRUE(timer.IsEnabled());
  CRecordingCommand command(log_, 1);
  timer.AddTimer(100, &command);
  // The loop had no timer before, so the sleeper seen now has the new deadline.
  Testing::WaitForClockWaiters(1);
  Win32TestDriver::AdvanceVirtualClock(100);
  DispatchNext();
  ASSERT_EQ(log_.Labels(), (std::vector<int>{1}));
  EXPECT_EQ(log_.threads[0], GetCurrentThreadId());

  // The next tick is posted; the timer is removed before the GUI thread gets to it.
  Testing::WaitForClockWaiters(1);
  Win32TestDriver::AdvanceVirtualClock(100);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  timer.RemoveTimer(&command, false);
  DispatchMessageA(&msg);
  EXPECT_EQ(log_.Labels().size(), 1u);

  int notified = 0;
  CRecordingCommand::CLog eventLog;
  CRecordingCommand listener(eventLog, 9, [&] { ++notified; });
  timer.GetEnabledChangedEvent().AddListener(listener);
  timer.SetEnabled(true);
  timer.SetEnabled(false);
  timer.SetEnabled(false);
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(timer.IsEnabled());
  timer.GetEnabledChangedEvent().RemoveListener(listener);
}

}  // namespace
