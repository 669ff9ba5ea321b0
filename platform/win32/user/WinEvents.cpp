// Event hooks on windows (SetWinEventHook): in-context only, run on the
// thread that made the change once it is done.
#include "platform/win32/user/UserState.h"

#include <vector>

using namespace Win32StandIn;

namespace Win32StandIn {

void RaiseWinEvent(DWORD event, HWND window) {
  std::vector<WinEventHook> wanted;
  const DWORD thread = GetCurrentThreadId();
  {
    UserLock lock(User().mutex);
    for (const WinEventHook& hook : User().winEventHooks) {
      if (event >= hook.eventMin && event <= hook.eventMax && (hook.thread == 0 || hook.thread == thread))
        wanted.push_back(hook);
    }
  }
  const DWORD now = GetTickCount();
  for (const WinEventHook& hook : wanted) {
    // A hook removed by an earlier procedure of this event runs no more.
    bool live = false;
    {
      UserLock lock(User().mutex);
      for (const WinEventHook& each : User().winEventHooks) live = live || each.handle == hook.handle;
    }
    if (live) hook.procedure(hook.handle, event, window, OBJID_WINDOW, CHILDID_SELF, thread, now);
  }
}

}  // namespace Win32StandIn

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
  UserLock lock(User().mutex);
  std::vector<WinEventHook>& hooks = User().winEventHooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (it->handle == hook) {
      hooks.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
