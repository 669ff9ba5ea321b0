// What windows show and where they draw, update regions with the calls that
// read and change them, and what changes of the window tree uncover.
#include "platform/win32/gdi/Regions.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"
#include "testdriver/User.h"

#include <algorithm>
#include <utility>

namespace Win32StandIn {
namespace {

Window* ParentLocked(const Window& window) { return FindWindowLocked(window.parent); }

bool VisibleChainLocked(const Window& window) {
  for (const Window* step = &window; step; step = ParentLocked(*step)) {
    if (!(step->style & WS_VISIBLE)) return false;
  }
  return true;
}

LONG OuterWidth(const Window& window) { return ClampToLong(int64_t{window.rect.right} - window.rect.left); }
LONG OuterHeight(const Window& window) { return ClampToLong(int64_t{window.rect.bottom} - window.rect.top); }

Region32 Box(POINT origin, int64_t width, int64_t height) {
  return Region32(origin.x, origin.y, Win32Gdi::Clamp32(origin.x + width), Win32Gdi::Clamp32(origin.y + height));
}

// The outer rectangle and the client area in root coordinates.
Region32 OuterBoxLocked(const Window& window) {
  return Box(OriginInRootLocked(window, false), OuterWidth(window), OuterHeight(window));
}

Region32 ClientBoxLocked(const Window& window) {
  const RECT client = ClientAreaLocked(window);
  return Box(OriginInRootLocked(window, true), int64_t{client.right} - client.left,
             int64_t{client.bottom} - client.top);
}

Region32 ClientRectLocked(const Window& window) {
  const RECT client = ClientAreaLocked(window);
  return Region32(0, 0, client.right - client.left, client.bottom - client.top);
}

// One window looked at while working out what windows show.
void CountStepLocked() { ++User().shownRegionSteps; }

// The bounding box of an area in root coordinates, in the client
// coordinates of window, whose children's rectangles are kept in them.
RECT BoundsInClientLocked(const Region32& area, const Window& window) {
  const POINT origin = OriginInRootLocked(window, true);
  const RECT box = area.Bounds();
  return RECT{ClampToLong(int64_t{box.left} - origin.x), ClampToLong(int64_t{box.top} - origin.y),
              ClampToLong(int64_t{box.right} - origin.x), ClampToLong(int64_t{box.bottom} - origin.y)};
}

// The windows of list meeting area (root coordinates; the list's windows
// are children of parent), topmost first, each counted as a step.
class MeetingCursor : public SiblingCursor {
 public:
  MeetingCursor(const Window& parent, const Region32& area, const Window* after = nullptr,
                const Window* before = nullptr)
      : SiblingCursor(parent.children, BoundsInClientLocked(area, parent), after, before,
                      &User().shownRegionSteps) {}
};

void IntersectAncestorsLocked(Region32& region, const Window& window) {
  for (const Window* ancestor = ParentLocked(window); ancestor && !region.IsEmpty();
       ancestor = ParentLocked(*ancestor)) {
    CountStepLocked();
    region.Intersect(ClientBoxLocked(*ancestor));
  }
}

// Less the visible siblings above window (top-level windows never cover one
// another), until nothing is left.
void SubtractSiblingsAboveLocked(Region32& region, const Window& window) {
  const Window* parent = ParentLocked(window);
  if (!parent || region.IsEmpty()) return;
  for (MeetingCursor above(*parent, region, nullptr, &window); const Window* sibling = above.Next();) {
    if (!(sibling->style & WS_VISIBLE)) continue;
    region.Subtract(OuterBoxLocked(*sibling));
    if (region.IsEmpty()) break;
  }
}

void SubtractChildrenLocked(Region32& region, const Window& window) {
  if (region.IsEmpty()) return;
  for (MeetingCursor below(window, region); const Window* child = below.Next();) {
    if (!(child->style & WS_VISIBLE)) continue;
    region.Subtract(OuterBoxLocked(*child));
    if (region.IsEmpty()) break;
  }
}

// Cuts area (client coordinates) to the window's outer rectangle and adds it
// to the update region of the window, when visible, waking its thread; false
// when nothing was added.
bool AddUpdateLocked(Window& window, Region32& area, bool erase) {
  if (!VisibleChainLocked(window)) return false;
  const RECT outer = OuterInClientLocked(window);
  area.Intersect(Region32(outer.left, outer.top, outer.right, outer.bottom));
  if (area.IsEmpty()) return false;
  window.update.Union(area);
  SyncPendingPaintLocked(window);
  if (erase) window.eraseNeeded = true;
  window.queue->wake.notify_all();
  return true;
}

// The same for an area in root coordinates.
void AddUpdateFromRootLocked(Window& window, Region32 area) {
  if (area.IsEmpty()) return;
  const POINT client = OriginInRootLocked(window, true);
  area.Translate(-int64_t{client.x}, -int64_t{client.y});
  AddUpdateLocked(window, area, true);
}

// Shares area (root coordinates) out among the visible children of window
// that meet it, topmost first: each takes the part its outer rectangle
// covers, handed to take(child, part) and taken out of area, which keeps
// the rest.
template <class Take>
void ShareAmongChildrenLocked(Window& window, Region32& area, const Take& take) {
  for (MeetingCursor children(window, area); !area.IsEmpty();) {
    Window* child = children.Next();
    if (!child) break;
    if (!(child->style & WS_VISIBLE)) continue;
    Region32 part = area;
    part.Intersect(OuterBoxLocked(*child));
    if (part.IsEmpty()) continue;
    area.Subtract(part);
    take(*child, part);
  }
}

// InvalidateShownLocked, where the window's children take only what lies
// within childrenWithin (root coordinates) when it is given.
void HandDownLocked(Window& window, Region32 area, const Region32* childrenWithin) {
  if (area.IsEmpty() || !VisibleChainLocked(window)) return;
  // Children show only inside the client area.
  Region32 client = area;
  client.Intersect(ClientBoxLocked(window));
  ShareAmongChildrenLocked(window, client, [&](Window& child, Region32& part) {
    area.Subtract(part);
    if (childrenWithin) part.Intersect(*childrenWithin);
    InvalidateShownLocked(child, part);
  });
  AddUpdateFromRootLocked(window, area);
}

// Invalidates, with erase, area (root coordinates, inside what parent's
// client area shows) in what shows it of parent's tree: its visible
// children, topmost first, each take the part their outer rectangle covers,
// parent the rest. Children down to lastAbove (when it is still a child of
// parent) and changed itself only cover what lies beneath them: the change
// uncovered nothing of theirs.
void InvalidateBeneathLocked(Window& parent, Region32 area, HWND changed, HWND lastAbove) {
  const Window* last = FindWindowLocked(lastAbove);
  if (last && !parent.children.Holds(*last)) last = nullptr;
  ShareAmongChildrenLocked(parent, area, [&](Window& child, Region32& part) {
    const bool above = last && child.order <= last->order;
    if (!above && child.handle != changed) InvalidateShownLocked(child, part);
  });
  AddUpdateFromRootLocked(parent, area);
}

// Whether a window above this one in the tree is being destroyed.
bool AncestorDestroyingLocked(const Window& window) {
  for (const Window* step = ParentLocked(window); step; step = ParentLocked(*step)) {
    if (step->destroying) return true;
  }
  return false;
}

// The sibling just above window, null when it is topmost.
HWND SiblingAboveLocked(const Window& window) { return window.above ? window.above->handle : nullptr; }

// What the siblings that window passed on its way up (those now below it
// down to lastAbove, which was just above it) cover of it, in root
// coordinates; empty when it went down.
Region32 PassedSiblingsLocked(const Window& window, HWND lastAbove) {
  Region32 covered;
  const Window* last = FindWindowLocked(lastAbove);
  const Window* parent = ParentLocked(window);
  if (!last || !parent || !window.list || !window.list->Holds(*last) || last->order < window.order) return covered;
  const Region32 outer = OuterBoxLocked(window);
  for (MeetingCursor passed(*parent, outer, &window, last->below); const Window* sibling = passed.Next();) {
    if (sibling->style & WS_VISIBLE) covered.Union(OuterBoxLocked(*sibling));
  }
  return covered;
}

// The update region's part inside the window (its outer rectangle).
bool NeedsPaintLocked(const Window& window) {
  if (window.update.IsEmpty()) return false;
  Region32 inside = window.update;
  const RECT outer = OuterInClientLocked(window);
  inside.Intersect(Region32(outer.left, outer.top, outer.right, outer.bottom));
  return !inside.IsEmpty();
}

// Parents before their children, siblings from the bottom up; hidden
// subtrees skipped. The first window that needs painting and is wanted,
// going down only where paints are pending.
template <class Wanted>
HWND VisitForPaintLocked(const Window& window, const Wanted& wanted) {
  if (!(window.style & WS_VISIBLE)) return nullptr;
  if (window.paintPending && wanted(window) && NeedsPaintLocked(window)) return window.handle;
  for (auto it = window.pendingChildren.rbegin(); it != window.pendingChildren.rend(); ++it) {
    if (HWND found = VisitForPaintLocked(**it, wanted)) return found;
  }
  return nullptr;
}

template <class Visit>
void ForEachInTreeLocked(Window& window, const Visit& visit) {
  visit(window);
  for (Window* child : window.children) ForEachInTreeLocked(*child, visit);
}

// The region of a region object, or false with the error set.
bool ReadRegion(HRGN handle, Region32& area) {
  std::shared_ptr<Win32Gdi::Region> region = Win32Gdi::LookupAs<Win32Gdi::Region>(handle, OBJ_REGION);
  if (!region) return false;
  area = region->area;
  return true;
}

BOOL Invalidate(HWND window, const Region32* area, BOOL erase,
                ReachedChildren children = ReachedChildren::kByClipStyle) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  Region32 client = ClientRectLocked(*found);
  if (area) client.Intersect(*area);
  InvalidateLocked(*found, client, erase != FALSE, children);
  return TRUE;
}

// The client part of the update region after erasing when asked; false for
// a window that does not exist.
bool ReadUpdate(HWND window, BOOL erase, Region32& area) {
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return false;
    area = ClientUpdateLocked(*found);
  }
  if (erase && !area.IsEmpty()) EraseIfNeeded(window);
  return true;
}

}  // namespace

