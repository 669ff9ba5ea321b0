// Event hooks on windows (SetWinEventHook): in-context only, run on the
// thread that made the change once it is done. A call is counted from the
// moment it is found wanted until it returns, so that UnhookWinEvent can wait
// for the calls of other threads: once it has returned, the hook's procedure
// runs nowhere.
#include "platform/win32/user/UserState.h"

#include <algorithm>
#include <vector>

using namespace Win32StandIn;

namespace Win32StandIn {
namespace {

bool IsLiveLocked(HWINEVENTHOOK handle) {
  const std::vector<WinEventHook>& hooks = User().winEventHooks;
  return std::any_of(hooks.begin(), hooks.end(), [handle](const WinEventHook& each) { return each.handle == handle; });
}

bool RunsElsewhereLocked(HWINEVENTHOOK handle, DWORD thread) {
  const auto& calls = User().winEventCalls;
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::pair<HWINEVENTHOOK, DWORD>& call) { return call.first == handle && call.second != thread; });
}

}  // namespace

void RaiseWinEvent(DWORD event, HWND window) {
  std::vector<WinEventHook> wanted;
  const DWORD thread = GetCurrentThreadId();
  UserState& user = User();
  {
    UserLock lock(user.mutex);
    for (const WinEventHook& hook : user.winEventHooks) {
      if (event >= hook.eventMin && event <= hook.eventMax && (hook.thread == 0 || hook.thread == thread))
        wanted.push_back(hook);
    }
  }
  const DWORD now = GetTickCount();
  for (const WinEventHook& hook : wanted) {
    {
      // A hook removed meanwhile, by an earlier procedure of this event or
      // another thread, runs no more.
      UserLock lock(user.mutex);
      if (!IsLiveLocked(hook.handle)) continue;
      user.winEventCalls.emplace_back(hook.handle, thread);
    }
    hook.procedure(hook.handle, event, window, OBJID_WINDOW, CHILDID_SELF, thread, now);
    UserLock lock(user.mutex);
    auto& calls = user.winEventCalls;
    calls.erase(std::find(calls.begin(), calls.end(), std::make_pair(hook.handle, thread)));
    if (user.winEventUnhookers > 0) {
      for (auto& queue : user.queues) queue.second->wake.notify_all();
    }
  }
}

}  // namespace Win32StandIn

namespace Win32TestDriver {

int CountWinEventHooks() {
  UserLock lock(User().mutex);
  return static_cast<int>(User().winEventHooks.size());
}

}  // namespace Win32TestDriver

HWINEVENTHOOK WINAPI SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC procedure,
                                     DWORD idProcess, DWORD idThread, DWORD flags) {
  if (!procedure || !module || flags != WINEVENT_INCONTEXT || eventMin > eventMax ||
      (idProcess != 0 && idProcess != GetCurrentProcessId())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  UserLock lock(User().mutex);
  WinEventHook hook;
  hook.handle = reinterpret_cast<HWINEVENTHOOK>(User().nextWinEventHook++);
  hook.eventMin = eventMin;
  hook.eventMax = eventMax;
  hook.procedure = procedure;
  hook.thread = idThread;
  User().winEventHooks.push_back(hook);
  return hook.handle;
}

BOOL WINAPI UnhookWinEvent(HWINEVENTHOOK hook) {
  UserState& user = User();
  UserLock lock(user.mutex);
  std::vector<WinEventHook>& hooks = user.winEventHooks;
  const auto found =
      std::find_if(hooks.begin(), hooks.end(), [hook](const WinEventHook& each) { return each.handle == hook; });
  if (found == hooks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  hooks.erase(found);
  // The calls of other threads end; this thread's own (a procedure that
  // unhooks) go on after this returns.
  MessageQueue& self = CurrentQueueLocked();
  ++user.winEventUnhookers;
  while (RunsElsewhereLocked(hook, self.threadId)) {
    if (!ServeOneSentLocked(lock, self)) self.wake.wait(lock);
  }
  --user.winEventUnhookers;
  return TRUE;
}
