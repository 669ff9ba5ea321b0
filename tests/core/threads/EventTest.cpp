/*
 * Checks two event types through real threads: one that stays signalled until it is reset, and one
 * where a single Set lets just one waiter through. Each threaded case shares a local struct with
 * its CThread entries and waits for those threads before the struct goes out of scope.
 */
#include "core/threads/Event.h"
#include "core/threads/Thread.h"
#include "core/threads/WaitableEvent.h"

#include "testdriver/Clock.h"
#include "testdriver/Kernel.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Pollux::System;

TEST(Event, ATimeOutIsNotAFailureAndASetEventStaysSet) {
  CEvent event(false);
  EXPECT_TRUE(event.Wait(0)) << "timed out, yet the wait worked";
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Wait(-5));
  EXPECT_TRUE(event.Wait(-1)) << "still signalled";
  EXPECT_TRUE(event.Reset());

  struct Shared {
    CEvent event{false};
    std::atomic<bool> woke{false};
  } shared;
  CThread waiter(
      [](void* user) {
        auto* s = static_cast<Shared*>(user);
        const bool ok = s->event.Wait(-5);
        s->woke = true;
        return ok;
      },
      &shared, true);
  // Set may come before or after the new thread reaches its Wait; both orders end the wait,
  // because this event stays signalled.
  shared.event.Set();
  EXPECT_EQ(waiter.Wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(shared.woke);
}

// The waiters use timed waits on the virtual clock, which never time out
// here; the kernel's count of such waiters shows who is still blocked.
TEST(WaitableEvent, OneSetReleasesExactlyOneOfTwoWaiters) {
  Win32TestDriver::UseVirtualClock(true);
  struct Shared {
    CWaitableEvent event{false};
    std::atomic<int> released{0};
  } shared;
  auto entry = [](void* user) {
    auto* s = static_cast<Shared*>(user);
    const bool ok = s->event.Wait(60000);
    ++s->released;
    return ok;
  };
  CThread first(entry, &shared, true), second(entry, &shared, true);
  // The second loop below ends when one waiter is left blocked, or when both were released, so a
  // wrong double release fails the check instead of spinning forever.
  shared.event.Set();
  while (shared.released == 0) Sleep(0);
  while (Win32TestDriver::CountVirtualClockWaiters() != 1 && shared.released < 2) Sleep(0);
  EXPECT_EQ(shared.released, 1) << "the other waiter must still be blocked";
  shared.event.Set();
  first.Wait(INFINITE);
  second.Wait(INFINITE);
  EXPECT_EQ(shared.released, 2);
  Win32TestDriver::UseVirtualClock(false);
}
