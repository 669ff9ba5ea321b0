// Showing and enabling. Hiding a window takes the focus from it and passes
// its activation on; disabling takes the focus and the capture. A window of
// another thread changes on its own thread. Showing and hiding invalidate,
// with erase, what they uncover.
#include "platform/win32/user/Painting.h"

using namespace Win32StandIn;

BOOL WINAPI ShowWindow(HWND window, int command) {
  if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW && command != SW_SHOWNA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LRESULT forwarded = 0;
  if (RunOnOwningThread(window, [=]() -> LRESULT { return ShowWindow(window, command); }, &forwarded)) {
    return forwarded ? TRUE : FALSE;
  }
  bool wasVisible = false;
  bool activate = false;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    wasVisible = (found->style & WS_VISIBLE) != 0;
    const Uncovering uncovering(*found);
    if (command == SW_HIDE) {
      found->style &= ~static_cast<DWORD>(WS_VISIBLE);
    } else {
      found->style |= WS_VISIBLE;
      activate = command != SW_SHOWNA && !found->parent && !(found->style & WS_DISABLED) && !found->destroying &&
                 found->queue->active != window;
    }
    if (wasVisible != ((found->style & WS_VISIBLE) != 0)) uncovering.InvalidateUncoveredLocked();
  }
  if (command == SW_HIDE && wasVisible) {
    RemoveFocusFrom(window);
    PassActivationOn(window);
  }
  if (activate) Activate(window, true);
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return FALSE;
  for (; found; found = FindWindowLocked(found->parent)) {
    if (!(found->style & WS_VISIBLE)) return FALSE;
  }
  return TRUE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  LRESULT forwarded = 0;
  if (RunOnOwningThread(window, [=]() -> LRESULT { return EnableWindow(window, enable); }, &forwarded)) {
    return forwarded ? TRUE : FALSE;
  }
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    const bool wasDisabled = (found->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      found->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
      found->style |= WS_DISABLED;
    }
  }
  if (!enable) {
    RemoveFocusFrom(window);
    RemoveCaptureFrom(window);
  }
  CallProcedure(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // The state changed, so it was disabled before exactly when it is enabled now.
  return enable ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  return (found->style & WS_DISABLED) ? FALSE : TRUE;
}
