// Test driver for scroll bars: the stand-in's bars take no clicks, so tests
// send the requests a bar sends its window, as WM_HSCROLL (SB_HORZ) or
// WM_VSCROLL (SB_VERT) with lParam 0.
#pragma once

#include <windef.h>

namespace Win32TestDriver {

// Sends one request (SB_LINEUP ... SB_BOTTOM, SB_ENDSCROLL). False, sending
// nothing, for another bar or request or a window that does not exist.
bool SendScrollRequest(HWND window, int bar, int request);

// Drags the bar's thumb to position (clamped as SetScrollInfo clamps) and
// lets it go: SB_THUMBTRACK with the position in the high word, while
// GetScrollInfo's nTrackPos reads it, then SB_THUMBPOSITION and SB_ENDSCROLL.
// False, sending nothing, when the window has no such bar.
bool DragScrollThumb(HWND window, int bar, int position);

}  // namespace Win32TestDriver
