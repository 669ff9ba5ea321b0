// Windows: creation with its messages, destruction of whole trees.
#include "platform/win32/ActivationContexts.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowClassLookup.h"
#include "platform/win32/user/WindowFrame.h"
#include "testdriver/User.h"

#include <algorithm>
#include <memory>
#include <optional>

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
    if (Window* found = FindWindowLocked(window)) children = found->children.Handles();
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
  const HDC ownDC = found->ownDC;
  OrphanChildrenLocked(*found);
  UnlinkLocked(*found);
  ForgetOwnerLocked(*found);
  if (found->ownedWindows > 0) {
    for (auto& entry : user.windows) {
      if (entry.second->owner == window) entry.second->owner = nullptr;
    }
  }
  // A window procedure may have handed focus or activation to a window on its
  // way out; they go with it, without messages.
  MessageQueue& queue = *found->queue;
  if (queue.focus == window) queue.focus = nullptr;
  if (queue.active == window) queue.active = nullptr;
  if (user.capture == window) user.capture = nullptr;
  if (user.foreground == window) user.foreground = nullptr;
  PurgeWindowLocked(queue, window);
  --found->windowClass->windows;
  user.windows.erase(reinterpret_cast<uintptr_t>(window));
  lock.unlock();
  if (ownDC) DropOwnDC(ownDC);
}

// Sends WM_NCDESTROY children first and removes each window after its message.
void SendNcDestroy(const DestroyNode& node) {
  for (const DestroyNode& child : node.children) SendNcDestroy(child);
  // Children created while the tree was being destroyed go too.
  std::vector<HWND> late;
  {
    UserLock lock(User().mutex);
    if (Window* found = FindWindowLocked(node.window)) late = found->children.Handles();
  }
  for (HWND child : late) DestroyOnOwningThread(child);
  CallProcedure(node.window, WM_NCDESTROY, 0, 0);
  RemoveWindow(node.window);
}

// CW_USEDEFAULT: a top-level window takes the default place (x decides for
// both coordinates, as on Windows) and the default outer size (the width
// decides for both); a child takes 0.
void ResolveDefaults(bool child, int& x, int& y, int& width, int& height) {
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : kDefaultX;
    y = child ? 0 : kDefaultY;
  } else if (y == CW_USEDEFAULT) {
    y = child ? 0 : kDefaultY;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : kDefaultWidth;
    height = child ? 0 : kDefaultHeight;
  } else if (height == CW_USEDEFAULT) {
    height = child ? 0 : kDefaultHeight;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
}

}  // namespace
}  // namespace Win32StandIn

namespace Win32TestDriver {

void SetWindowQuota(int windows) {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  Win32StandIn::User().windowQuota = static_cast<size_t>(std::max(windows, 0));
}

int CountWindows() {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  return static_cast<int>(Win32StandIn::User().windows.size());
}

bool ReadChildGrid(HWND parent, ChildGridFacts& facts) {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  const Win32StandIn::SiblingList* list = &Win32StandIn::User().topLevel;
  if (parent) {
    const Win32StandIn::Window* window = Win32StandIn::FindWindowLocked(parent);
    if (!window) return false;
    list = &window->children;
  }
  facts.levels = list->CountGridLevels();
  facts.entries = list->CountGridEntries();
  return true;
}

}  // namespace Win32TestDriver

using namespace Win32StandIn;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  Win32ActivationContexts::RecordCall("CreateWindowExA", className);
  UserState& user = User();
  HWND handle = nullptr;
  const bool child = (style & WS_CHILD) != 0;
  ResolveDefaults(child, x, y, width, height);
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
    } else if (child) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (user.windows.size() >= user.windowQuota) {
      SetLastError(ERROR_NO_MORE_USER_HANDLES);
      return nullptr;
    }
    auto window = std::make_unique<Window>();
    handle = NewHandleLocked();
    window->handle = handle;
    window->windowClass = windowClass;
    window->procedure = windowClass->data.lpfnWndProc;
    // Shown only once created, as on Windows.
    window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    window->exStyle = exStyle;
    window->instance = instance;
    window->menu = menu;
    window->rect = RECT{x, y, ClampToLong(int64_t{x} + width), ClampToLong(int64_t{y} + height)};
    window->text = windowName ? windowName : "";
    window->queue = &CurrentQueueLocked();
    Window& created = *window;
    user.windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
    if (child) {
      // A new child goes to the bottom, so that siblings list in creation order.
      created.parent = parent;
      InsertAtBottomLocked(created);
    } else {
      // An owner is always a top-level window.
      SetOwnerLocked(created, parent ? RootLocked(parentWindow) : nullptr);
      InsertAtTopLocked(created);
    }
    ++windowClass->windows;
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
  RECT client{};
  POINT origin{};
  {
    UserLock lock(user.mutex);
    Window* window = FindWindowLocked(handle);
    if (!window) return nullptr;
    client = ClientAreaLocked(*window);
    origin = ClientOriginInParentLocked(*window);
  }
  CallProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  CallProcedure(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (IsWindow(handle)) RaiseWinEvent(EVENT_OBJECT_CREATE, handle);
  if ((style & WS_VISIBLE) && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
  UserState& user = User();
  std::vector<HWND> owned;
  std::optional<Uncovering> uncovering;
  {
    UserLock lock(user.mutex);
    Window* found = FindOwnWindowLocked(window);
    if (!found) return FALSE;
    // Already on its way out: the running destruction finishes the job.
    if (found->destroying) return TRUE;
    // What the tree covered is uncovered once it has gone; its windows, going
    // with it, uncover nothing each.
    uncovering.emplace(*found);
    found->destroying = true;
    if (found->ownedWindows > 0) {
      for (auto& entry : user.windows) {
        if (entry.second->owner == window) owned.push_back(entry.second->handle);
      }
    }
  }
  // The tree gives up the focus, the capture and the activation first.
  RemoveFocusFrom(window);
  RemoveCaptureFrom(window);
  PassActivationOn(window);
  // Owned windows go first, each as a whole.
  for (HWND each : owned) DestroyOnOwningThread(each);
  const DestroyNode tree = SendDestroy(window);
  SendNcDestroy(tree);
  {
    UserLock lock(user.mutex);
    uncovering->InvalidateUncoveredLocked();
  }
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) {
  UserLock lock(User().mutex);
  return FindWindowLocked(window) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  if (found->style & WS_CHILD) return found->parent;
  // A pop-up window answers its owner; other top-level windows have no parent.
  return (found->style & WS_POPUP) ? found->owner : nullptr;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return found->queue->threadId;
}

HMENU WINAPI GetMenu(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found || (found->style & WS_CHILD)) return nullptr;
  return found->menu;
}