POINT OriginInRootLocked(const Window& window, bool client) {
  const Window* root = RootLocked(const_cast<Window*>(&window));
  const POINT rootOrigin = WindowOriginOnScreenLocked(*root);
  const POINT origin = client ? ClientOriginOnScreenLocked(window) : WindowOriginOnScreenLocked(window);
  return POINT{ClampToLong(int64_t{origin.x} - rootOrigin.x), ClampToLong(int64_t{origin.y} - rootOrigin.y)};
}

RECT OuterInClientLocked(const Window& window) {
  const RECT client = ClientAreaLocked(window);
  return RECT{-client.left, -client.top, ClampToLong(int64_t{OuterWidth(window)} - client.left),
              ClampToLong(int64_t{OuterHeight(window)} - client.top)};
}

Region32 VisibleAreaLocked(const Window& window, bool client) {
  if (!VisibleChainLocked(window)) return Region32();
  CountStepLocked();
  Region32 area = client ? ClientBoxLocked(window) : OuterBoxLocked(window);
  IntersectAncestorsLocked(area, window);
  for (const Window* step = &window; step && !area.IsEmpty(); step = ParentLocked(*step)) {
    SubtractSiblingsAboveLocked(area, *step);
  }
  return area;
}

Region32 DrawableRegionLocked(const Window& window, bool wholeWindow) {
  if (!VisibleChainLocked(window)) return Region32();
  CountStepLocked();
  Region32 drawable = wholeWindow ? OuterBoxLocked(window) : ClientBoxLocked(window);
  IntersectAncestorsLocked(drawable, window);
  for (const Window* step = &window; step && !drawable.IsEmpty(); step = ParentLocked(*step)) {
    if (step->style & WS_CLIPSIBLINGS) SubtractSiblingsAboveLocked(drawable, *step);
  }
  if (window.style & WS_CLIPCHILDREN) SubtractChildrenLocked(drawable, window);
  return drawable;
}

