// The frame table and the coordinate systems of windows: a window's outer
// rectangle lies in its parent's client area (on the screen for a top-level
// window) and its client area inside its frame.
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>
#include <climits>

namespace Win32StandIn {

FrameParts NonClientParts(DWORD style, DWORD exStyle) {
  FrameParts parts{0, false, 0, 0, 0, 0};
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The whole mask is compared because
  // a plain border would pass a test for nonzero.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    parts.frame = kSizeFrame;
    parts.caption = (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
  } else if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (!(style & WS_CHILD) && (style & DS_MODALFRAME))) {
    parts.frame = kSizeFrame;
  } else if (style & WS_BORDER) {
    parts.frame = kBorder;
  }
  parts.sizing = (style & WS_THICKFRAME) != 0 && parts.frame == kSizeFrame;
  if (exStyle & WS_EX_CLIENTEDGE) parts.edge = kClientEdge;
  if (style & WS_VSCROLL) parts.verticalScrollBar = kScrollBar;
  if (style & WS_HSCROLL) parts.horizontalScrollBar = kScrollBar;
  return parts;
}

FrameInsets NonClientInsets(DWORD style, DWORD exStyle) {
  const FrameParts parts = NonClientParts(style, exStyle);
  const LONG side = parts.frame + parts.edge;
  // A captioned window with a client edge and a vertical scroll bar has side = 8 + 2 = 10, which
  // gives left 10, top 33, right 27 and bottom 10.
  return FrameInsets{side, side + parts.caption, side + parts.verticalScrollBar, side + parts.horizontalScrollBar};
}

// Values out of range stop at the nearest limit instead of wrapping round to the other sign.
LONG ClampToLong(int64_t value) { return static_cast<LONG>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX)); }

RECT ClientAreaLocked(const Window& window) {
  const FrameInsets insets = NonClientInsets(window.style, window.exStyle);
  // Taken in 64 bits, because the difference of two LONGs can exceed a LONG.
  const int64_t width = int64_t{window.rect.right} - window.rect.left;
  const int64_t height = int64_t{window.rect.bottom} - window.rect.top;
  RECT client;
  client.left = insets.left;
  client.top = insets.top;
  // The right edge never falls left of the left one. An outer width of 10 with 8 on each side
  // leaves 10 - 8 = 2, which is raised to 8, an empty area.
  client.right = ClampToLong(std::max<int64_t>(insets.left, width - insets.right));
  client.bottom = ClampToLong(std::max<int64_t>(insets.top, height - insets.bottom));
  return client;
}

// Calls WindowOriginOnScreenLocked, which calls back here for the parent, so the two climb the
// chain together until a window has no parent to be found.
POINT ClientOriginOnScreenLocked(const Window& window) {
  const POINT outer = WindowOriginOnScreenLocked(window);
  const RECT client = ClientAreaLocked(window);
  return POINT{ClampToLong(int64_t{outer.x} + client.left), ClampToLong(int64_t{outer.y} + client.top)};
}

// For a child at (10, 20) whose captioned parent lies at (100, 100) on the screen, the parent's
// client area starts at (108, 131) and the child at (118, 151).
POINT WindowOriginOnScreenLocked(const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  if (Window* parent = FindWindowLocked(window.parent)) {
    const POINT parentClient = ClientOriginOnScreenLocked(*parent);
    origin.x = ClampToLong(int64_t{origin.x} + parentClient.x);
    origin.y = ClampToLong(int64_t{origin.y} + parentClient.y);
  }
  return origin;
}

// Goes up one level only and adds no parent's position, unlike ClientOriginOnScreenLocked.
POINT ClientOriginInParentLocked(const Window& window) {
  const RECT client = ClientAreaLocked(window);
  return POINT{ClampToLong(int64_t{window.rect.left} + client.left),
               ClampToLong(int64_t{window.rect.top} + client.top)};
}

}  // namespace Win32StandIn
