// Window timers: due times on the stand-in's clock; WM_TIMER is made when the
// owning thread reads its queue and a timer is due (one per timer, however
// many periods were missed).
#include "platform/win32/user/UserState.h"

#include "testdriver/Clock.h"

#include <algorithm>

using namespace Win32StandIn;

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  UserLock lock(User().mutex);
  Window* found = FindOwnWindowLocked(window);
  if (!found) return 0;
  elapse = std::min<UINT>(std::max<UINT>(elapse, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
  MessageQueue& queue = *found->queue;
  const uint64_t due = Win32TestDriver::NowMilliseconds() + elapse;
  auto existing = std::find_if(queue.timers.begin(), queue.timers.end(),
                               [&](const WindowTimer& t) { return t.window == window && t.id == id; });
  if (existing != queue.timers.end()) {
    existing->interval = elapse;
    existing->due = due;
    existing->procedure = timerProc;
  } else {
    queue.timers.push_back(WindowTimer{window, id, elapse, due, timerProc});
  }
  queue.wake.notify_all();
  return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  auto& timers = found->queue->timers;
  auto existing = std::find_if(timers.begin(), timers.end(),
                               [&](const WindowTimer& t) { return t.window == window && t.id == id; });
  if (existing == timers.end()) return FALSE;
  timers.erase(existing);
  return TRUE;
}
