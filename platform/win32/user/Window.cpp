// Windows: creation with its messages, destruction of whole trees, window data.
#include "platform/win32/user/UserState.h"
#include "platform/win32/user/WindowClassLookup.h"

#include <algorithm>

namespace Win32StandIn {
namespace {

// Window handles are serial numbers that are never reused, so the handle of a
// destroyed window can never name a later window.
HWND NewHandleLocked() {
  const uintptr_t serial = User().nextSerial++;
  return reinterpret_cast<HWND>((serial << 4) | 0x2);
}

// Runs DestroyWindow on the thread that owns window (at once when that is the
// calling thread).
void DestroyOnOwningThread(HWND window) {
  UserState& user = User();
  UserLock lock(user.mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return;
  if (found->queue->threadId == GetCurrentThreadId()) {
    lock.unlock();
    DestroyWindow(window);
    return;
  }
  SendToQueueLocked(lock, *found->queue, [window]() -> LRESULT { return DestroyWindow(window); });
}

// The windows of one thread's part of a tree being destroyed, as they were
// when WM_DESTROY reached them.
struct DestroyNode {
  HWND window;
  std::vector<DestroyNode> children;
};

// Sends WM_DESTROY to window and then to its child windows, parents first.
// Children of another thread are destroyed whole on their own thread.
DestroyNode SendDestroy(HWND window) {
  DestroyNode node{window, {}};
  CallProcedure(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    UserLock lock(User().mutex);
    if (Window* found = FindWindowLocked(window)) children = found->children;
  }
  for (HWND child : children) {
    bool sameThread = false;
    {
      UserLock lock(User().mutex);
      Window* found = FindWindowLocked(child);
      if (!found || found->destroying) continue;
      sameThread = found->queue->threadId == GetCurrentThreadId();
      if (sameThread) found->destroying = true;
    }
    if (sameThread) {
      node.children.push_back(SendDestroy(child));
    } else {
      DestroyOnOwningThread(child);
    }
  }
  return node;
}

void RemoveWindow(HWND window) {
  UserState& user = User();
  UserLock lock(user.mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return;
  if (Window* parent = FindWindowLocked(found->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  for (auto& entry : user.windows) {
    if (entry.second->owner == window) entry.second->owner = nullptr;
  }
  PurgeWindowLocked(*found->queue, window);
  --found->windowClass->windows;
  user.windows.erase(reinterpret_cast<uintptr_t>(window));
}

// Sends WM_NCDESTROY children first and removes each window after its message.
void SendNcDestroy(const DestroyNode& node) {
  for (const DestroyNode& child : node.children) SendNcDestroy(child);
  // Children created while the tree was being destroyed go too.
  std::vector<HWND> late;
  {
    UserLock lock(User().mutex);
    if (Window* found = FindWindowLocked(node.window)) late = found->children;
  }
  for (HWND child : late) DestroyOnOwningThread(child);
  CallProcedure(node.window, WM_NCDESTROY, 0, 0);
  RemoveWindow(node.window);
}

}  // namespace
}  // namespace Win32StandIn

using namespace Win32StandIn;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  UserState& user = User();
  HWND handle = nullptr;
  {
    UserLock lock(user.mutex);
    WindowClass* windowClass = FindClassLocked(className, instance, false);
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Window* parentWindow = nullptr;
    if (parent) {
      parentWindow = FindWindowLocked(parent);
      if (!parentWindow || parentWindow->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    } else if (style & WS_CHILD) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    auto window = std::make_unique<Window>();
    handle = NewHandleLocked();
    window->handle = handle;
    window->windowClass = windowClass;
    window->procedure = windowClass->data.lpfnWndProc;
    window->style = style;
    window->exStyle = exStyle;
    window->instance = instance;
    window->menu = menu;
    window->rect = RECT{x, y, x + width, y + height};
    window->queue = &CurrentQueueLocked();
    if (style & WS_CHILD) {
      window->parent = parent;
      parentWindow->children.push_back(handle);
    } else {
      window->owner = parent;
    }
    ++windowClass->windows;
    user.windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
  }

  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  if (!CallProcedure(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    // Refused before it was created: only WM_NCDESTROY follows.
    {
      UserLock lock(user.mutex);
      if (Window* window = FindWindowLocked(handle)) window->destroying = true;
    }
    CallProcedure(handle, WM_NCDESTROY, 0, 0);
    RemoveWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  if (CallProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  CallProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  CallProcedure(handle, WM_MOVE, 0, MAKELPARAM(x, y));
  return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
  UserState& user = User();
  std::vector<HWND> owned;
  {
    UserLock lock(user.mutex);
    Window* found = FindOwnWindowLocked(window);
    if (!found) return FALSE;
    // Already on its way out: the running destruction finishes the job.
    if (found->destroying) return TRUE;
    found->destroying = true;
    for (auto& entry : user.windows) {
      if (entry.second->owner == window) owned.push_back(entry.second->handle);
    }
  }
  // Owned windows go first, each as a whole.
  for (HWND each : owned) DestroyOnOwningThread(each);
  const DestroyNode tree = SendDestroy(window);
  SendNcDestroy(tree);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) {
  UserLock lock(User().mutex);
  return FindWindowLocked(window) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (found->style & WS_CHILD) return found->parent;
  // A pop-up window answers its owner; other top-level windows have no parent.
  return (found->style & WS_POPUP) ? found->owner : nullptr;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = 1;
  return found->queue->threadId;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_USERDATA:
      return found->userData;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(found->procedure);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(found->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(found->exStyle));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_USERDATA:
      previous = found->userData;
      found->userData = value;
      break;
    case GWLP_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(found->procedure);
      found->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_STYLE:
      previous = static_cast<LONG>(found->style);
      found->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(found->exStyle);
      found->exStyle = static_cast<DWORD>(value);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return previous;
}

LRESULT WINAPI DefWindowProcA(HWND, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    default:
      return 0;
  }
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}
