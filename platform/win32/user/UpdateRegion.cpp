// What windows show and where they draw, update regions with the calls that
// read and change them, and what changes of the window tree uncover.
#include "platform/win32/gdi/Regions.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>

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

void IntersectAncestorsLocked(Region32& region, const Window& window) {
  for (const Window* ancestor = ParentLocked(window); ancestor; ancestor = ParentLocked(*ancestor)) {
    region.Intersect(ClientBoxLocked(*ancestor));
  }
}

// Less the visible siblings above window (top-level windows never cover one another).
void SubtractSiblingsAboveLocked(Region32& region, const Window& window) {
  if (!window.parent) return;
  for (HWND sibling : SiblingsLocked(window)) {
    if (sibling == window.handle) break;
    const Window* above = FindWindowLocked(sibling);
    if (above && (above->style & WS_VISIBLE)) region.Subtract(OuterBoxLocked(*above));
  }
}

void SubtractChildrenLocked(Region32& region, const Window& window) {
  for (HWND child : window.children) {
    const Window* below = FindWindowLocked(child);
    if (below && (below->style & WS_VISIBLE)) region.Subtract(OuterBoxLocked(*below));
  }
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
// subtrees skipped. The first window that needs painting and is wanted.
template <class Wanted>
HWND VisitForPaintLocked(const Window& window, const Wanted& wanted) {
  if (!(window.style & WS_VISIBLE)) return nullptr;
  if (wanted(window) && NeedsPaintLocked(window)) return window.handle;
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    if (const Window* child = FindWindowLocked(*it)) {
      if (HWND found = VisitForPaintLocked(*child, wanted)) return found;
    }
  }
  return nullptr;
}

template <class Visit>
void ForEachInTreeLocked(Window& window, const Visit& visit) {
  visit(window);
  for (HWND child : window.children) {
    if (Window* below = FindWindowLocked(child)) ForEachInTreeLocked(*below, visit);
  }
}

// The region of a region object, or false with the error set.
bool ReadRegion(HRGN handle, Region32& area) {
  std::shared_ptr<Win32Gdi::Region> region = Win32Gdi::LookupAs<Win32Gdi::Region>(handle, OBJ_REGION);
  if (!region) return false;
  area = region->area;
  return true;
}

BOOL Invalidate(HWND window, const Region32* area, BOOL erase) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  Region32 client = ClientRectLocked(*found);
  if (area) client.Intersect(*area);
  InvalidateLocked(*found, client, erase != FALSE);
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

Region32 ShownRegionLocked(const Window& window) {
  if (!VisibleChainLocked(window)) return Region32();
  Region32 shown = OuterBoxLocked(window);
  IntersectAncestorsLocked(shown, window);
  for (const Window* step = &window; step; step = ParentLocked(*step)) SubtractSiblingsAboveLocked(shown, *step);
  SubtractChildrenLocked(shown, window);
  return shown;
}

Region32 DrawableRegionLocked(const Window& window, bool wholeWindow) {
  if (!VisibleChainLocked(window)) return Region32();
  Region32 drawable = wholeWindow ? OuterBoxLocked(window) : ClientBoxLocked(window);
  IntersectAncestorsLocked(drawable, window);
  for (const Window* step = &window; step; step = ParentLocked(*step)) {
    if (step->style & WS_CLIPSIBLINGS) SubtractSiblingsAboveLocked(drawable, *step);
  }
  if (window.style & WS_CLIPCHILDREN) SubtractChildrenLocked(drawable, window);
  return drawable;
}

