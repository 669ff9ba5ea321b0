/*
 * Runs Win32 thread, lock, event and clock calls on Linux and checks their results, their error
 * codes and their effect on other threads. Helpers run as StandInThread, and several are held by
 * an event until the test has looked at them, so checks do not depend on pauses. Timed waits use
 * the VirtualClock fixture: the helper starts to wait, WaitForVirtualClockWaiters sees it, and
 * only then does the test advance the clock and join the helper for its result.
 */
#include <windows.h>

#include "testdriver/Clock.h"
#include "testdriver/Kernel.h"
#include "tests/platform/win32/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Must come between starting a helper and advancing the clock. If the clock moved first, the
// helper would count its deadline from the later time and wait for an advance that never comes.
// Loops until the count is exactly the one given.
void WaitForVirtualClockWaiters(int count) {
  while (Win32TestDriver::CountVirtualClockWaiters() != count) Sleep(0);
}

// TearDown also runs after a fatal failure, so the tests that follow get the real clock back.
class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::UseVirtualClock(true); }
  void TearDown() override { Win32TestDriver::UseVirtualClock(false); }
};

}  // namespace

TEST(CriticalSection, IsReentrantAndHeldUntilReleasedAsOftenAsEntered) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // the owner enters again

  // The attempt needs a second thread, because the owner would be let in again. It leaves at once
  // on success, so the section is free when Join returns.
  auto tryFromOtherThread = [&] {
    StandInThread other([&]() -> DWORD {
      if (!TryEnterCriticalSection(&section)) return 0;
      LeaveCriticalSection(&section);
      return 1;
    });
    return other.Join();
  };
  // Two enters are outstanding: this leave brings them to one, and the next one frees the section.
  LeaveCriticalSection(&section);
  EXPECT_EQ(tryFromOtherThread(), 0u) << "one enter is still outstanding";
  LeaveCriticalSection(&section);
  EXPECT_EQ(tryFromOtherThread(), 1u);
  DeleteCriticalSection(&section);
}

TEST(CriticalSection, ExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  long counter = 0;  // deliberately not atomic
  auto work = [&]() -> DWORD {
    for (int i = 0; i < 100000; ++i) {
      EnterCriticalSection(&section);
      ++counter;
      LeaveCriticalSection(&section);
    }
    return 0;
  };
  { StandInThread a(work), b(work); }
  // Two threads times 100000 rounds; increments that overlapped would get lost and make the sum
  // smaller.
  EXPECT_EQ(counter, 200000);
  DeleteCriticalSection(&section);
}

TEST(Thread, RunsWithItsOwnIdAndSignalsItsHandleWithTheExitCodeWhenDone) {
  ScopedEvent release;
  std::atomic<DWORD> idInside{0};
  StandInThread thread([&]() -> DWORD {
    idInside = GetCurrentThreadId();
    // Keeps the thread alive until the test has seen STILL_ACTIVE and the timed-out wait;
    // otherwise it might already have ended.
    WaitForSingleObject(release, INFINITE);
    return 42;
  });
  ASSERT_NE(thread.Handle(), nullptr);
  EXPECT_NE(thread.Id(), 0u);
  EXPECT_NE(thread.Id(), GetCurrentThreadId());

  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.Handle(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread.Handle(), 0), WAIT_TIMEOUT);

  SetEvent(release);
  EXPECT_EQ(thread.Join(), 42u);
  // Read after Join, when the thread has surely stored its id.
  EXPECT_EQ(idInside.load(), thread.Id());
  EXPECT_EQ(WaitForSingleObject(thread.Handle(), 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
}

TEST(Thread, OutlivesItsClosedHandleAndCanBeJoinedById) {
  ScopedEvent release, done;
  // The thread gets a pointer to this array on the test's stack, so the test must not return
  // before the thread has ended; the wait on "byId" sees to that.
  HANDLE events[2] = {release, done};
  DWORD id = 0;
  HANDLE handle = CreateThread(
      nullptr, 0,
      [](LPVOID events) -> DWORD {
        HANDLE* pair = static_cast<HANDLE*>(events);
        WaitForSingleObject(pair[0], INFINITE);
        SetEvent(pair[1]);
        return 0;
      },
      events, 0, &id);
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(CloseHandle(handle));
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The handle names nothing any more, even though its thread is still running.
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);

  // Must come before SetEvent: the thread is still blocked, so its id is sure to be in use.
  HANDLE byId = OpenThread(SYNCHRONIZE, FALSE, id);
  ASSERT_NE(byId, nullptr) << "the running thread is still known by its id";
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(byId, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0) << "closing the first handle did not stop the thread";
  CloseHandle(byId);
}

