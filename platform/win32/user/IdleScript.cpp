// The idle script: steps a test queued for a thread, run when that thread
// would otherwise block waiting for messages.
#include "platform/win32/user/IdleScript.h"

#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace {

// One record for the whole process, keyed by thread id and guarded by mutex. A thread whose steps
// have all run keeps its empty deque, so a lookup has to test for both a missing entry and an
// empty one.
struct Scripts {
  std::mutex mutex;
  std::map<DWORD, std::deque<std::function<void()>>> steps;
  std::set<DWORD> neverBlocking;
  Win32TestDriver::EndlessWaitHandler handler;
};

Scripts& TheScripts() {
  static Scripts* scripts = new Scripts;
  return *scripts;
}

}  // namespace

namespace Win32StandIn {

// Runs at most one step per call, so the caller looks at its queue between steps. A queued step
// wins over the never-blocking mark, which counts only once the script is empty.
IdleTurn TakeIdleTurn(UserLock& lock, const char* call) {
  Scripts& scripts = TheScripts();
  const DWORD thread = GetCurrentThreadId();
  std::function<void()> step;
  Win32TestDriver::EndlessWaitHandler handler;
  {
    // The guard ends before the step runs: a step may itself queue further steps, which takes this
    // same non-recursive mutex.
    std::lock_guard<std::mutex> guard(scripts.mutex);
    auto found = scripts.steps.find(thread);
    if (found != scripts.steps.end() && !found->second.empty()) {
      step = std::move(found->second.front());
      found->second.pop_front();
    } else if (scripts.neverBlocking.count(thread)) {
      handler = scripts.handler;
    } else {
      return IdleTurn::Wait;
    }
  }
  lock.unlock();
  if (step) {
    step();
    lock.lock();
    return IdleTurn::Ran;
  }
  const std::string message = std::string(call) + " would wait for ever: the thread never blocks and its idle script is empty";
  if (!handler) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
  }
  // A handler that returns turns the wait into a failed call. The error code is set after it, so
  // nothing the handler calls can overwrite it.
  handler(message);
  lock.lock();
  SetLastError(ERROR_TIMEOUT);
  return IdleTurn::Fail;
}

}  // namespace Win32StandIn

namespace Win32TestDriver {

void QueueIdleStepFor(DWORD threadId, std::function<void()> step) {
  Scripts& scripts = TheScripts();
  std::lock_guard<std::mutex> guard(scripts.mutex);
  scripts.steps[threadId].push_back(std::move(step));
}

void QueueIdleStep(std::function<void()> step) { QueueIdleStepFor(GetCurrentThreadId(), std::move(step)); }

void QueueIdleAdvance(uint32_t ms) {
  // The clock moves when the step runs, not when it is queued.
  QueueIdleStep([ms] { AdvanceVirtualClock(ms); });
}

size_t CountIdleSteps() {
  Scripts& scripts = TheScripts();
  std::lock_guard<std::mutex> guard(scripts.mutex);
  auto found = scripts.steps.find(GetCurrentThreadId());
  return found == scripts.steps.end() ? 0 : found->second.size();
}

// The endless wait handler stays installed.
void ClearIdleScripts() {
  Scripts& scripts = TheScripts();
  std::lock_guard<std::mutex> guard(scripts.mutex);
  scripts.steps.clear();
  scripts.neverBlocking.clear();
}

void SetNeverBlockingFor(DWORD threadId, bool neverBlocks) {
  Scripts& scripts = TheScripts();
  std::lock_guard<std::mutex> guard(scripts.mutex);
  if (neverBlocks) {
    scripts.neverBlocking.insert(threadId);
  } else {
    scripts.neverBlocking.erase(threadId);
  }
}

void SetNeverBlocking(bool neverBlocks) { SetNeverBlockingFor(GetCurrentThreadId(), neverBlocks); }

void SetEndlessWaitHandler(EndlessWaitHandler handler) {
  Scripts& scripts = TheScripts();
  std::lock_guard<std::mutex> guard(scripts.mutex);
  // An empty handler brings back the default of printing the message and aborting.
  scripts.handler = std::move(handler);
}

}  // namespace Win32TestDriver
