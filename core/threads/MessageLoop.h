// A worker thread that runs handed-over commands and periodic commands.
#pragma once

#include "core/events/Command.h"
#include "core/threads/CommandThread.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/Event.h"
#include "core/objects/Ownership.h"
#include "core/system/PreciseCPUWatch.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "core/timers/TimerSerializer.h"
#include "core/threads/WaitableEvent.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Pollux {
namespace System {

// Commands handed over with InvokeAsync/InvokeSync run on the loop thread in
// the order they were queued; timers run there too, each period measured from
// the start of the timer's previous run on the high-resolution counter. The
// loop sleeps on its wake-up event exactly until the nearest timer is due or
// work arrives.
//
// Locks: the queue lock guards the command queue, the timer lock the timers,
// the due list and every record's watch and interval; no command runs while
// either is held. A timer record's lock is held while its command runs, so
// RemoveTimer on another thread waits for a running execution (and a command
// may remove its own timer). No thread waits for a record lock while it holds
// the timer lock.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
 public:
  CMessageLoop();
  // Stops the loop (joining its thread), then clears it.
  ~CMessageLoop() override;

  // Starts the loop thread and returns once the loop runs. Nothing happens
  // when it runs already.
  bool Start();
  // Ends the loop and, unless called on the loop thread, waits for its thread.
  void Stop();
  // Ends the loop without waiting.
  void RequestStop();
  // Runs the loop on the calling thread until it is stopped.
  void RunHere();
  bool IsRunning() const { return m_running; }

  // On the loop thread the command runs at once. From another thread the call
  // waits until the loop has run it; on a loop that is not running it returns
  // false at once without running it, and a caller still waiting when the
  // loop stops or is cleared is released with false.
  bool InvokeSync(Core::ICommand* command, bool owned) override;
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  void AddTimer(int ms, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override;

  // For coarse periodic users: one loop timer for all of them.
  CTimerSerializer& GetTimerSerializer() { return m_serializer; }

  // Deletes every queued command without running it and forgets every timer
  // (timer commands are not deleted).
  void Clear();

  // Commands waiting in the queue (for diagnostics and tests).
  int GetQueuedCount();

 private:
  // The caller's side of a synchronous call.
  struct CSyncWait {
    CEvent done{false};
    bool ran = false;
  };
  struct CQueuedRecord {
    Core::TOwnership<Core::ICommand> command;
    CSyncWait* wait;  // null for asynchronous records
  };
  struct CTimerRecord {
    CPreciseCPUWatch watch;
    int64_t interval;  // counter ticks
    Core::ICommand* command;
    CCriticalSection lock;             // held while the command runs
    std::atomic<bool> removed{false};  // set under the timer lock; a removed timer does not run
  };
  typedef std::shared_ptr<CTimerRecord> CTimerRecordPtr;

  CMessageLoop(const CMessageLoop&) = delete;
  CMessageLoop& operator=(const CMessageLoop&) = delete;

  void Run();
  // One work pass: true when it ran something.
  bool RunQueuedCommand();
  bool RunDueTimer();
  // Finds due timers and returns the sleep time in ms (-1: without limit).
  int Schedule();
  // Releases every synchronous caller still queued, with false.
  void ReleaseSyncCallersLocked();
  // For records already taken out of the timers: waits for a running
  // execution of each (unless called on the loop thread) and lets them go.
  void ReleaseTimerRecords(std::vector<CTimerRecordPtr>& records);
  // Waits for the loop's own thread to end, unless called on it.
  void JoinOwnThread();

  CCriticalSection m_queueLock;
  std::deque<CQueuedRecord*> m_queue;
  std::unordered_map<Core::ICommand*, CTimerRecordPtr> m_timers;
  std::list<CTimerRecordPtr> m_due;
  CCriticalSection m_timerLock;
  std::atomic<bool> m_run;
  std::atomic<bool> m_running;
  bool m_acceptingSync;  // the loop body runs and will serve synchronous calls (queue lock)
  CWaitableEvent m_wakeUp;
  CEvent m_started;
  CCommandThread m_thread;
  int m_sleepTime;
  CTimerSerializer m_serializer;
  std::atomic<DWORD> m_loopThreadId;
  bool m_joinPending;  // our own thread was started and not yet joined
};

}  // namespace System
}  // namespace Pollux