void InvalidateLocked(Window& window, Region32 area, bool erase, ReachedChildren reach) {
  if (!AddUpdateLocked(window, area, erase)) return;
  if (reach == ReachedChildren::kNone) return;
  if (reach == ReachedChildren::kByClipStyle && (window.style & WS_CLIPCHILDREN)) return;
  // The parent's client area is all a child can cover.
  area.Intersect(ClientRectLocked(window));
  if (area.IsEmpty()) return;
  const RECT box = area.Bounds();
  for (SiblingCursor children(window.children, box); Window* child = children.Next();) {
    if (!(child->style & WS_VISIBLE)) continue;
    const POINT origin = ClientOriginInParentLocked(*child);
    Region32 covered = area;
    covered.Translate(-int64_t{origin.x}, -int64_t{origin.y});
    InvalidateLocked(*child, covered, erase, reach);
  }
}

void InvalidateShownLocked(Window& window, Region32 area) { HandDownLocked(window, std::move(area), nullptr); }

void ValidateTreeLocked(Window& window) {
  ForEachInTreeLocked(window, [](Window& each) {
    each.update.Clear();
    SyncPendingPaintLocked(each);
    each.eraseNeeded = false;
  });
}

Region32 ClientUpdateLocked(const Window& window) {
  Region32 area = window.update;
  area.Intersect(ClientRectLocked(window));
  return area;
}

