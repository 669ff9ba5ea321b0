// Non-client areas: one fixed table of frame metrics of our own, which
// window rectangles, AdjustWindowRectEx and GetSystemMetrics all follow.
#pragma once

#include "platform/win32/user/UserState.h"

#include <cstdint>

namespace Win32StandIn {

// The screen, and the frame metrics (GetSystemMetrics answers these).
constexpr LONG kScreenWidth = 1920;
constexpr LONG kScreenHeight = 1080;
constexpr LONG kSizeFrame = 8;        // caption frames, thick and dialog frames
constexpr LONG kCaption = 23;         // WS_CAPTION
constexpr LONG kSmallCaption = 17;    // WS_CAPTION with WS_EX_TOOLWINDOW
constexpr LONG kBorder = 1;           // WS_BORDER alone
constexpr LONG kClientEdge = 2;       // WS_EX_CLIENTEDGE, inside the frame
constexpr LONG kScrollBar = 17;       // WS_VSCROLL width, WS_HSCROLL height
constexpr LONG kIconSize = 32;

// Where CW_USEDEFAULT puts a top-level window, and its outer size.
constexpr int kDefaultX = 100;
constexpr int kDefaultY = 100;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// How far the client area lies inside the outer rectangle on each side.
struct FrameInsets {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// The parts of a non-client area, from the outside in: the frame (a sizing
// or dialog frame, or a border), the caption below the frame's top, the
// client edge inside both, and the scroll bars taken from the client area.
struct FrameParts {
  LONG frame;
  bool sizing;  // the frame is a sizing frame (WS_THICKFRAME)
  LONG caption;
  LONG edge;
  LONG verticalScrollBar;
  LONG horizontalScrollBar;
};

// The frame table. DS_MODALFRAME counts only without WS_CHILD: in a child's
// style the low bits belong to its class (ES_AUTOHSCROLL, BS_BITMAP).
FrameParts NonClientParts(DWORD style, DWORD exStyle);
FrameInsets NonClientInsets(DWORD style, DWORD exStyle);

// A 64-bit coordinate brought back into the LONG range.
LONG ClampToLong(int64_t value);

// Under the lock. The client area relative to the window's outer top-left;
// empty (right = left, bottom = top) when the frame leaves no room.
RECT ClientAreaLocked(const Window& window);
// The outer top-left and the client area's top-left on the screen.
POINT WindowOriginOnScreenLocked(const Window& window);
POINT ClientOriginOnScreenLocked(const Window& window);
// The client area's top-left in the parent's client coordinates (on the
// screen for a top-level window): what WM_MOVE reports.
POINT ClientOriginInParentLocked(const Window& window);

}  // namespace Win32StandIn
