// Scroll bars of windows with WS_HSCROLL or WS_VSCROLL, and ScrollWindow.
//
// A bar keeps its range, page, position and, while the test driver drags
// its thumb, the tracking position. Bars are drawn flat (FramePainting.cpp)
// and take no clicks, so the redraw flag changes nothing that shows.
// ScrollWindow moves the client pixels in the backing store and every child
// window, and invalidates what the move uncovers.
#include "testdriver/ScrollBars.h"

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Win32StandIn {
namespace {

DWORD BarStyle(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// The bar of a window, or null with the error set: a bar that the window
// neither shows nor has been given information for does not exist.
ScrollBarState* ReadableBarLocked(Window& window, int bar) {
  ScrollBarState& state = window.scrollBars[bar];
  if (!state.set && !(window.style & BarStyle(bar))) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return nullptr;
  }
  return &state;
}

// Copies the pixels of area (root coordinates) from where they were before a
// move by (dx, dy); pixels whose source lies outside the bitmap stay.
void MovePixels(Win32Gdi::Bitmap& store, const Region32& area, int dx, int dy) {
  const std::shared_ptr<Win32Gdi::Bitmap> before = store.Copy();
  if (!before) return;
  Region32 target = area;
  Region32 sources(0, 0, store.Width(), store.Height());
  sources.Translate(dx, dy);
  target.Intersect(sources);
  target.Intersect(Region32(0, 0, store.Width(), store.Height()));
  int count = 0;
  const pixman_box32_t* boxes = target.Rectangles(count);
  const size_t pixelBytes = static_cast<size_t>(store.BitsPerPixel() / 8);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    const size_t bytes = static_cast<size_t>(box.x2 - box.x1) * pixelBytes;
    for (int y = box.y1; y < box.y2; ++y) {
      std::memcpy(store.Row(y) + box.x1 * pixelBytes, before->Row(y - dy) + (box.x1 - dx) * pixelBytes, bytes);
    }
  }
}

int ClampScrollPosition(int64_t position, int min, int max, UINT page) {
  const int64_t last = int64_t{max} - std::max<int64_t>(int64_t{page} - 1, 0);
  return static_cast<int>(std::max<int64_t>(min, std::min(position, std::max<int64_t>(last, min))));
}

bool BeginThumbTrack(HWND window, int bar, int position, int& trackPosition) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found || !ValidBar(bar)) return false;
  ScrollBarState* state = ReadableBarLocked(*found, bar);
  if (!state) return false;
  state->tracking = true;
  state->trackPosition = ClampScrollPosition(position, state->min, state->max, state->page);
  trackPosition = state->trackPosition;
  return true;
}

void EndThumbTrack(HWND window, int bar) {
  UserLock lock(User().mutex);
  if (Window* found = FindWindowLocked(window)) found->scrollBars[bar].tracking = false;
}

UINT ScrollMessage(int bar) { return bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL; }

}  // namespace

}  // namespace Win32StandIn

using namespace Win32StandIn;

int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL /*redraw*/) {
  if (!ValidBar(bar) || !info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  ScrollBarState& state = found->scrollBars[bar];
  state.set = true;
  if (info->fMask & SIF_RANGE) {
    state.min = info->nMin;
    state.max = std::max(info->nMin, info->nMax);  // a reversed range is empty
  }
  if (info->fMask & SIF_PAGE) {
    // No page is larger than the whole range.
    state.page = static_cast<UINT>(std::min<int64_t>(info->nPage, int64_t{state.max} - state.min + 1));
  }
  const int64_t wanted = (info->fMask & SIF_POS) ? info->nPos : state.position;
  state.position = ClampScrollPosition(wanted, state.min, state.max, state.page);
  return state.position;
}

BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (!ValidBar(bar) || !info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  const ScrollBarState* state = ReadableBarLocked(*found, bar);
  if (!state) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = state->min;
    info->nMax = state->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state->page;
  if (info->fMask & SIF_POS) info->nPos = state->position;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->tracking ? state->trackPosition : state->position;
  return TRUE;
}

BOOL WINAPI ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip) {
  if (rect || clip) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LRESULT forwarded = 0;
  if (RunOnOwningThread(window, [=]() -> LRESULT { return ScrollWindow(window, dx, dy, nullptr, nullptr); },
                        &forwarded)) {
    return forwarded ? TRUE : FALSE;
  }
  struct Moved {
    HWND child;
    POINT origin;
    WINDOWPOS changed;
  };
  std::vector<Moved> moved;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    if (dx == 0 && dy == 0) return TRUE;
    // What the client area shows, the children's included: it stays where it
    // is while everything in it moves.
    const Region32 shown = VisibleAreaLocked(*found, true);

    // The pixels of the window and of the windows below it move together.
    Window* root = RootLocked(found);
    if (root->backingStore) {
      if (std::shared_ptr<Win32Gdi::Bitmap> store = BackingStoreLocked(*root)) MovePixels(*store, shown, dx, dy);
    }

    // What was waiting to be painted moves with its pixels.
    const RECT clientArea = ClientAreaLocked(*found);
    const Region32 clientRect(0, 0, clientArea.right - clientArea.left, clientArea.bottom - clientArea.top);
    Region32 pending = ClientUpdateLocked(*found);
    pending.Translate(dx, dy);
    pending.Intersect(clientRect);
    found->update.Subtract(clientRect);
    found->update.Union(pending);
    SyncPendingPaintLocked(*found);

    for (Window* each : found->children) {
      each->rect = RECT{ClampToLong(int64_t{each->rect.left} + dx), ClampToLong(int64_t{each->rect.top} + dy),
                        ClampToLong(int64_t{each->rect.right} + dx), ClampToLong(int64_t{each->rect.bottom} + dy)};
      RefileLocked(*each);
      moved.push_back(Moved{each->handle, ClientOriginInParentLocked(*each),
                            WindowPosLocked(*each, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)});
    }

    // Every pixel that stayed in view shows, moved, what it showed before;
    // the band the move uncovers is new to whichever window of the tree
    // shows it now.
    Region32 band = shown;
    Region32 kept = shown;
    kept.Translate(dx, dy);
    band.Subtract(kept);
    InvalidateShownLocked(*found, band);
  }
  for (Moved& each : moved) {
    SendMessageA(each.child, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&each.changed));
    SendMessageA(each.child, WM_MOVE, 0, MAKELPARAM(each.origin.x, each.origin.y));
  }
  return TRUE;
}

namespace Win32TestDriver {

bool SendScrollRequest(HWND window, int bar, int request) {
  if (!ValidBar(bar) || request < SB_LINEUP || request > SB_ENDSCROLL || request == SB_THUMBTRACK ||
      request == SB_THUMBPOSITION || !IsWindow(window)) {
    return false;
  }
  SendMessageA(window, ScrollMessage(bar), MAKEWPARAM(request, 0), 0);
  return true;
}

bool DragScrollThumb(HWND window, int bar, int position) {
  int track = 0;
  if (!BeginThumbTrack(window, bar, position, track)) return false;
  const UINT message = ScrollMessage(bar);
  SendMessageA(window, message, MAKEWPARAM(SB_THUMBTRACK, track), 0);
  SendMessageA(window, message, MAKEWPARAM(SB_THUMBPOSITION, track), 0);
  EndThumbTrack(window, bar);
  SendMessageA(window, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  return true;
}

}  // namespace Win32TestDriver