HWND FindWindowToPaintLocked(const MessageQueue& queue, HWND filter) {
  if (filter == reinterpret_cast<HWND>(-1)) return nullptr;
  if (filter) {
    const Window* window = FindWindowLocked(filter);
    return window && window->queue == &queue && VisibleChainLocked(*window) && NeedsPaintLocked(*window) ? filter
                                                                                                        : nullptr;
  }
  const auto ofQueue = [&queue](const Window& window) { return window.queue == &queue; };
  for (const Window* root : User().pendingTopLevel) {
    if (HWND found = VisitForPaintLocked(*root, ofQueue)) return found;
  }
  return nullptr;
}

HWND FindWindowToPaintInTreeLocked(const Window& root, const std::unordered_set<HWND>& skip) {
  if (!VisibleChainLocked(root)) return nullptr;
  return VisitForPaintLocked(root, [&skip](const Window& window) { return skip.count(window.handle) == 0; });
}

Uncovering::Uncovering(const Window& window)
    : m_window(window.handle),
      m_parent(window.parent),
      m_root(RootLocked(const_cast<Window*>(&window))->handle),
      m_above(window.parent ? SiblingAboveLocked(window) : nullptr),
      m_shown(VisibleChainLocked(window)),
      m_skip(AncestorDestroyingLocked(window)),
      m_origin(OriginInRootLocked(window, false)),
      m_client(ClientAreaLocked(window)),
      m_width(OuterWidth(window)),
      m_height(OuterHeight(window)) {}

void Uncovering::InvalidateUncoveredLocked() const {
  if (m_skip) return;
  Window* window = FindWindowLocked(m_window);
  const bool shownNow = window && VisibleChainLocked(*window);
  const bool stayedInPlace = window && window->parent == m_parent;
  const bool restacked = stayedInPlace && m_parent && SiblingAboveLocked(*window) != m_above;

  // Beneath the window: what its outer rectangle covered and covers no more.
  Window* parent = m_parent ? FindWindowLocked(m_parent) : nullptr;
  if (parent && m_shown) {
    Region32 uncovered = Box(m_origin, m_width, m_height);
    if (shownNow && stayedInPlace && !restacked) uncovered.Subtract(OuterBoxLocked(*window));
    if (!uncovered.IsEmpty()) uncovered.Intersect(VisibleAreaLocked(*parent, true));
    if (!uncovered.IsEmpty()) InvalidateBeneathLocked(*parent, uncovered, m_window, m_above);
  }

  // The window's own tree.
  if (!shownNow) return;
  const POINT origin = OriginInRootLocked(*window, false);
  const bool samePlace =
      stayedInPlace && m_root == RootLocked(window)->handle && origin.x == m_origin.x && origin.y == m_origin.y;
  if (!m_shown || !samePlace) {
    InvalidateShownLocked(*window, VisibleAreaLocked(*window, false));
    return;
  }
  // Where it stood: what the siblings it passed on its way up covered, and
  // what its client area gained, are new to the windows of its tree.
  Region32 gained = restacked ? PassedSiblingsLocked(*window, m_above) : Region32();
  if (OuterWidth(*window) != m_width || OuterHeight(*window) != m_height) {
    Region32 grown = ClientBoxLocked(*window);
    grown.Subtract(Region32(Win32Gdi::Clamp32(int64_t{m_origin.x} + m_client.left),
                            Win32Gdi::Clamp32(int64_t{m_origin.y} + m_client.top),
                            Win32Gdi::Clamp32(int64_t{m_origin.x} + m_client.right),
                            Win32Gdi::Clamp32(int64_t{m_origin.y} + m_client.bottom)));
    gained.Union(grown);
    // Sized: it gets all it shows, its children what is new to them.
    HandDownLocked(*window, VisibleAreaLocked(*window, false), &gained);
  } else if (!gained.IsEmpty()) {
    gained.Intersect(VisibleAreaLocked(*window, false));
    InvalidateShownLocked(*window, gained);
  }
}

}  // namespace Win32StandIn

