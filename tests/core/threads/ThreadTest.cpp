/*
 * Checks the life of a thread object from before its start to after its end, the command thread
 * built for a single command, and the mapping of normalized priorities. Entries get their state
 * through a user pointer, and their bool result is read back as the thread's exit code. Tests that
 * need a thread to be still running hold it on an event and release it before waiting for its end.
 */
#include "core/threads/CommandThread.h"
#include "core/threads/Event.h"
#include "core/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

using Pollux::Core::ICommand;
using namespace Pollux::System;

namespace {

DWORD ExitCode(CThread& thread) {
  // Starts as STILL_ACTIVE so that a failed query can't pass for the 0 or 1 an entry's result
  // gives.
  DWORD code = STILL_ACTIVE;
  GetExitCodeThread(thread.GetHandle(), &code);
  return code;
}

struct Probe {
  CThread* thread = nullptr;
  std::atomic<bool> sawItself{false};
  bool result = true;
};

bool ProbeEntry(void* user) {
  auto* probe = static_cast<Probe*>(user);
  // Runs on the new thread, so IsCurrentThread is true here while the same call on the test's
  // thread gives false.
  probe->sawItself = probe->thread->IsCurrentThread();
  return probe->result;
}

class RecordingCommand : public ICommand {
 public:
  // The counter is atomic because two command threads may increment it at the same time; the flag
  // outlives the command so it can be read after the deletion.
  explicit RecordingCommand(std::atomic<int>* runs, bool* deleted) : runs_(runs), deleted_(deleted) {}
  ~RecordingCommand() override { *deleted_ = true; }
  void Execute() override { ++*runs_; }

 private:
  std::atomic<int>* runs_;
  bool* deleted_;
};

// Waits on an event, then raises a flag: a thread that is sure to be running.
struct Blocked {
  CEvent release{false};
  std::atomic<bool> finished{false};
  static bool Entry(void* user) {
    auto* self = static_cast<Blocked*>(user);
    self->release.Wait(-1);
    self->finished = true;
    return true;
  }
};

}  // namespace

TEST(Thread, KnowsItselfOnlyOnceStartedAndEndsWithItsEntrysResult) {
  Probe probe;
  // Created without starting, because the entry reads probe.thread, which can only be set once the
  // object exists.
  CThread thread(ProbeEntry, &probe, false);
  probe.thread = &thread;
  EXPECT_FALSE(thread.IsCurrentThread());
  EXPECT_EQ(thread.GetThreadId(), 0u);
  EXPECT_EQ(thread.Wait(0), WAIT_FAILED) << "nothing to wait for before the start";

  ASSERT_NE(thread.Start(), nullptr);
  EXPECT_EQ(thread.Wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.sawItself);
  EXPECT_NE(thread.GetThreadId(), 0u);
  EXPECT_FALSE(thread.IsCurrentThread());
  EXPECT_EQ(ExitCode(thread), 1u);

  probe.result = false;
  // Cleared so that the later check proves the second run and doesn't see the first run's value.
  probe.sawItself = false;
  ASSERT_NE(thread.Start(), nullptr) << "an ended thread object starts again";
  thread.Wait(INFINITE);
  EXPECT_TRUE(probe.sawItself);
  EXPECT_EQ(ExitCode(thread), 0u);
  EXPECT_TRUE(AreThreadIdsEqual(thread.GetThreadId(), thread.GetThreadId()));
  EXPECT_FALSE(AreThreadIdsEqual(thread.GetThreadId(), GetCurrentThreadId()));
}

TEST(Thread, NullEntryEndsAtOnceAndTerminationIsRefused) {
  CThread thread(nullptr, nullptr, true);
  EXPECT_EQ(thread.Wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCode(thread), 0u);
  EXPECT_FALSE(thread.Terminate());
}

TEST(Thread, DestroyingTheObjectNeitherStopsNorJoinsItsThread) {
  // Declared outside the inner scope because the thread goes on using it after its CThread object
  // is destroyed.
  Blocked blocked;
  DWORD id;
  {
    CThread thread(Blocked::Entry, &blocked, true);
    // The id has to be taken now; it is the only way left to wait for the thread once the object
    // is gone.
    id = thread.GetThreadId();
    EXPECT_EQ(thread.Wait(0), WAIT_TIMEOUT);
  }  // destroyed while its thread waits
  EXPECT_FALSE(blocked.finished);
  blocked.release.Set();
  WaitForThreadEnd(id);
  EXPECT_TRUE(blocked.finished) << "joined by id after its object was gone";
  WaitForThreadEnd(id);  // an ended thread: returns at once
}

TEST(CommandThread, RunsItsCommandOnceAndDeletesItOnlyWhenOwned) {
  std::atomic<int> runs{0};
  bool ownedDeleted = false, borrowedDeleted = false;
  RecordingCommand borrowed(&runs, &borrowedDeleted);
  {
    CCommandThread owner(new RecordingCommand(&runs, &ownedDeleted), true, true);
    CCommandThread lender(&borrowed, false, false);
    EXPECT_EQ(lender.GetThreadId(), 0u) << "not started";
    lender.Start();
    EXPECT_EQ(owner.Wait(INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(lender.Wait(INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(owner), 0u);
    EXPECT_EQ(runs, 2);
  }
  // Read after the scope has ended, so the test holds whether the owned command is deleted by the
  // thread or along with its object.
  EXPECT_TRUE(ownedDeleted);
  EXPECT_FALSE(borrowedDeleted);
}

TEST(ThreadPriority, NormalizedValuesMapOntoTheSevenLevels) {
  // Values outside 0 to 1 act like the nearest end, so 2.0 gives the same level as 1.0, and NaN
  // falls back to normal. Only a full 1.0 reaches time critical: 0.999 still maps to highest, as
  // does 5/6.
  const std::pair<float, int> cases[] = {
      {1.0f, THREAD_PRIORITY_TIME_CRITICAL},
      {0.999f, THREAD_PRIORITY_HIGHEST},
      {5.0f / 6.0f, THREAD_PRIORITY_HIGHEST},
      {0.7f, THREAD_PRIORITY_ABOVE_NORMAL},
      {0.5f, THREAD_PRIORITY_NORMAL},
      {0.4f, THREAD_PRIORITY_BELOW_NORMAL},
      {0.2f, THREAD_PRIORITY_LOWEST},
      {0.1f, THREAD_PRIORITY_IDLE},
      {2.0f, THREAD_PRIORITY_TIME_CRITICAL},
      {-3.0f, THREAD_PRIORITY_IDLE},
      {std::numeric_limits<float>::quiet_NaN(), THREAD_PRIORITY_NORMAL},
  };
  for (const auto& [value, level] : cases) EXPECT_EQ(NormalizedThreadPriority(value), level) << value;
}

TEST(ThreadPriority, IsSetOnTheThreadWithThatId) {
  Blocked blocked;
  CThread thread(Blocked::Entry, &blocked, true);
  EXPECT_TRUE(SetThreadPriorityNormalized(thread.GetThreadId(), 0.2f)) << "lowering needs no rights";
  // The entry waits without a timeout, so the Wait below would never return without this Set.
  blocked.release.Set();
  thread.Wait(INFINITE);
  EXPECT_FALSE(SetThreadPriorityNormalized(0x7FFFFFF0u, 0.5f)) << "no such thread";
}
