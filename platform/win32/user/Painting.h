// Painting: the regions windows show and draw in, update regions, what
// changes of the window tree uncover, backing stores and window DCs.
//
// Every top-level window paints into a backing store of its own (its outer
// size, frame included), as on a composited desktop: top-level windows never
// cover one another. Root coordinates are pixels of a top-level window's
// backing store, (0, 0) being its outer top-left. Update regions are kept in
// each window's client coordinates; the part outside the client rectangle is
// the frame's.
#pragma once

#include "platform/win32/user/UserState.h"

#include <unordered_set>
#include <vector>

namespace Win32StandIn {

using Win32Gdi::Region32;

// Under the lock.

// The window's origin in its root's backing store: its client area's
// top-left, or its outer top-left.
POINT OriginInRootLocked(const Window& window, bool client);
// The window's outer rectangle in its own client coordinates.
RECT OuterInClientLocked(const Window& window);
// What the window shows in root coordinates, whatever the clipping styles,
// its children included: its client area (or its whole outer rectangle)
// within its ancestors' client areas, less the visible siblings above it and
// above each of its ancestors. Empty when it is not visible.
Region32 VisibleAreaLocked(const Window& window, bool client);
// Where a DC of the window draws, in root coordinates: its client area (or
// its whole outer rectangle) within its ancestors' client areas; less the
// visible siblings above it, and above each ancestor, where that one has
// WS_CLIPSIBLINGS; less its visible children when it has WS_CLIPCHILDREN.
// Empty when it is not visible.
Region32 DrawableRegionLocked(const Window& window, bool wholeWindow);

// Adds an area (client coordinates) to the update region of a visible
// window, cut to its outer rectangle, and, when the window has no
// WS_CLIPCHILDREN, to the parts of its visible children that it covers (down
// the tree by the same rule). Wakes the threads concerned.
// Which windows below it an invalidation reaches: by WS_CLIPCHILDREN as
// above, every visible one that meets it, or none.
enum class ReachedChildren { kByClipStyle, kAll, kNone };
void InvalidateLocked(Window& window, Region32 area, bool erase,
                      ReachedChildren children = ReachedChildren::kByClipStyle);
// Forgets the update regions of the window and the windows below it.
void ValidateTreeLocked(Window& window);
// The client part of the update region, in client coordinates.
Region32 ClientUpdateLocked(const Window& window);
// The first window of the queue (filtered as GetMessageA filters: null all,
// one window, (HWND)-1 none) that is visible and has something to paint;
// parents before their children, siblings from the bottom up.
HWND FindWindowToPaintLocked(const MessageQueue& queue, HWND filter);
// The first window of the tree below root (root included), in the same
// order, that has something to paint and is not in skip.
HWND FindWindowToPaintInTreeLocked(const Window& root, const std::unordered_set<HWND>& skip);

// Invalidates, with erase, an area (root coordinates) that nothing above the
// window or above its ancestors covers, in the windows of its tree that show
// it: each visible child, topmost first, takes the part its outer rectangle
// covers there (and hands it down its own tree the same way), the window
// keeps the rest. Each window gets only what it shows, so no paint draws over
// a window above it; the work is one step for each child looked at.
void InvalidateShownLocked(Window& window, Region32 area);

// What a change of one window uncovers: made just before the window is
// moved, sized, restacked, shown, hidden, given another parent or destroyed,
// and used once afterwards, under the lock each time. It remembers the
// window's outer rectangle and the sibling above it; afterwards, instead of
// comparing what every window showed before and shows now, it invalidates
// with erase:
// - in what lies beneath the window (its parent and the siblings that were
//   below it, down their trees), what the outer rectangle covered before and
//   does not cover now, all of it when the window left its place in the
//   z-order, its parent or the tree (each window only what it shows of it);
// - in the window's own tree, all it shows when it was not shown before,
//   moved in its backing store or changed its top-level window; else what
//   the siblings it passed covered of it when it was raised and, when it
//   changed its size, all the window itself shows and what its client area
//   gained.
// Top-level windows never cover one another. A window whose ancestor is
// being destroyed uncovers nothing: the ancestor's destruction invalidates
// once what the whole tree uncovered. The siblings and children met are
// found through their lists' grids (SiblingList.h), so a change costs work in
// proportion to the windows it meets, however many siblings are stacked in
// one place or lie elsewhere.
class Uncovering {
 public:
  explicit Uncovering(const Window& window);
  void InvalidateUncoveredLocked() const;

 private:
  HWND m_window;
  HWND m_parent;  // null for a top-level window
  HWND m_root;
  HWND m_above;    // the sibling just above it, null when it was topmost
  bool m_shown;    // visible, its ancestors too
  bool m_skip;     // an ancestor is being destroyed
  POINT m_origin;  // outer top-left in the root
  RECT m_client;   // the client area in the outer rectangle
  LONG m_width;
  LONG m_height;
};

// The backing store of a top-level window, made or brought to the window's
// outer size (keeping what the old one held where both overlap); null when
// the size is empty or too large.
std::shared_ptr<Win32Gdi::Bitmap> BackingStoreLocked(Window& root);

// Without the lock.

// GetDC of a window: the own DC of a CS_OWNDC window with its surface and
// clip brought up to date, else a new DC. With limit (client coordinates),
// the clip is cut to it as well. Null when the window does not exist.
HDC AcquireWindowDC(HWND window, const Region32* limit);
// A new DC over the whole window (origin at its outer top-left), drawing only
// outside the client area: what WM_NCPAINT draws the frame through. Given
// back with ReleaseFrameDC.
HDC CreateFrameDC(HWND window);
void ReleaseFrameDC(HDC dc);
// Deletes the own DC of a window that has gone.
inline void DropOwnDC(HDC dc) { ReleaseFrameDC(dc); }

// Draws a window's frame, caption, client edge and scroll bars in flat system
// colours into a DC whose origin stands for the window's outer top-left.
void DrawFrame(HDC dc, DWORD style, DWORD exStyle, LONG width, LONG height);
// WM_NCHITTEST for a point relative to the window's outer top-left.
LRESULT HitTestFrame(DWORD style, DWORD exStyle, LONG width, LONG height, LONG x, LONG y);

// Sends WM_ERASEBKGND through a DC clipped to the update region when an
// invalidation asked for erasing; TRUE when the window erased (or nothing
// needed erasing). The erase request is forgotten either way.
BOOL EraseIfNeeded(HWND window);

}  // namespace Win32StandIn
