// The window tree and the z-order: each window is listed, topmost first,
// among its parent's children or, for a top-level window, in the desktop's
// list; GetWindow walks those lists and SetParent moves a window between them.
#include "platform/win32/user/Painting.h"

namespace Win32StandIn {
namespace {

// A null window counts as not topmost, so the loop in LastTopmostLocked ends at the foot of the
// list as well as at the first ordinary window.
bool IsTopmost(const Window* window) { return window && (window->exStyle & WS_EX_TOPMOST) != 0; }

// The last topmost window at the top of the list, null when there is none.
Window* LastTopmostLocked(const SiblingList& list) {
  // Relies on the topmost windows forming an unbroken run at the head of the list: with T1, T2, A,
  // B it returns T2 and does not look past A.
  Window* last = nullptr;
  for (Window* each = list.First(); IsTopmost(each); each = each->below) last = each;
  return last;
}

// The window just above where window's band starts in its list (null: the
// top), and the last window of its band; only top-level windows have bands.
Window* AboveBandLocked(const SiblingList& list, const Window& window) {
  if (window.parent || (window.exStyle & WS_EX_TOPMOST)) return nullptr;
  return LastTopmostLocked(list);
}

// Null means an empty band: no sibling at all, or, for a topmost window, no other topmost one yet.
Window* BandEndLocked(const SiblingList& list, const Window& window) {
  if (window.parent || !(window.exStyle & WS_EX_TOPMOST)) return list.Last();
  return LastTopmostLocked(list);
}

// The list is found through window.parent, so the parent must be set before this runs; a null
// above puts the window at the top.
void InsertBelowLocked(Window& window, Window* above) {
  SiblingsLocked(window).InsertBelow(window, above);
  JoinPendingPaintsLocked(window);
}

}  // namespace

SiblingList& SiblingsLocked(const Window& window) {
  if (Window* parent = FindWindowLocked(window.parent)) return parent->children;
  return User().topLevel;
}

void InsertAtTopLocked(Window& window) {
  InsertBelowLocked(window, AboveBandLocked(SiblingsLocked(window), window));
}

void InsertAtBottomLocked(Window& window) { InsertBelowLocked(window, SiblingsLocked(window).Last()); }

void UnlinkLocked(Window& window) {
  if (!window.list) return;
  LeavePendingPaintsLocked(window);
  window.list->Remove(window);
}

void RefileLocked(Window& window) {
  if (window.list) window.list->Refile(window);
}

void SetOwnerLocked(Window& window, Window* owner) {
  // The former owner's count goes down first, so naming the same owner again leaves its count
  // unchanged.
  ForgetOwnerLocked(window);
  if (!owner) return;
  window.owner = owner->handle;
  ++owner->ownedWindows;
}

void ForgetOwnerLocked(Window& window) {
  if (Window* owner = FindWindowLocked(window.owner)) --owner->ownedWindows;
  window.owner = nullptr;
}

void OrphanChildrenLocked(Window& window) {
  // Each pass takes the first child and appends it to the desktop's list, so the children keep
  // their order. The parent is cleared between the two steps because the insertion picks its list
  // by it.
  while (Window* orphan = window.children.First()) {
    UnlinkLocked(*orphan);
    orphan->parent = nullptr;
    InsertAtBottomLocked(*orphan);
  }
}

bool IsSelfOrDescendantLocked(HWND ancestor, HWND window) {
  for (Window* step = FindWindowLocked(window); step; step = FindWindowLocked(step->parent)) {
    if (step->handle == ancestor) return true;
  }
  return false;
}

Window* RootLocked(Window* window) {
  while (window && window->parent) {
    Window* parent = FindWindowLocked(window->parent);
    if (!parent) break;
    window = parent;
  }
  return window;
}

WINDOWPOS WindowPosLocked(const Window& window, UINT flags) {
  // The subtractions below are done in 64 bits, so that a rectangle with far-apart edges does not
  // overflow before the result is narrowed.
  return WINDOWPOS{window.handle,
                   window.above ? window.above->handle : HWND_TOP,
                   window.rect.left,
                   window.rect.top,
                   static_cast<int>(int64_t{window.rect.right} - window.rect.left),
                   static_cast<int>(int64_t{window.rect.bottom} - window.rect.top),
                   flags};
}

bool RestackLocked(Window& window, HWND after) {
  SiblingList& list = SiblingsLocked(window);
  if (after == window.handle) return true;
  Window* afterWindow = nullptr;
  if (after != HWND_TOP && after != HWND_TOPMOST) {
    afterWindow = FindWindowLocked(after);
    // Checked before anything is unlinked, so a refused call leaves the order as it was. The
    // window to go below must be a sibling.
    if (!afterWindow || !list.Holds(*afterWindow)) {
      SetLastError(afterWindow ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
  }
  // Out of the list first, so that neither band limit found below can be the window itself; the
  // style is set next because it decides the band.
  UnlinkLocked(window);
  if (after == HWND_TOPMOST && !window.parent) window.exStyle |= WS_EX_TOPMOST;
  // Within the window's band: below the window after, but not above the
  // band's start nor below its end.
  Window* above = AboveBandLocked(list, window);
  // The order numbers grow downwards. With T1, T2 topmost and A, B ordinary: an ordinary window
  // asked to go below T1 is before its band and stays below T2; one asked to go below A goes
  // there; a topmost one asked to go below B is past its band and ends below T2.
  if (afterWindow) {
    Window* bandEnd = BandEndLocked(list, window);
    const bool beforeBand = above && afterWindow->order < above->order;
    const bool pastBand = !bandEnd || afterWindow->order > bandEnd->order;
    if (pastBand) {
      above = bandEnd ? bandEnd : above;
    } else if (!beforeBand) {
      above = afterWindow;
    }
  }
  InsertBelowLocked(window, above);
  return true;
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

HWND WINAPI GetWindow(HWND window, UINT command) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  const auto handle = [](const Window* each) { return each ? each->handle : nullptr; };
  switch (command) {
    case GW_CHILD:
      return handle(found->children.First());
    case GW_OWNER:
      return found->owner;
    case GW_HWNDFIRST:
      return handle(SiblingsLocked(*found).First());
    case GW_HWNDLAST:
      return handle(SiblingsLocked(*found).Last());
    case GW_HWNDNEXT:
      return handle(found->below);
    case GW_HWNDPREV:
      return handle(found->above);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND WINAPI GetDesktopWindow(void) { return kDesktopWindow; }

HWND WINAPI GetAncestor(HWND window, UINT flags) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  if (flags != GA_PARENT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return found->parent ? found->parent : kDesktopWindow;
}

HWND WINAPI SetParent(HWND window, HWND newParent) {
  LRESULT forwarded = 0;
  // When the call was carried out on the owning thread, its result comes back in forwarded;
  // otherwise the work is done here.
  if (RunOnOwningThread(
          window, [=]() -> LRESULT { return reinterpret_cast<LRESULT>(SetParent(window, newParent)); }, &forwarded)) {
    return reinterpret_cast<HWND>(forwarded);
  }
  HWND previous = nullptr;
  WINDOWPOS changed{};
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowLocked(window);
    if (!found || (newParent && !FindWindowLocked(newParent))) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A window cannot go below itself.
    if (newParent && IsSelfOrDescendantLocked(window, newParent)) {
      // A cycle of parents would keep walks such as RootLocked from ever ending.
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    previous = found->parent;
    // Nothing moves, so no message or event is sent. Null is also the answer for a window that was
    // top-level, not only for a failure.
    if (previous == newParent) return previous;
    // Made while the window is still in its old place, and used once it has its new one.
    const Uncovering uncovering(*found);
    UnlinkLocked(*found);
    found->parent = newParent;
    InsertAtTopLocked(*found);
    uncovering.InvalidateUncoveredLocked();
    // Filled in under the lock, which is released before the window's procedure is called with it.
    changed = WindowPosLocked(*found, SWP_NOMOVE | SWP_NOSIZE);
  }
  // Its place among its new siblings is new.
  CallProcedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  RaiseWinEvent(EVENT_OBJECT_PARENTCHANGE, window);
  return previous;
}
