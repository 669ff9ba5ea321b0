/*
 * Runs queued commands and timer commands on one thread, either started by Start or lent by the
 * caller of RunHere. Run takes turns between the queue and the due list until both are empty, then
 * Schedule moves expired timers to the due list and works out how long to sleep. InvokeAsync,
 * InvokeSync and AddTimer change shared state under its lock and then set the wake-up event, so
 * that the loop looks again. On its way out the loop releases waiting synchronous callers, while
 * asynchronous commands stay queued for a later run or for Clear.
 */
#include "core/threads/MessageLoop.h"

#include "core/threads/AutoLock.h"
#include "core/threads/Thread.h"

#include <climits>

namespace Pollux {
namespace System {

CMessageLoop::CMessageLoop()
    : m_run(false),
      m_running(false),
      m_acceptingSync(false),
      m_wakeUp(false),
      m_started(false),
      m_thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::Run), true, false),
      m_sleepTime(-1),
      m_serializer(this),
      m_loopThreadId(0),
      m_joinPending(false) {}

CMessageLoop::~CMessageLoop() {
  Stop();
  Clear();
}

bool CMessageLoop::Start() {
  if (m_running && m_run) return true;
  // A loop still on its way out ends before another thread starts.
  JoinOwnThread();
  // Set before the thread starts, because Run does not set it and leaves its loop as soon as it
  // reads false.
  m_run = true;
  if (!m_thread.Start()) {
    m_run = false;
    return false;
  }
  m_joinPending = true;
  m_started.Wait(-1);
  return true;
}

void CMessageLoop::Stop() {
  if (!m_running && !m_joinPending) return;
  m_run = false;
  m_wakeUp.Set();
  // A loop run by RunHere ends with its caller's call; only our own thread is joined.
  JoinOwnThread();
}

void CMessageLoop::JoinOwnThread() {
  // A thread waiting for its own end would never return. In that case m_joinPending stays true, so
  // a later Stop or Start from another thread still joins.
  if (!m_joinPending || m_thread.IsCurrentThread()) return;
  WaitForThreadEnd(m_thread.GetThreadId());
  m_joinPending = false;
}

void CMessageLoop::RequestStop() {
  if (!m_running) return;
  m_run = false;
  m_wakeUp.Set();
}

void CMessageLoop::RunHere() {
  m_run = true;
  Run();
}

void CMessageLoop::Run() {
  {
    // The id is in place before any synchronous caller is accepted: a thread
    // that ran the loop earlier must not take itself for the loop thread.
    Core::CAutoLock lock(m_queueLock);
    m_loopThreadId = GetCurrentThreadId();
    m_acceptingSync = true;
  }
  m_running = true;
  m_sleepTime = 0;  // look at what arrived while stopped at once
  m_started.Set();

  for (;;) {
    m_wakeUp.Wait(m_sleepTime);
    while (m_run) {
      // Each round runs at most one command and one timer, so a long queue cannot hold back the
      // due timers.
      const bool ranCommand = RunQueuedCommand();
      const bool ranTimer = RunDueTimer();
      if (!ranCommand && !ranTimer) break;
    }
    if (!m_run) break;
    m_sleepTime = Schedule();
  }

  {
    Core::CAutoLock lock(m_queueLock);
    // Refusing new callers and releasing queued ones share one hold of the queue lock; otherwise a
    // caller could slip in between and wait on a loop that has ended.
    m_acceptingSync = false;
    ReleaseSyncCallersLocked();
  }
  m_started.Reset();
  m_running = false;
}

bool CMessageLoop::RunQueuedCommand() {
  CQueuedRecord* record = nullptr;
  {
    Core::CAutoLock lock(m_queueLock);
    if (m_queue.empty()) return false;
    record = m_queue.front();
    m_queue.pop_front();
  }
  record->command.Get()->Execute();
  // Read before the record is deleted. It points into the caller's stack frame, which may vanish
  // once done is set, so ran is written first.
  CSyncWait* wait = record->wait;
  delete record;  // an owned command goes before its synchronous caller returns
  if (wait) {
    wait->ran = true;
    wait->done.Set();
  }
  return true;
}

bool CMessageLoop::RunDueTimer() {
  CTimerRecordPtr record;
  {
    Core::CAutoLock lock(m_timerLock);
    if (m_due.empty()) return false;
    record = m_due.front();
    m_due.pop_front();
    // Restarting before the command runs measures from start to start: a 20 ms timer whose command
    // takes 5 ms is due again about 15 ms after it finishes.
    record->watch.Start();
  }
  // The shared pointer keeps the record alive should it be removed meanwhile;
  // the flag, read under the record lock, keeps a removed timer from running.
  Core::CAutoLock running(record->lock);
  if (!record->removed) record->command->Execute();
  return true;
}

