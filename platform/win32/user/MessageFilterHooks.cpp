// Message-filter hooks (WH_MSGFILTER), of the calling thread only: each
// thread keeps its own chain, newest first, so no lock is needed. A hook
// may be removed, or another added, while the chain runs: the walk goes by
// the hooks' handles, and one removed is passed over.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct MessageFilterHook {
  HHOOK handle;
  HOOKPROC procedure;
};

struct ThreadHooks {
  // Newest first.
  std::vector<MessageFilterHook> chain;
  // The hook whose procedure runs now, innermost call first.
  std::vector<HHOOK> running;
  uintptr_t next = 0;
};

ThreadHooks& Hooks() {
  thread_local ThreadHooks hooks;
  return hooks;
}

// The procedure of the hook after handle in the chain (the first one for
// null), with its handle; null when there is none.
HOOKPROC After(HHOOK handle, HHOOK& found) {
  const std::vector<MessageFilterHook>& chain = Hooks().chain;
  auto it = chain.begin();
  if (handle != nullptr) {
    it = std::find_if(chain.begin(), chain.end(), [handle](const MessageFilterHook& each) { return each.handle == handle; });
    if (it == chain.end()) return nullptr;
    ++it;
  }
  if (it == chain.end()) return nullptr;
  found = it->handle;
  return it->procedure;
}

LRESULT CallFrom(HHOOK after, int code, WPARAM wParam, LPARAM lParam) {
  HHOOK handle = nullptr;
  HOOKPROC procedure = After(after, handle);
  if (procedure == nullptr) return 0;
  ThreadHooks& hooks = Hooks();
  hooks.running.push_back(handle);
  const LRESULT result = procedure(code, wParam, lParam);
  hooks.running.pop_back();
  return result;
}

}  // namespace

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE, DWORD thread) {
  if (idHook != WH_MSGFILTER || procedure == nullptr || thread != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ThreadHooks& hooks = Hooks();
  HHOOK handle = reinterpret_cast<HHOOK>(++hooks.next);
  hooks.chain.insert(hooks.chain.begin(), MessageFilterHook{handle, procedure});
  return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
  std::vector<MessageFilterHook>& chain = Hooks().chain;
  const auto it =
      std::find_if(chain.begin(), chain.end(), [hook](const MessageFilterHook& each) { return each.handle == hook; });
  if (it == chain.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  chain.erase(it);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  const std::vector<HHOOK>& running = Hooks().running;
  if (running.empty()) return 0;
  return CallFrom(running.back(), code, wParam, lParam);
}

BOOL WINAPI CallMsgFilterA(LPMSG message, int code) {
  if (message == nullptr) return FALSE;
  return CallFrom(nullptr, code, 0, reinterpret_cast<LPARAM>(message)) != 0 ? TRUE : FALSE;
}
