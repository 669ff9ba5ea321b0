// Window rectangles, coordinate conversions, the system metrics of the frame
// table, and moving and sizing with SetWindowPos.
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>
#include <optional>

namespace Win32StandIn {
namespace {

// SetWindowPos fails a call that carries a flag outside this set, such as SWP_SHOWWINDOW or
// SWP_FRAMECHANGED, before it touches the window.
constexpr UINT kOfferedPositionFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                                       SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS;

// Runs read on the window under the lock; FALSE for a null output or a
// window that does not exist.
template <class Read>
BOOL ReadWindow(HWND window, const void* output, Read read) {
  // The output is only tested here; read does the writing through its own capture. It runs with
  // the lock held, and on failure it is not run, so the output stays as it was.
  if (!output) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  read(*found);
  return TRUE;
}

// Moves a point by the client origin of window on the screen (sign +1) or
// back (sign -1).
BOOL ConvertPoint(HWND window, LPPOINT point, int sign) {
  return ReadWindow(window, point, [point, sign](const Window& found) {
    const POINT origin = ClientOriginOnScreenLocked(found);
    // With a client origin of (108, 131), the client point (5, 5) becomes (113, 136) on the
    // screen, and sign -1 takes it back.
    point->x = ClampToLong(int64_t{point->x} + sign * int64_t{origin.x});
    point->y = ClampToLong(int64_t{point->y} + sign * int64_t{origin.y});
  });
}

}  // namespace
}  // namespace Win32StandIn

using namespace Win32StandIn;

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  return ReadWindow(window, rect, [rect](const Window& found) {
    const POINT origin = WindowOriginOnScreenLocked(found);
    rect->left = origin.x;
    rect->top = origin.y;
    // The stored rectangle lies in the parent's client area, so only its width and height are
    // used, added to the screen origin.
    rect->right = ClampToLong(int64_t{origin.x} + found.rect.right - found.rect.left);
    rect->bottom = ClampToLong(int64_t{origin.y} + found.rect.bottom - found.rect.top);
  });
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  return ReadWindow(window, rect, [rect](const Window& found) {
    // Only the size is taken from this rectangle, because in its own coordinates the client area
    // starts at (0, 0).
    const RECT client = ClientAreaLocked(found);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  });
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) { return ConvertPoint(window, point, 1); }

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) { return ConvertPoint(window, point, -1); }

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Goes the opposite way to ClientAreaLocked by the same table: with WS_CAPTION, a client
  // rectangle of (0, 0, 100, 100) grows to (-8, -31, 108, 108).
  const FrameInsets insets = NonClientInsets(style, exStyle);
  rect->left = ClampToLong(int64_t{rect->left} - insets.left);
  rect->top = ClampToLong(int64_t{rect->top} - insets.top);
  rect->right = ClampToLong(int64_t{rect->right} + insets.right);
  rect->bottom = ClampToLong(int64_t{rect->bottom} + insets.bottom);
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return kScreenWidth;
    case SM_CYSCREEN:
      return kScreenHeight;
    case SM_CXICON:
    case SM_CYICON:
      return kIconSize;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return kSizeFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kClientEdge;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return kScrollBar;
    default:
      // An index without an entry gives 0 and sets no error.
      return 0;
  }
}