int CMessageLoop::Schedule() {
  CPreciseCPUWatch local;
  local.Start();
  bool hasTimer = false;
  int64_t next = 0;
  int64_t frequency = local.GetFrequency();
  {
    Core::CAutoLock lock(m_timerLock);
    for (auto& entry : m_timers) {
      CTimerRecord* record = entry.second.get();
      int64_t remaining = record->interval - record->watch.GetElapsedTicks();
      if (remaining <= 0) {
        record->watch.Reset();  // stays at 0 until it runs
        m_due.push_back(entry.second);
        remaining = 0;
      }
      // Deadlines are expressed on the local watch, so time spent walking the other timers is
      // taken off the sleep below.
      const int64_t wakeUp = local.GetElapsedTicks() + remaining;
      if (!hasTimer || wakeUp < next) next = wakeUp;
      hasTimer = true;
    }
    if (!m_due.empty()) next = 0;
  }
  if (!hasTimer) return -1;
  int64_t ticks = next - local.GetElapsedTicks();
  if (ticks < 0) ticks = 0;
  // Rounds to the nearest millisecond. With 10,000,000 ticks per second, 25,000 ticks (2.5 ms)
  // give 3, and 4,000 ticks (0.4 ms) give 0, so the loop passes again without sleeping.
  const int64_t ms = (ticks * 1000 + frequency / 2) / frequency;
  if (ms <= 0) return 0;
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

bool CMessageLoop::InvokeAsync(Core::ICommand* command, bool owned) {
  if (!command) return false;
  {
    Core::CAutoLock lock(m_queueLock);
    m_queue.push_back(new CQueuedRecord{Core::TOwnership<Core::ICommand>(command, owned), nullptr});
  }
  m_wakeUp.Set();
  return true;
}

bool CMessageLoop::InvokeSync(Core::ICommand* command, bool owned) {
  if (!command) return false;
  CSyncWait wait;
  bool inline_ = false;
  {
    Core::CAutoLock lock(m_queueLock);
    if (!m_acceptingSync) {
      if (owned) delete command;
      return false;
    }
    // Queuing from the loop thread would make it wait for itself. The command runs further down,
    // after the queue lock is released.
    if (m_loopThreadId == GetCurrentThreadId()) {
      inline_ = true;
    } else {
      // The record may point at the local wait because this call does not return until done has
      // been set.
      m_queue.push_back(new CQueuedRecord{Core::TOwnership<Core::ICommand>(command, owned), &wait});
    }
  }
  if (inline_) {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  m_wakeUp.Set();
  wait.done.Wait(-1);
  return wait.ran;
}

void CMessageLoop::ReleaseSyncCallersLocked() {
  for (auto it = m_queue.begin(); it != m_queue.end();) {
    CQueuedRecord* record = *it;
    if (!record->wait) {
      ++it;
      continue;
    }
    it = m_queue.erase(it);
    CSyncWait* wait = record->wait;
    delete record;
    wait->ran = false;
    wait->done.Set();
  }
}

void CMessageLoop::AddTimer(int ms, Core::ICommand* command) {
  if (!command) return;
  auto record = std::make_shared<CTimerRecord>();
  record->watch.Start();
  // Converts milliseconds to counter ticks: at 10,000,000 ticks per second, 20 ms become 200,000.
  record->interval = record->watch.GetFrequency() * ms / 1000;
  record->command = command;
  {
    Core::CAutoLock lock(m_timerLock);
    auto inserted = m_timers.emplace(command, record);
    if (!inserted.second) {
      // Already registered: new interval, period restarted now.
      CTimerRecord& existing = *inserted.first->second;
      existing.interval = record->interval;
      existing.watch.Start();
      // An expiry already listed belongs to the old period, so it is dropped and the timer waits
      // out its new interval.
      for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        if (it->get() == &existing) {
          m_due.erase(it);
          break;
        }
      }
    }
  }
  m_wakeUp.Set();
}

void CMessageLoop::ReleaseTimerRecords(std::vector<CTimerRecordPtr>& records) {
  // Timer commands run on this very thread, so there is no execution elsewhere to wait for.
  if (m_loopThreadId == GetCurrentThreadId()) {
    records.clear();
    return;
  }
  for (CTimerRecordPtr& record : records) {
    // Waits for a running execution on the loop thread.
    record->lock.Lock();
    record->lock.Unlock();
  }
  records.clear();
}

void CMessageLoop::RemoveTimer(Core::ICommand* command, bool deleteIt) {
  std::vector<CTimerRecordPtr> removed;
  {
    Core::CAutoLock lock(m_timerLock);
    auto found = m_timers.find(command);
    if (found != m_timers.end()) {
      CTimerRecordPtr record = found->second;
      record->removed = true;
      m_due.remove(record);
      m_timers.erase(found);
      removed.push_back(record);
    }
  }
  ReleaseTimerRecords(removed);
  // Comes after the wait above, so a call from another thread does not delete a command the loop
  // is still executing.
  if (deleteIt && command) delete command;
}

int CMessageLoop::GetQueuedCount() {
  Core::CAutoLock lock(m_queueLock);
  return static_cast<int>(m_queue.size());
}

void CMessageLoop::Clear() {
  {
    Core::CAutoLock lock(m_queueLock);
    ReleaseSyncCallersLocked();
    for (CQueuedRecord* record : m_queue) delete record;
    m_queue.clear();
  }
  std::vector<CTimerRecordPtr> removed;
  {
    Core::CAutoLock lock(m_timerLock);
    m_due.clear();
    for (auto& entry : m_timers) {
      entry.second->removed = true;
      removed.push_back(entry.second);
    }
    m_timers.clear();
  }
  ReleaseTimerRecords(removed);
}

}  // namespace System
}  // namespace Pollux