TEST(Thread, OpenThreadKnowsForeignThreadsButCannotWaitForThem) {
  // The test's own thread was not started by CreateThread. Its priority can be set through the
  // handle, but waiting for it is refused.
  HANDLE self = OpenThread(SYNCHRONIZE | THREAD_SET_INFORMATION, FALSE, GetCurrentThreadId());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_NORMAL));
  CloseHandle(self);

  EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, 0), nullptr);
  // Linux thread ids do not go above 4194304, far below this number, so no thread can have it.
  EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, 0x7FFFFFF0u), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Thread, TerminationIsRefused) {
  StandInThread thread([]() -> DWORD { return 0; });
  EXPECT_FALSE(TerminateThread(thread.Handle(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(ThreadPriority, MapsEachLevelOntoTheThreadsOwnNiceValue) {
  if (geteuid() != 0) GTEST_SKIP() << "raising priorities needs root";
  struct Case {
    int priority;
    int nice;
  };
  const Case cases[] = {{THREAD_PRIORITY_IDLE, 19},          {THREAD_PRIORITY_LOWEST, 10},
                        {THREAD_PRIORITY_BELOW_NORMAL, 5},   {THREAD_PRIORITY_NORMAL, 0},
                        {THREAD_PRIORITY_ABOVE_NORMAL, -5},  {THREAD_PRIORITY_HIGHEST, -10},
                        {THREAD_PRIORITY_TIME_CRITICAL, -20}};
  ScopedEvent release;
  // Blocks until the end so that its id stays valid for the getpriority calls in the loop.
  StandInThread thread([&]() -> DWORD { return WaitForSingleObject(release, INFINITE); });
  const int callerNice = getpriority(PRIO_PROCESS, 0);
  for (const Case& c : cases) {
    EXPECT_TRUE(SetThreadPriority(thread.Handle(), c.priority)) << c.priority;
    // On Linux, getpriority accepts a thread id here and reads that one thread's nice value; 0
    // stands for the calling thread.
    EXPECT_EQ(getpriority(PRIO_PROCESS, thread.Id()), c.nice) << c.priority;
  }
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), callerNice) << "only the target thread changes";
  EXPECT_FALSE(SetThreadPriority(thread.Handle(), 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetEvent(release);
}

TEST(ThreadPriority, RaisingWithoutTheRightFailsAndChangesNothing) {
  // The thread answers with a code that the test interprets after Join: 1 for success, 0 for a
  // failed check, 2 for a machine where the case cannot be tested.
  StandInThread thread([]() -> DWORD {
    // Capabilities are per thread: this one gives up the right to raise priorities.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of this interface passes capabilities as two 32-bit halves, so the kernel fills
    // two elements.
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
      data[0].effective &= ~(1u << CAP_SYS_NICE);
      syscall(SYS_capset, &header, data);
    }
    rlimit limit{};
    getrlimit(RLIMIT_NICE, &limit);
    // The limit allows nice values down to 20 minus its value: 20 stops at 0, while 30 would allow
    // the -10 of THREAD_PRIORITY_HIGHEST.
    if (limit.rlim_cur > 20) return 2;  // this machine lets anyone raise priorities

    HANDLE self = OpenThread(THREAD_SET_INFORMATION, FALSE, GetCurrentThreadId());
    const int before = getpriority(PRIO_PROCESS, 0);
    const BOOL raised = SetThreadPriority(self, THREAD_PRIORITY_HIGHEST);
    // Saved at once, before the calls below can replace it.
    const DWORD error = GetLastError();
    const bool unchanged = getpriority(PRIO_PROCESS, 0) == before;
    // Lowering needs no special right, so it must still work after the refusal.
    const BOOL lowered = SetThreadPriority(self, THREAD_PRIORITY_LOWEST);
    CloseHandle(self);
    return !raised && error == ERROR_ACCESS_DENIED && unchanged && lowered ? 1 : 0;
  });
  const DWORD result = thread.Join();
  if (result == 2) GTEST_SKIP() << "RLIMIT_NICE allows raising priorities here";
  EXPECT_EQ(result, 1u);
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  ScopedEvent event(true, false);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // An endless wait would hang if the wait before it had used up the signal.
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  ScopedEvent initiallySet(true, true);
  EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
}

TEST(Event, AutoResetReleasesExactlyOneWaiterPerSet) {
  ScopedEvent event(false, false);
  std::atomic<int> released{0};
  auto waiter = [&]() -> DWORD {
    const DWORD result = WaitForSingleObject(event, INFINITE);
    ++released;
    return result;
  };
  StandInThread first(waiter), second(waiter);
  // Either thread may take this signal, so the test looks at the number released, not at which
  // one. If neither waits yet, the signal is kept for the first that does.
  SetEvent(event);
  while (released == 0) Sleep(0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "the released waiter consumed the signal";
  // The second waiter is still blocked and needs a set of its own.
  SetEvent(event);
  EXPECT_EQ(first.Join(), WAIT_OBJECT_0);
  EXPECT_EQ(second.Join(), WAIT_OBJECT_0);
  EXPECT_EQ(released, 2);

  SetEvent(event);  // with nobody waiting the signal is kept for the next wait
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Event, RejectsNamesAndClosedHandles) {
  EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "shared"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(event);
  EXPECT_FALSE(SetEvent(event));
  // Returns at once despite INFINITE, because the handle is checked before any waiting.
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(VirtualClock, TimedWaitEndsOnlyWhenTheClockPassesItsDeadline) {
  ScopedEvent event(true, false);
  {
    StandInThread waiter([&]() -> DWORD { return WaitForSingleObject(event, 100); });
    WaitForVirtualClockWaiters(1);
    Win32TestDriver::AdvanceVirtualClock(99);
    SetEvent(event);
    EXPECT_EQ(waiter.Join(), WAIT_OBJECT_0) << "99 ms of 100 must not time out";
  }
  ResetEvent(event);
  {
    StandInThread waiter([&]() -> DWORD { return WaitForSingleObject(event, 100); });
    WaitForVirtualClockWaiters(1);
    // Reaching the deadline exactly is enough: 100 ms of 100 time out, while 99 above did not.
    Win32TestDriver::AdvanceVirtualClock(100);
    EXPECT_EQ(waiter.Join(), WAIT_TIMEOUT);
  }
  {
    // The clock stands still while the helper reads its start time, so the difference is exactly
    // the 30 ms advanced, with no tolerance needed.
    StandInThread sleeper([&]() -> DWORD {
      const DWORD start = GetTickCount();
      Sleep(30);
      return GetTickCount() - start;
    });
    WaitForVirtualClockWaiters(1);
    Win32TestDriver::AdvanceVirtualClock(30);
    EXPECT_EQ(sleeper.Join(), 30u);
  }
}

TEST_F(VirtualClock, TickCountAndPerformanceCounterFollowTheClock) {
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  const DWORD ticks = GetTickCount();
  const ULONGLONG ticks64 = GetTickCount64();
  QueryPerformanceCounter(&before);
  Win32TestDriver::AdvanceVirtualClock(250);
  QueryPerformanceCounter(&after);
  // Unsigned subtraction stays right even if the 32-bit tick count wraps in between.
  EXPECT_EQ(GetTickCount() - ticks, 250u);
  EXPECT_EQ(GetTickCount64() - ticks64, 250u);
  // The counter runs in nanoseconds, so 250 ms are 250 * 1000000000 / 1000 = 250000000 counts.
  EXPECT_EQ(after.QuadPart - before.QuadPart, 250 * frequency.QuadPart / 1000);
}
