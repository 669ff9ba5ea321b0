// Per-thread message queues: posting, sending across threads, reading, waiting.
//
// A thread's queue yields, in this order: messages sent from other threads
// (run inside the reading call, never returned), posted messages in FIFO
// order, WM_QUIT once the posted messages are gone, WM_PAINT for a window
// with something to paint (it stays until the window is validated), then due
// window timers.
#include "platform/win32/ModalCalls.h"
#include "platform/win32/user/IdleScript.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/PointerInput.h"

#include "testdriver/Clock.h"

#include <algorithm>
#include <chrono>

namespace Win32StandIn {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool WindowMatches(HWND window, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return window == nullptr;
  return window == filter;
}

DWORD MessageTime() { return static_cast<DWORD>(Win32TestDriver::NowMilliseconds()); }

// Finds the timer of the filter's windows that fell due first, if any is
// due; starts its next period when remove is set.
bool TakeDueTimerLocked(MessageQueue& queue, MSG* out, HWND filter, bool remove) {
  const uint64_t now = Win32TestDriver::NowMilliseconds();
  WindowTimer* due = nullptr;
  for (WindowTimer& timer : queue.timers) {
    if (timer.due > now || !WindowMatches(timer.window, filter)) continue;
    if (!due || timer.due < due->due) due = &timer;
  }
  if (!due) return false;
  *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), static_cast<DWORD>(now),
             POINT{0, 0}};
  if (remove) due->due = now + due->interval;
  return true;
}

// Finds the next message for the filter; removes it (or, for a timer, starts
// the timer's next period) when remove is set.
bool TakeMessageLocked(MessageQueue& queue, MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!WindowMatches(it->hwnd, filter) || !InRange(it->message, filterMin, filterMax)) continue;
    *out = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  if (queue.quitPosted && (!filter || filter == kThreadMessagesOnly)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, MessageTime(), POINT{0, 0}};
    if (remove) queue.quitPosted = false;
    return true;
  }
  if (InRange(WM_PAINT, filterMin, filterMax)) {
    if (HWND window = FindWindowToPaintLocked(queue, filter)) {
      *out = MSG{window, WM_PAINT, 0, 0, MessageTime(), POINT{0, 0}};
      return true;
    }
  }
  return InRange(WM_TIMER, filterMin, filterMax) && TakeDueTimerLocked(queue, out, filter, remove);
}

// Sleeps until something may have arrived: a post, a send, a send of ours
// completing, the nearest timer falling due, or the virtual clock moving.
void WaitLocked(UserLock& lock, MessageQueue& queue, HWND filter) {
  uint64_t nearest = UINT64_MAX;
  for (const WindowTimer& timer : queue.timers) {
    if (WindowMatches(timer.window, filter)) nearest = std::min(nearest, timer.due);
  }
  if (nearest == UINT64_MAX || Win32TestDriver::IsVirtualClock()) {
    queue.wake.wait(lock);
    return;
  }
  const uint64_t now = Win32TestDriver::NowMilliseconds();
  if (nearest <= now) return;
  queue.wake.wait_for(lock, std::chrono::milliseconds(nearest - now));
}

void ServeAllSentLocked(UserLock& lock, MessageQueue& queue) {
  while (ServeOneSentLocked(lock, queue)) {
  }
}

}  // namespace

void DispatchWaitingMessages() {
  for (;;) {
    MSG message;
    {
      UserLock lock(User().mutex);
      MessageQueue& queue = CurrentQueueLocked();
      ServeAllSentLocked(lock, queue);
      if (queue.posted.empty()) return;
      message = queue.posted.front();
      queue.posted.pop_front();
    }
    AnnounceMouseMessage(message);
    // As the system's modal loops do, the thread's message filters see each
    // message first.
    if (CallMsgFilterA(&message, MSGF_DIALOGBOX)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void WaitOnVirtualClock(uint32_t ms) {
  const uint64_t end = Win32TestDriver::NowMilliseconds() + ms;
  for (;;) {
    DispatchWaitingMessages();
    MSG timer;
    bool taken = false;
    uint64_t next = end;
    {
      UserLock lock(User().mutex);
      MessageQueue& queue = CurrentQueueLocked();
      taken = TakeDueTimerLocked(queue, &timer, nullptr, true);
      for (const WindowTimer& each : queue.timers) next = std::min(next, each.due);
    }
    if (taken) {
      if (!CallMsgFilterA(&timer, MSGF_DIALOGBOX)) DispatchMessageA(&timer);
      continue;
    }
    // No timer is due: the nearest falls due later, or after the wait.
    const uint64_t now = Win32TestDriver::NowMilliseconds();
    if (now >= end) return;
    Win32TestDriver::AdvanceVirtualClock(static_cast<uint32_t>(std::max(next, now + 1) - now));
  }
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UserLock lock(User().mutex);
  MessageQueue* queue = nullptr;
  if (!window) {
    queue = &CurrentQueueLocked();
  } else {
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    queue = found->queue;
  }
  queue->posted.push_back(MSG{window, message, wParam, lParam, MessageTime(), POINT{0, 0}});
  queue->wake.notify_all();
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  if (found->queue->threadId == GetCurrentThreadId()) {
    lock.unlock();
    return CallProcedure(window, message, wParam, lParam);
  }
  return SendToQueueLocked(lock, *found->queue, [=] { return CallProcedure(window, message, wParam, lParam); });
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (!message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  UserLock lock(User().mutex);
  if (window && window != kThreadMessagesOnly && !FindWindowLocked(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  MessageQueue& queue = CurrentQueueLocked();
  for (;;) {
    if (ServeOneSentLocked(lock, queue)) continue;
    if (TakeMessageLocked(queue, message, window, filterMin, filterMax, true)) {
      lock.unlock();
      AnnounceMouseMessage(*message);
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    const IdleTurn turn = TakeIdleTurn(lock, "GetMessageA");
    if (turn == IdleTurn::Ran) continue;
    if (turn == IdleTurn::Fail) return -1;
    WaitLocked(lock, queue, window);
  }
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lock(User().mutex);
  MessageQueue& queue = CurrentQueueLocked();
  ServeAllSentLocked(lock, queue);
  const bool remove = (removeMessage & PM_REMOVE) != 0;
  if (!TakeMessageLocked(queue, message, window, filterMin, filterMax, remove)) return FALSE;
  lock.unlock();
  if (remove) AnnounceMouseMessage(*message);
  return TRUE;
}

BOOL WINAPI WaitMessage(void) {
  UserLock lock(User().mutex);
  MessageQueue& queue = CurrentQueueLocked();
  for (;;) {
    ServeAllSentLocked(lock, queue);
    MSG ignored;
    if (TakeMessageLocked(queue, &ignored, nullptr, 0, 0, false)) return TRUE;
    const IdleTurn turn = TakeIdleTurn(lock, "WaitMessage");
    // A step the script ran wakes the wait as a message would: the caller's
    // loop looks at what it waits for, and steps, before the next one.
    if (turn == IdleTurn::Ran) return TRUE;
    if (turn == IdleTurn::Fail) return FALSE;
    WaitLocked(lock, queue, nullptr);
  }
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  if (message->message == WM_TIMER && message->lParam) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  {
    // A thread dispatches only to its own windows.
    UserLock lock(User().mutex);
    if (!FindOwnWindowLocked(message->hwnd)) return 0;
  }
  return CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

VOID WINAPI PostQuitMessage(int exitCode) {
  UserLock lock(User().mutex);
  MessageQueue& queue = CurrentQueueLocked();
  queue.quitPosted = true;
  queue.quitCode = exitCode;
  queue.wake.notify_all();
}
