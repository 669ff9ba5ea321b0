// Keyboard focus and activation, per thread, and the one mouse capture.
//
// A thread's focus lies inside its active top-level window. Activating a
// window moves the focus onto it, as DefWindowProc's WM_ACTIVATE does on
// Windows, except when the activation comes from SetFocus, which then puts
// the focus where it was asked. Activation itself sends no messages.
#include "platform/win32/user/UserState.h"

#include "testdriver/User.h"

namespace Win32StandIn {
namespace {

// Moves the calling thread's focus to target (null: nowhere): WM_KILLFOCUS to
// the window losing it, then WM_SETFOCUS to target, each naming the other.
// Returns the previous focus. A procedure that moves the focus itself while
// it loses it has the last word.
HWND MoveFocus(HWND target) {
  HWND previous = nullptr;
  bool previousAlive = false;
  {
    UserLock lock(User().mutex);
    MessageQueue& queue = CurrentQueueLocked();
    previous = queue.focus;
    if (previous == target) return previous;
    previousAlive = FindWindowLocked(previous) != nullptr;
  }
  if (previousAlive) CallProcedure(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(target), 0);
  {
    UserLock lock(User().mutex);
    MessageQueue& queue = CurrentQueueLocked();
    if (queue.focus != previous) return previous;
    Window* found = FindWindowLocked(target);
    queue.focus = found && !found->destroying ? target : nullptr;
    if (!queue.focus) return previous;
    previousAlive = FindWindowLocked(previous) != nullptr;
  }
  CallProcedure(target, WM_SETFOCUS, reinterpret_cast<WPARAM>(previousAlive ? previous : nullptr), 0);
  return previous;
}

// Gives the capture to target (null: nobody); WM_CAPTURECHANGED, naming
// target, goes to the window that loses it.
HWND MoveCapture(HWND target) {
  HWND previous = nullptr;
  {
    UserLock lock(User().mutex);
    UserState& user = User();
    previous = user.capture;
    if (previous == target) return previous;
    user.capture = target;
  }
  if (IsWindow(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(target));
  return previous;
}

bool DisabledOnTheWayUpLocked(Window* window) {
  for (; window; window = FindWindowLocked(window->parent)) {
    if (window->style & WS_DISABLED) return true;
  }
  return false;
}

// Whether the calling thread's focus, or the capture, is window or lies below it.
bool HeldInside(HWND window, bool focus) {
  UserLock lock(User().mutex);
  const HWND held = focus ? CurrentQueueLocked().focus : User().capture;
  return held && IsSelfOrDescendantLocked(window, held);
}

}  // namespace

void RemoveFocusFrom(HWND window) {
  if (HeldInside(window, true)) MoveFocus(nullptr);
}

void RemoveCaptureFrom(HWND window) {
  if (HeldInside(window, false)) MoveCapture(nullptr);
}

void PassActivationOn(HWND window) {
  HWND successor = nullptr;
  {
    UserLock lock(User().mutex);
    MessageQueue& queue = CurrentQueueLocked();
    if (queue.active != window) return;
    queue.active = nullptr;
    Window* found = FindWindowLocked(window);
    for (Window* owner = found ? FindWindowLocked(found->owner) : nullptr; owner;
         owner = FindWindowLocked(owner->owner)) {
      if (owner->destroying || (owner->style & WS_DISABLED)) continue;
      if (owner->queue == &queue) successor = owner->handle;
      break;
    }
  }
  if (successor) Activate(successor, true);
}

void Activate(HWND window, bool giveFocus) {
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowLocked(window);
    if (!found) return;
    MessageQueue& queue = CurrentQueueLocked();
    queue.active = window;
    found->lastActivePopup = window;
    for (Window* owner = FindWindowLocked(found->owner); owner; owner = FindWindowLocked(owner->owner)) {
      owner->lastActivePopup = window;
    }
    if (!giveFocus || (queue.focus && IsSelfOrDescendantLocked(window, queue.focus))) return;
  }
  MoveFocus(window);
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

HWND WINAPI SetFocus(HWND window) {
  if (!window) return MoveFocus(nullptr);
  HWND root = nullptr;
  {
    UserLock lock(User().mutex);
    Window* found = FindOwnWindowLocked(window);
    if (!found) return nullptr;
    if (found->destroying || DisabledOnTheWayUpLocked(found)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    Window* top = RootLocked(found);
    if (found->queue->active != top->handle && top->queue == found->queue) root = top->handle;
  }
  if (root) Activate(root, false);
  return MoveFocus(window);
}

HWND WINAPI GetFocus(void) {
  UserLock lock(User().mutex);
  return CurrentQueueLocked().focus;
}

HWND WINAPI GetActiveWindow(void) {
  UserLock lock(User().mutex);
  return CurrentQueueLocked().active;
}

HWND WINAPI SetActiveWindow(HWND window) {
  HWND previous = nullptr;
  HWND root = nullptr;
  {
    UserLock lock(User().mutex);
    previous = CurrentQueueLocked().active;
    if (window) {
      Window* found = FindOwnWindowLocked(window);
      if (!found) return nullptr;
      Window* top = RootLocked(found);
      if (top->destroying || (top->style & WS_DISABLED) || top->queue != found->queue) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      root = top->handle;
      if (root == previous) return previous;
    }
  }
  if (root) {
    Activate(root, true);
  } else if (previous) {
    RemoveFocusFrom(previous);
    UserLock lock(User().mutex);
    CurrentQueueLocked().active = nullptr;
  }
  return previous;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  bool activate = false;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    User().foreground = window;
    activate = found->queue->threadId == GetCurrentThreadId();
  }
  if (activate) SetActiveWindow(window);
  return TRUE;
}

HWND WINAPI GetLastActivePopup(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  Window* popup = FindWindowLocked(found->lastActivePopup);
  if (!popup || popup->destroying) return window;
  // Only a window that window still owns, directly or through its owners.
  for (Window* owner = FindWindowLocked(popup->owner); owner; owner = FindWindowLocked(owner->owner)) {
    if (owner == found) return popup->handle;
  }
  return window;
}

HWND WINAPI SetCapture(HWND window) {
  {
    UserLock lock(User().mutex);
    if (!FindOwnWindowLocked(window)) return nullptr;
  }
  return MoveCapture(window);
}

BOOL WINAPI ReleaseCapture(void) {
  bool ours = false;
  {
    UserLock lock(User().mutex);
    Window* capture = FindWindowLocked(User().capture);
    ours = capture && capture->queue->threadId == GetCurrentThreadId();
  }
  if (ours) MoveCapture(nullptr);
  return TRUE;
}

HWND WINAPI GetCapture(void) {
  UserLock lock(User().mutex);
  Window* capture = FindWindowLocked(User().capture);
  return capture && capture->queue->threadId == GetCurrentThreadId() ? capture->handle : nullptr;
}

namespace Win32TestDriver {

HWND ForegroundWindow() {
  UserLock lock(User().mutex);
  return User().foreground;
}

}  // namespace Win32TestDriver
