// Region objects: pixman's region algebra behind GDI's region calls.
#include "platform/win32/gdi/Regions.h"

#include <cstring>

using namespace Win32Gdi;

namespace {

// Calls that take a region handle resolve it here, then work on the Region32 held in the object's
// area. Changes are made in place, so the handle stays the same while its contents change. The
// region calls answer with the resulting type or ERROR; GetRegionData answers with a byte count,
// or 0 on failure.
std::shared_ptr<Region> LookupRegion(HRGN handle) { return LookupAs<Region>(handle, OBJ_REGION); }

}  // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  // The corners may come in any order.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Equal edges give an empty region, not a failure.
  return static_cast<HRGN>(AddObject(std::make_shared<Region>(Region32(left, top, right, bottom))));
}

int WINAPI CombineRgn(HRGN destinationHandle, HRGN source1Handle, HRGN source2Handle, int mode) {
  std::shared_ptr<Region> destination = LookupRegion(destinationHandle);
  std::shared_ptr<Region> source1 = LookupRegion(source1Handle);
  if (!destination || !source1) return ERROR;
  if (mode == RGN_COPY) {
    destination->area = source1->area;
    return destination->area.Type();
  }
  // Looked up only after the RGN_COPY branch, so a copy works without a valid second source.
  std::shared_ptr<Region> source2 = LookupRegion(source2Handle);
  if (!source2) return ERROR;
  pixman_region32_t* result = destination->area.Get();
  // Copies first, so that the destination may also be a source.
  const Region32 a = source1->area;
  const Region32 b = source2->area;
  switch (mode) {
    case RGN_AND:
      pixman_region32_intersect(result, a.Get(), b.Get());
      break;
    case RGN_OR:
      pixman_region32_union(result, a.Get(), b.Get());
      break;
    case RGN_DIFF:
      // Order matters here: the result is the first source minus the second.
      pixman_region32_subtract(result, a.Get(), b.Get());
      break;
    // Nothing has been written yet, so an unknown mode leaves the destination as it was.
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
  }
  return destination->area.Type();
}

int WINAPI OffsetRgn(HRGN handle, int dx, int dy) {
  std::shared_ptr<Region> region = LookupRegion(handle);
  if (!region) return ERROR;
  // Parts pushed past the 32-bit range are cut off, so the type can change, even to NULLREGION.
  region->area.Translate(dx, dy);
  return region->area.Type();
}

int WINAPI GetRgnBox(HRGN handle, LPRECT box) {
  std::shared_ptr<Region> region = LookupRegion(handle);
  if (!region || !box) return ERROR;
  *box = region->area.Bounds();
  return region->area.Type();
}

DWORD WINAPI GetRegionData(HRGN handle, DWORD size, LPRGNDATA data) {
  std::shared_ptr<Region> region = LookupRegion(handle);
  if (!region) return 0;
  int count = 0;
  const pixman_box32_t* boxes = region->area.Rectangles(count);
  // The header takes 32 bytes and each rectangle 16, so two rectangles need 64 and an empty region
  // 32.
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + sizeof(RECT) * count);
  if (!data) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(count);
  data->rdh.nRgnSize = static_cast<DWORD>(sizeof(RECT) * count);
  data->rdh.rcBound = region->area.Bounds();
  // pixman keeps its rectangles in bands, top to bottom and left to right.
  char* out = data->Buffer;
  for (int i = 0; i < count; ++i) {
    const RECT rect = {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    std::memcpy(out + i * sizeof(RECT), &rect, sizeof rect);
  }
  // Success reports the caller's size, even when the buffer is larger than needed.
  return size;
}
