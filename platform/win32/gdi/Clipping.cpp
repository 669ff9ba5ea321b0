// The application's clip region of a DC, kept in device coordinates apart
// from the system's part, and the clip box that drawing respects.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Regions.h"

using namespace Win32Gdi;

namespace {

// The type of the area drawing now reaches.
int DrawableType(DeviceContext& dc) { return dc.DrawableArea().Type(); }

void SetApplicationClip(DeviceContext& dc, const Region32* clip) {
  dc.state.hasClip = clip != nullptr;
  dc.state.clip = clip ? *clip : Region32();
  dc.ClipChanged();
}

}  // namespace

int WINAPI IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return ERROR;
  // A rectangle given right to left or bottom to top covers nothing.
  const POINT origin = dc->state.origin;
  Region32 box(Clamp32(int64_t{left} + origin.x), Clamp32(int64_t{top} + origin.y), Clamp32(int64_t{right} + origin.x),
               Clamp32(int64_t{bottom} + origin.y));
  if (dc->state.hasClip) box.Intersect(dc->state.clip);
  SetApplicationClip(*dc, &box);
  return DrawableType(*dc);
}

int WINAPI SelectClipRgn(HDC handle, HRGN regionHandle) { return ExtSelectClipRgn(handle, regionHandle, RGN_COPY); }

int WINAPI ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return ERROR;
  if (mode != RGN_COPY && mode != RGN_AND) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  if (!regionHandle) {
    // Only a copy may name no region: it removes the application's clip.
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    SetApplicationClip(*dc, nullptr);
    return DrawableType(*dc);
  }
  std::shared_ptr<Region> region = LookupAs<Region>(regionHandle, OBJ_REGION);
  if (!region) return ERROR;
  Region32 clip = region->area;
  // Without a clip of its own the DC's whole surface is the current clip.
  if (mode == RGN_AND && dc->state.hasClip) clip.Intersect(dc->state.clip);
  SetApplicationClip(*dc, &clip);
  return DrawableType(*dc);
}

int WINAPI GetClipRgn(HDC handle, HRGN regionHandle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  std::shared_ptr<Region> region = LookupAs<Region>(regionHandle, OBJ_REGION);
  if (!dc || !region) return -1;
  if (!dc->state.hasClip) return 0;
  region->area = dc->state.clip;
  return 1;
}

int WINAPI GetClipBox(HDC handle, LPRECT box) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc || !box) return ERROR;
  const Region32& area = dc->DrawableArea();
  if (area.IsEmpty()) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // Surface pixels back to logical coordinates.
  const RECT bounds = area.Bounds();
  const int64_t dx = int64_t{dc->SurfaceOffset().x} + dc->state.origin.x;
  const int64_t dy = int64_t{dc->SurfaceOffset().y} + dc->state.origin.y;
  *box = RECT{Clamp32(bounds.left - dx), Clamp32(bounds.top - dy), Clamp32(bounds.right - dx),
              Clamp32(bounds.bottom - dy)};
  return area.Type();
}
