// Backing stores and the DCs of windows: GetDC and ReleaseDC, the own DC of
// a CS_OWNDC class, BeginPaint and EndPaint, and erasing.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>
#include <cstring>

namespace Win32StandIn {
namespace {

using Win32Gdi::Bitmap;
using Win32Gdi::DeviceContext;

// A backing store larger than this (in pixels) is not made: the window draws nowhere.
constexpr int64_t kLargestStore = int64_t{1} << 26;

// Where a DC of a window draws: its top-level window's backing store, the
// offset of its origin there and its system clip (device coordinates).
struct Placement {
  // Null when the top-level window has no backing store.
  std::shared_ptr<Bitmap> surface;
  POINT offset{0, 0};
  Region32 clip;
};

// With wholeWindow the origin is the window's outer corner, otherwise that of its client area. A
// limit is given in the same coordinates as the finished clip, relative to that origin.
Placement PlaceLocked(Window& window, bool wholeWindow, const Region32* limit) {
  Placement placement;
  placement.surface = BackingStoreLocked(*RootLocked(&window));
  placement.offset = OriginInRootLocked(window, !wholeWindow);
  placement.clip = DrawableRegionLocked(window, wholeWindow);
  // The region arrives in the coordinates of the backing store and is brought to those of the DC:
  // with an offset of (8, 31), a part starting at x = 8 then starts at 0. The limit may only be
  // applied after this.
  placement.clip.Translate(-int64_t{placement.offset.x}, -int64_t{placement.offset.y});
  if (limit) placement.clip.Intersect(*limit);
  return placement;
}

void Apply(DeviceContext& dc, const Placement& placement) {
  dc.SetSurface(placement.surface, placement.offset);
  dc.SetSystemClip(&placement.clip);
}

// Gives back a DC from AcquireWindowDC: an own DC stays, clipped as GetDC
// gives it again; any other goes.
void GiveBack(HWND window, HDC handle) {
  std::shared_ptr<DeviceContext> dc = Win32Gdi::LookupDC(handle);
  if (!dc) return;
  if (dc->ownDC) {
    // Acquiring the DC again without a limit replaces the clip left by BeginPaint or
    // EraseIfNeeded; the returned handle is the one already held.
    AcquireWindowDC(window, nullptr);
  } else {
    Win32Gdi::DestroyDC(dc);
  }
}

}  // namespace

// Makes the store on first use and remakes it when the window's size has changed, so callers go
// through here rather than keep a store of their own. An empty or too large window loses its store
// and gets null.
std::shared_ptr<Bitmap> BackingStoreLocked(Window& root) {
  const int64_t width = int64_t{root.rect.right} - root.rect.left;
  const int64_t height = int64_t{root.rect.bottom} - root.rect.top;
  if (width <= 0 || height <= 0 || width * height > kLargestStore) {
    root.backingStore.reset();
    return nullptr;
  }
  std::shared_ptr<Bitmap>& store = root.backingStore;
  // An unchanged size gives back the same bitmap, so what was drawn stays and DCs placed on it go
  // on drawing to the current store.
  if (store && store->Width() == width && store->Height() == height) return store;
  Bitmap::Format format;
  format.bitsPerPixel = 32;
  std::shared_ptr<Bitmap> fresh = Bitmap::Create(static_cast<int>(width), static_cast<int>(height), format);
  if (fresh && store) {
    // What both sizes cover is kept.
    const int rows = std::min(store->Height(), fresh->Height());
    // A pixel takes 4 bytes at 32 bits. Shrinking from 300 to 200 pixels wide copies 800 bytes of
    // each row, and growing back copies no more than that.
    const size_t bytes = static_cast<size_t>(std::min(store->Width(), fresh->Width())) * 4;
    for (int y = 0; y < rows; ++y) std::memcpy(fresh->Row(y), store->Row(y), bytes);
  }
  store = fresh;
  return store;
}

// The placement is worked out under the lock, but the DC is made and set up after the lock is
// released. An own DC is found by the handle stored in the window and only placed anew; other
// classes get a fresh DC for each call.
HDC AcquireWindowDC(HWND window, const Region32* limit) {
  Placement placement;
  HDC own = nullptr;
  bool ownClass = false;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return nullptr;
    ownClass = (found->windowClass->data.style & CS_OWNDC) != 0;
    own = found->ownDC;
    placement = PlaceLocked(*found, false, limit);
  }
  std::shared_ptr<DeviceContext> dc = own ? Win32Gdi::LookupDC(own) : nullptr;
  if (!dc) {
    dc = DeviceContext::CreateForWindow(window);
    // ReleaseDC takes only DCs that carry this mark, so one from CreateFrameDC is turned down
    // there.
    dc->fromGetDC = true;
    dc->ownDC = ownClass;
    const HDC handle = static_cast<HDC>(Win32Gdi::AddObject(dc));
    if (ownClass) {
      UserLock lock(User().mutex);
      // The lock was not held while the DC was made, so the window may be gone by now. The DC then
      // has no owner to keep it and is destroyed, after the lock is released.
      Window* found = FindWindowLocked(window);
      if (!found) {
        lock.unlock();
        Win32Gdi::DestroyDC(dc);
        return nullptr;
      }
      found->ownDC = handle;
    }
  }
  Apply(*dc, placement);
  return static_cast<HDC>(dc->handle);
}

