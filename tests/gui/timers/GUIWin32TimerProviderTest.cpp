/*
 * Checks that timers registered with a window owner's provider run through WM_TIMER and outlast
 * the native window. The owner restarts the registered timers each time it creates its window, and
 * its window procedure offers every WM_TIMER id to the provider, passing on to the default
 * handling what RunTimer refuses. Time is virtual: a test advances the clock and then drains the
 * message queue, because a command runs only when its message is dispatched.
 */
#include "gui/timers/GUIWin32TimerProvider.h"

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pollux::GUI::TGUIWin32TimerProvider;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9000);

class CCounting : public virtual Pollux::Core::ICommand {
 public:
  explicit CCounting(int* deleted = nullptr) : m_deleted(deleted) {}
  ~CCounting() override {
    if (m_deleted) ++*m_deleted;
  }
  void Execute() override { ++runs; }
  int runs = 0;

 private:
  int* m_deleted;
};

// An owner whose native window comes and goes, routing WM_TIMER to its provider.
class CTimerOwner {
 public:
  // The window member is declared before the provider, so it is already null when the provider is
  // given this owner.
  CTimerOwner() : timers(this) {}
  HWND GetHandle() const { return window; }

  void CreateNative() {
    window = CreateWindowExA(0, "TimerOwner", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, this);
    // Timers need the new handle, so this has to follow the creation.
    timers.RestartTimers();
  }
  void DestroyNative() {
    DestroyWindow(window);
    window = nullptr;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_TIMER) {
      auto* owner = reinterpret_cast<CTimerOwner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      // Messages sent before WM_CREATE find no owner stored yet, hence the null check.
      if (owner && owner->timers.RunTimer(wParam)) return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  HWND window = nullptr;
  TGUIWin32TimerProvider<CTimerOwner> timers;
};

class GUIWin32TimerProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CTimerOwner::Proc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "TimerOwner";
    RegisterClassA(&wc);
  }
  void TearDown() override {
    // A class cannot be unregistered while a window of it exists, so the window goes first.
    owner_.DestroyNative();
    UnregisterClassA("TimerOwner", kInstance);
    Win32TestDriver::UseVirtualClock(false);
  }
  void Advance(uint32_t ms) {
    Win32TestDriver::AdvanceVirtualClock(ms);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  CTimerOwner owner_;
};

// A timer added before the window exists starts with it; re-adding changes the
// running timer but the table keeps the first interval for re-created windows.
TEST_F(GUIWin32TimerProviderTest, TimersSurviveTheNativeWindow) {
  CCounting early, late;
  owner_.timers.AddTimer(100, &early);
  owner_.CreateNative();
  Advance(100);
  EXPECT_EQ(early.runs, 1);

  owner_.timers.AddTimer(30, &late);
  owner_.timers.AddTimer(50, &late);  // re-armed at 50; the table keeps 30
  // With the first interval of 30 the command would run here; re-armed at 50 it waits for the next
  // 20 ms.
  Advance(30);
  EXPECT_EQ(late.runs, 0);
  Advance(20);
  EXPECT_EQ(late.runs, 1);

  owner_.DestroyNative();
  owner_.CreateNative();
  // The new window starts both timers afresh: late is due at the table's 30 ms, early at 30 + 70 =
  // 100 ms.
  Advance(30);
  EXPECT_EQ(late.runs, 2);
  EXPECT_EQ(early.runs, 1);
  Advance(70);
  EXPECT_EQ(early.runs, 2);
}

TEST_F(GUIWin32TimerProviderTest, RemovedAndUnknownTimersRunNothing) {
  owner_.CreateNative();
  int deleted = 0;
  CCounting command;
  owner_.timers.AddTimer(10, &command);
  owner_.timers.RemoveTimer(&command, false);
  Advance(10);
  EXPECT_EQ(command.runs, 0);
  // The id of a removed command is refused, so a WM_TIMER still in the queue could not run it.
  EXPECT_FALSE(owner_.timers.RunTimer(reinterpret_cast<UINT_PTR>(&command)));
  EXPECT_FALSE(owner_.timers.RunTimer(0));

  // The flag hands over the command, which is deleted even when no timer is found for it.
  owner_.timers.RemoveTimer(new CCounting(&deleted), true);  // never registered
  EXPECT_EQ(deleted, 1);
}

}  // namespace