namespace Win32TestDriver {

uint64_t CountShownRegionSteps() {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  return Win32StandIn::User().shownRegionSteps;
}

void ResetShownRegionSteps() {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  Win32StandIn::User().shownRegionSteps = 0;
}

}  // namespace Win32TestDriver

using namespace Win32StandIn;

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!rect) return Invalidate(window, nullptr, erase);
  const Region32 area(rect->left, rect->top, rect->right, rect->bottom);
  return Invalidate(window, &area, erase);
}

BOOL WINAPI InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (!region) return Invalidate(window, nullptr, erase);
  Region32 area;
  if (!ReadRegion(region, area)) return FALSE;
  return Invalidate(window, &area, erase);
}

BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  constexpr UINT kKnown = RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_ALLCHILDREN;
  if (!window || (flags & ~kKnown) != 0 || !(flags & RDW_INVALIDATE) ||
      (flags & (RDW_NOCHILDREN | RDW_ALLCHILDREN)) == (RDW_NOCHILDREN | RDW_ALLCHILDREN)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ReachedChildren children = (flags & RDW_ALLCHILDREN)  ? ReachedChildren::kAll
                                   : (flags & RDW_NOCHILDREN) ? ReachedChildren::kNone
                                                              : ReachedChildren::kByClipStyle;
  const BOOL erase = (flags & RDW_ERASE) ? TRUE : FALSE;
  // A region, when given, is used and the rectangle ignored.
  if (region) {
    Region32 area;
    if (!ReadRegion(region, area)) return FALSE;
    return Invalidate(window, &area, erase, children);
  }
  if (!rect) return Invalidate(window, nullptr, erase, children);
  const Region32 area(rect->left, rect->top, rect->right, rect->bottom);
  return Invalidate(window, &area, erase, children);
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  if (rect) {
    found->update.Subtract(Region32(rect->left, rect->top, rect->right, rect->bottom));
  } else {
    found->update.Clear();
  }
  SyncPendingPaintLocked(*found);
  if (found->update.IsEmpty()) found->eraseNeeded = false;
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  Region32 area;
  if (!ReadUpdate(window, erase, area)) return FALSE;
  if (rect) *rect = area.Bounds();
  return area.IsEmpty() ? FALSE : TRUE;
}

int WINAPI GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  std::shared_ptr<Win32Gdi::Region> target = Win32Gdi::LookupAs<Win32Gdi::Region>(region, OBJ_REGION);
  if (!target) return ERROR;
  Region32 area;
  if (!ReadUpdate(window, erase, area)) return ERROR;
  target->area = area;
  return area.Type();
}

BOOL WINAPI UpdateWindow(HWND window) {
  LRESULT forwarded = 0;
  if (RunOnOwningThread(window, [=]() -> LRESULT { return UpdateWindow(window); }, &forwarded)) {
    return forwarded ? TRUE : FALSE;
  }
  bool needed = false;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    needed = VisibleChainLocked(*found) && NeedsPaintLocked(*found);
  }
  if (needed) CallProcedure(window, WM_PAINT, 0, 0);
  return TRUE;
}