// The DC is measured from the window's outer corner and covers the frame only. It lacks the
// fromGetDC mark and is given back through ReleaseFrameDC.
HDC CreateFrameDC(HWND window) {
  Placement placement;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return nullptr;
    placement = PlaceLocked(*found, true, nullptr);
    // Less the client area, which belongs to WM_PAINT.
    const RECT client = ClientAreaLocked(*found);
    // ClientAreaLocked answers relative to the outer corner, which is this DC's origin too, so the
    // rectangle can be taken off without shifting it.
    placement.clip.Subtract(Region32(client.left, client.top, client.right, client.bottom));
  }
  std::shared_ptr<DeviceContext> dc = DeviceContext::CreateForWindow(window);
  Apply(*dc, placement);
  return static_cast<HDC>(Win32Gdi::AddObject(dc));
}

void ReleaseFrameDC(HDC handle) {
  if (std::shared_ptr<DeviceContext> dc = Win32Gdi::LookupDC(handle)) Win32Gdi::DestroyDC(dc);
}

// TRUE means that nothing is left to erase: either no erase was due or the procedure answered
// WM_ERASEBKGND with a nonzero value.
BOOL EraseIfNeeded(HWND window) {
  Region32 area;
  {
    UserLock lock(User().mutex);
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return FALSE;
    if (!found->eraseNeeded) return TRUE;
    // Cleared before the procedure runs, so that an erase asked for during WM_ERASEBKGND is kept
    // for the next time.
    found->eraseNeeded = false;
    area = ClientUpdateLocked(*found);
  }
  HDC dc = AcquireWindowDC(window, &area);
  if (!dc) return FALSE;
  // The procedure is called without the lock, with a DC clipped to the area taken above.
  const bool erased = CallProcedure(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  GiveBack(window, dc);
  return erased ? TRUE : FALSE;
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

HDC WINAPI GetDC(HWND window) {
  if (window) return AcquireWindowDC(window, nullptr);
  std::shared_ptr<Win32Gdi::DeviceContext> dc = Win32Gdi::DeviceContext::CreateScreen();
  dc->fromGetDC = true;
  return static_cast<HDC>(Win32Gdi::AddObject(dc));
}

int WINAPI ReleaseDC(HWND window, HDC handle) {
  std::shared_ptr<Win32Gdi::DeviceContext> dc = Win32Gdi::LookupDC(handle);
  if (!dc || !dc->fromGetDC || dc->window != window) return 0;
  // An own DC outlives its release and keeps its handle; the call still counts as a success.
  if (!dc->ownDC) Win32Gdi::DestroyDC(dc);
  return 1;
}

// Works in two passes under the lock, since messages are sent in between: the first finds out
// whether the frame needs painting, the second takes over the update region for the client area.
// EndPaint gives back the DC.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool framePart = false;
  {
    UserLock lock(User().mutex);
    Window* found = FindOwnWindowLocked(window);
    if (!found) return nullptr;
    Region32 frame = found->update;
    const RECT client = ClientAreaLocked(*found);
    // The update region is in client coordinates, so whatever lies outside (0, 0, width, height)
    // belongs to the frame, including parts at negative coordinates.
    frame.Subtract(Region32(0, 0, client.right - client.left, client.bottom - client.top));
    framePart = !frame.IsEmpty();
  }
  // A WPARAM of 1 stands for the whole frame instead of a region handle.
  if (framePart) CallProcedure(window, WM_NCPAINT, 1, 0);
  Region32 area;
  bool erase = false;
  {
    UserLock lock(User().mutex);
    // The WM_NCPAINT handler may have destroyed the window, so the earlier pointer is not used
    // again.
    Window* found = FindWindowOrFailLocked(window);
    if (!found) return nullptr;
    area = ClientUpdateLocked(*found);
    erase = found->eraseNeeded;
    // The area is copied first and the region emptied before WM_ERASEBKGND is sent. What the
    // handler invalidates therefore survives for a later paint.
    found->update.Clear();
    SyncPendingPaintLocked(*found);
    found->eraseNeeded = false;
  }
  HDC dc = AcquireWindowDC(window, &area);
  bool erased = false;
  if (dc && erase) erased = CallProcedure(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  std::memset(paint, 0, sizeof(*paint));
  paint->hdc = dc;
  // TRUE leaves the erasing to the caller: it was due, but the procedure returned 0 or there was
  // no DC to send.
  paint->fErase = erase && !erased ? TRUE : FALSE;
  paint->rcPaint = area.IsEmpty() ? RECT{0, 0, 0, 0} : area.Bounds();
  return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (paint->hdc) GiveBack(window, paint->hdc);
  return TRUE;
}
