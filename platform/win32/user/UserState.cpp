/*
 * Holds the state that window threads share, the window table and one message queue per thread,
 * and carries calls from one thread to another. A queue is made when its thread first needs it and
 * retired when the thread ends. A call for another thread's window is appended to that thread's
 * sent list; the owner takes it off, runs it unlocked, stores the result and wakes the sender.
 * Functions ending in Locked expect the caller to hold the mutex of User().
 */
#include "platform/win32/user/Painting.h"

#include "testdriver/Clock.h"

#include <algorithm>

namespace Win32StandIn {
namespace {

// Removes what a finished thread leaves behind: its windows disappear without
// messages (the thread can no longer run their procedures), senders waiting
// for it are released with 0, and its queue is forgotten.
void RetireQueue(MessageQueue& queue) {
  UserState& user = User();
  UserLock lock(user.mutex);
  // Handles are gathered first because the loop below erases from the table being searched here.
  std::vector<HWND> gone;
  std::vector<HDC> ownDCs;
  for (auto& entry : user.windows) {
    if (entry.second->queue == &queue) gone.push_back(entry.second->handle);
  }
  for (HWND handle : gone) {
    Window* window = FindWindowLocked(handle);
    OrphanChildrenLocked(*window);
    UnlinkLocked(*window);
    ForgetOwnerLocked(*window);
    if (user.capture == handle) user.capture = nullptr;
    if (user.foreground == handle) user.foreground = nullptr;
    if (window->ownDC) ownDCs.push_back(window->ownDC);
    --window->windowClass->windows;
    // Last step for this window: the erase ends the table's hold on it, so the pointer must not be
    // used afterwards.
    user.windows.erase(reinterpret_cast<uintptr_t>(handle));
  }
  // Runs once the whole batch is erased, so that a lookup fails for each owner that went with the
  // thread.
  for (auto& entry : user.windows) {
    Window& window = *entry.second;
    if (window.owner && !FindWindowLocked(window.owner)) window.owner = nullptr;
  }
  for (auto& sent : queue.sent) {
    sent->result = 0;
    sent->done = true;
    if (sent->sender) sent->sender->wake.notify_all();
  }
  queue.sent.clear();
  // The table holds plain pointers, so the entry must go before the queue is freed; the clock
  // listener walks it under the same lock.
  user.queues.erase(queue.threadId);
  lock.unlock();
  for (HDC dc : ownDCs) DropOwnDC(dc);
}

// Destroyed at thread exit. The destructor body runs before the members are freed, so RetireQueue
// still gets a live queue.
struct QueueOwner {
  std::unique_ptr<MessageQueue> queue;
  ~QueueOwner() {
    if (queue) RetireQueue(*queue);
  }
};

thread_local QueueOwner currentQueue;

}  // namespace

// The state is never deleted, so a queue retired late in the program's life still finds its mutex.
UserState& User() {
  static UserState* state = [] {
    auto* created = new UserState;
    // Waiting queues look at their timers again whenever the virtual clock moves.
    Win32TestDriver::AddClockListener([created] {
      UserLock lock(created->mutex);
      for (auto& entry : created->queues) entry.second->wake.notify_all();
    });
    return created;
  }();
  return *state;
}

Window* FindWindowLocked(HWND window) {
  if (!window) return nullptr;
  UserState& user = User();
  auto found = user.windows.find(reinterpret_cast<uintptr_t>(window));
  return found == user.windows.end() ? nullptr : found->second.get();
}

Window* FindWindowOrFailLocked(HWND window) {
  Window* found = FindWindowLocked(window);
  if (!found) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return found;
}

Window* FindOwnWindowLocked(HWND window) {
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  if (found->queue->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return found;
}

// The thread's queue, registered on first use; the reference holds until the thread ends.
MessageQueue& CurrentQueueLocked() {
  if (!currentQueue.queue) {
    currentQueue.queue = std::make_unique<MessageQueue>();
    currentQueue.queue->threadId = GetCurrentThreadId();
    User().queues[currentQueue.queue->threadId] = currentQueue.queue.get();
  }
  return *currentQueue.queue;
}

bool ServeOneSentLocked(UserLock& lock, MessageQueue& queue) {
  if (queue.sent.empty()) return false;
  // Taken off the list before unlocking, so that a nested serve during the call cannot run it
  // again; the local pointer keeps it alive meanwhile. Since the lock is dropped, callers must
  // look windows up again afterwards.
  std::shared_ptr<SentMessage> sent = queue.sent.front();
  queue.sent.pop_front();
  lock.unlock();
  const LRESULT result = sent->call();
  lock.lock();
  sent->result = result;
  sent->done = true;
  if (sent->sender) sent->sender->wake.notify_all();
  return true;
}

LRESULT SendToQueueLocked(UserLock& lock, MessageQueue& target, std::function<LRESULT()> call) {
  MessageQueue& self = CurrentQueueLocked();
  auto sent = std::make_shared<SentMessage>();
  sent->call = std::move(call);
  sent->sender = &self;
  target.sent.push_back(sent);
  target.wake.notify_all();
  while (!sent->done) {
    // Serving its own queue while waiting prevents a deadlock: if A sends to B and B's call sends
    // back to A, A answers it here. Other events also wake the queue, hence the check of done on
    // each turn.
    if (!ServeOneSentLocked(lock, self)) self.wake.wait(lock);
  }
  return sent->result;
}

// With no sender, nobody waits and the result is dropped, so the call must not refer to the
// caller's locals.
void HandToQueueLocked(MessageQueue& target, std::function<LRESULT()> call) {
  auto sent = std::make_shared<SentMessage>();
  sent->call = std::move(call);
  target.sent.push_back(sent);
  target.wake.notify_all();
}

void PurgeWindowLocked(MessageQueue& queue, HWND window) {
  auto& posted = queue.posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [window](const MSG& m) { return m.hwnd == window; }),
               posted.end());
  auto& timers = queue.timers;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [window](const WindowTimer& t) { return t.window == window; }),
      timers.end());
}

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowLocked(window);
    if (!found) return 0;
    // Copied out so that the procedure runs without the lock and may itself take it or destroy the
    // window.
    procedure = found->procedure;
  }
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// False means the caller is on the owning thread and must do the work itself; true means *result
// is set, to 0 for an unknown window. UpdateWindow relies on this: sent across, it calls itself
// again, gets false there and paints.
bool RunOnOwningThread(HWND window, const std::function<LRESULT()>& call, LRESULT* result, bool wait) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) {
    *result = 0;
    return true;
  }
  if (found->queue->threadId == GetCurrentThreadId()) return false;
  if (wait) {
    // What the call sets as its last error there reaches the caller, as on
    // the window's own thread; that thread's own last error stays.
    DWORD error = ERROR_SUCCESS;
    *result = SendToQueueLocked(lock, *found->queue, [&call, &error]() -> LRESULT {
      // Capturing call and error by reference is sound only because the sender stays blocked until
      // done is set.
      const DWORD before = GetLastError();
      SetLastError(ERROR_SUCCESS);
      const LRESULT answer = call();
      error = GetLastError();
      SetLastError(before);
      return answer;
    });
    if (error != ERROR_SUCCESS) SetLastError(error);
  } else {
    // Here the answer says only that the call was queued.
    HandToQueueLocked(*found->queue, call);
    *result = TRUE;
  }
  return true;
}

}  // namespace Win32StandIn