// All changes are made in one stretch under the lock, where the old state is noted and compared
// with the new. The messages follow after the lock is released, from the copies taken there, since
// a procedure may call back into these functions or destroy the window.
BOOL WINAPI SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
  if (flags & ~kOfferedPositionFlags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LRESULT forwarded = 0;
  // When the call was handed over, its answer is passed on and this thread must not do the work a
  // second time. The arguments are captured by value, so the lambda does not lean on this stack
  // frame.
  if (RunOnOwningThread(
          window, [=]() -> LRESULT { return SetWindowPos(window, after, x, y, width, height, flags); }, &forwarded,
          (flags & SWP_ASYNCWINDOWPOS) == 0)) {
    return forwarded ? TRUE : FALSE;
  }
  bool moved = false;
  bool sized = false;
  POINT origin{};
  RECT client{};
  WINDOWPOS changed{};
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    // What moving, sizing and restacking uncover is invalidated, with erase.
    std::optional<Uncovering> uncovering;
    // Has to be built before the z-order or the rectangle changes, so that it starts from the old
    // state; InvalidateUncoveredLocked is called on it once the new one is in place.
    if (!(flags & SWP_NOREDRAW)) uncovering.emplace(*found);
    const Window* aboveBefore = found->above;
    const Window* belowBefore = found->below;
    const RECT outerBefore = found->rect;
    // Done before the rectangle is written, so a failed restack leaves place and size untouched.
    if (!(flags & SWP_NOZORDER) && !RestackLocked(*found, after)) return FALSE;
    const RECT clientBefore = ClientAreaLocked(*found);
    const POINT originBefore = ClientOriginInParentLocked(*found);
    RECT& outer = found->rect;
    // The old size must be read before left and top are overwritten, as right and bottom still
    // belong to the old position then. The reference outer shows each change at once, while
    // outerBefore is a copy.
    const int64_t oldWidth = int64_t{outer.right} - outer.left;
    const int64_t oldHeight = int64_t{outer.bottom} - outer.top;
    if (!(flags & SWP_NOMOVE)) {
      outer.left = x;
      outer.top = y;
    }
    // A negative size counts as 0, so right never falls below left.
    const int64_t newWidth = (flags & SWP_NOSIZE) ? oldWidth : std::max(width, 0);
    const int64_t newHeight = (flags & SWP_NOSIZE) ? oldHeight : std::max(height, 0);
    // Right and bottom follow the corner even when only the position changes: a window from 100 to
    // 900 moved to x = 300 with SWP_NOSIZE ends at 300 + 800 = 1100.
    outer.right = ClampToLong(outer.left + newWidth);
    outer.bottom = ClampToLong(outer.top + newHeight);
    RefileLocked(*found);
    // What was waiting to be painted outside the new size goes.
    if (newWidth < oldWidth || newHeight < oldHeight) {
      // The update region is in client coordinates, so the outer rectangle is needed in them too.
      // Cutting to the outer rather than the client rectangle keeps waiting frame paints.
      const RECT inside = OuterInClientLocked(*found);
      found->update.Intersect(Region32(inside.left, inside.top, inside.right, inside.bottom));
      SyncPendingPaintLocked(*found);
    }
    client = ClientAreaLocked(*found);
    origin = ClientOriginInParentLocked(*found);
    moved = origin.x != originBefore.x || origin.y != originBefore.y;
    // Compares client sizes, not outer ones. Under a frame of 8 on each side, going from 10 to 12
    // pixels wide leaves the client width at 0, so that change sends WM_WINDOWPOSCHANGED without
    // WM_SIZE.
    sized = client.right - client.left != clientBefore.right - clientBefore.left ||
            client.bottom - client.top != clientBefore.bottom - clientBefore.top;
    if (uncovering) uncovering->InvalidateUncoveredLocked();
    // The three flags are taken out here and set again below from what really changed. A move to
    // the place the window already has is thus reported with SWP_NOMOVE, though the caller did not
    // pass it.
    changed = WindowPosLocked(*found, flags & ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    if (outer.left == outerBefore.left && outer.top == outerBefore.top) changed.flags |= SWP_NOMOVE;
    if (outer.right - outer.left == outerBefore.right - outerBefore.left &&
        outer.bottom - outer.top == outerBefore.bottom - outerBefore.top) {
      changed.flags |= SWP_NOSIZE;
    }
    // The place in the z-order counts as unchanged when both neighbours are the same as before.
    if (found->above == aboveBefore && found->below == belowBefore) changed.flags |= SWP_NOZORDER;
  }
  // What changed, then WM_MOVE before WM_SIZE, as DefWindowProc's
  // WM_WINDOWPOSCHANGED sends them on Windows.
  constexpr UINT kUnchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  // With all three flags set nothing has changed, and no message is sent.
  if ((changed.flags & kUnchanged) != kUnchanged) {
    CallProcedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  }
  // Each coordinate is packed into 16 bits, so -5 travels as 0xFFFB and the receiver has to extend
  // the sign.
  if (moved) CallProcedure(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (sized) {
    CallProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // SWP_NOZORDER keeps the null second argument from being used, so the window stays where it is
  // in the z-order.
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND window) {
  // The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the
  // z-order can change.
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