void InvalidateLocked(Window& window, Region32 area, bool erase) {
  if (!VisibleChainLocked(window)) return;
  const RECT outer = OuterInClientLocked(window);
  area.Intersect(Region32(outer.left, outer.top, outer.right, outer.bottom));
  if (area.IsEmpty()) return;
  window.update.Union(area);
  if (erase) window.eraseNeeded = true;
  window.queue->wake.notify_all();
  if (window.style & WS_CLIPCHILDREN) return;
  // The parent's client area is all a child can cover.
  area.Intersect(ClientRectLocked(window));
  for (HWND handle : window.children) {
    Window* child = FindWindowLocked(handle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    const POINT origin = ClientOriginInParentLocked(*child);
    Region32 covered = area;
    covered.Translate(-int64_t{origin.x}, -int64_t{origin.y});
    InvalidateLocked(*child, covered, erase);
  }
}

void ValidateTreeLocked(Window& window) {
  ForEachInTreeLocked(window, [](Window& each) {
    each.update.Clear();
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
  for (HWND root : User().topLevel) {
    if (const Window* window = FindWindowLocked(root)) {
      if (HWND found = VisitForPaintLocked(*window, ofQueue)) return found;
    }
  }
  return nullptr;
}

HWND FindWindowToPaintInTreeLocked(const Window& root, const std::vector<HWND>& skip) {
  if (!VisibleChainLocked(root)) return nullptr;
  return VisitForPaintLocked(root, [&skip](const Window& window) {
    return std::find(skip.begin(), skip.end(), window.handle) == skip.end();
  });
}

ExposureSnapshot::ExposureSnapshot(std::initializer_list<HWND> windows) {
  std::unordered_map<HWND, Region32> changedArea;  // by root
  std::vector<HWND> changed;
  for (HWND handle : windows) {
    Window* window = FindWindowLocked(handle);
    if (!window) continue;
    changed.push_back(handle);
    Window* root = RootLocked(window);
    changedArea[root->handle].Union(OuterBoxLocked(*window));
    if (std::find(m_roots.begin(), m_roots.end(), root->handle) == m_roots.end()) m_roots.push_back(root->handle);
  }
  const auto inChangedTree = [&changed](const Window& window) {
    for (const Window* step = &window; step; step = ParentLocked(*step)) {
      if (std::find(changed.begin(), changed.end(), step->handle) != changed.end()) return true;
    }
    return false;
  };
  for (HWND rootHandle : m_roots) {
    Window* root = FindWindowLocked(rootHandle);
    const Region32& area = changedArea[rootHandle];
    ForEachInTreeLocked(*root, [&](Window& each) {
      const POINT origin = OriginInRootLocked(each, false);
      Region32 meets = Box(origin, OuterWidth(each), OuterHeight(each));
      meets.Intersect(area);
      const bool record = !meets.IsEmpty() || inChangedTree(each);
      m_entries.emplace(each.handle, Entry{rootHandle, origin, OuterWidth(each), OuterHeight(each), record,
                                           record ? ShownRegionLocked(each) : Region32()});
    });
  }
}

void ExposureSnapshot::InvalidateUncoveredLocked(HWND window) const {
  std::vector<HWND> roots = m_roots;
  if (Window* now = FindWindowLocked(window)) {
    const HWND root = RootLocked(now)->handle;
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  for (HWND rootHandle : roots) {
    Window* root = FindWindowLocked(rootHandle);
    if (!root || root->parent) continue;
    ForEachInTreeLocked(*root, [this, rootHandle](Window& each) {
      const POINT origin = OriginInRootLocked(each, false);
      auto before = m_entries.find(each.handle);
      const bool stayed = before != m_entries.end() && before->second.root == rootHandle &&
                          before->second.origin.x == origin.x && before->second.origin.y == origin.y &&
                          before->second.width == OuterWidth(each) && before->second.height == OuterHeight(each);
      // Where it stayed away from the change, nothing it shows was uncovered.
      if (stayed && !before->second.recorded) return;
      Region32 fresh = ShownRegionLocked(each);
      if (stayed) fresh.Subtract(before->second.shown);
      if (fresh.IsEmpty()) return;
      const POINT client = OriginInRootLocked(each, true);
      fresh.Translate(-int64_t{client.x}, -int64_t{client.y});
      InvalidateLocked(each, fresh, true);
    });
  }
}

}  // namespace Win32StandIn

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

BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  if (rect) {
    found->update.Subtract(Region32(rect->left, rect->top, rect->right, rect->bottom));
  } else {
    found->update.Clear();
  }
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
