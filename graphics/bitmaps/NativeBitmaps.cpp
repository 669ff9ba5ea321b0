/*
 * The size, depth and pixel memory queries all go through ReadBitmap and turn its failure into
 * zero or null, so callers can pass a null handle.
 */
#include "graphics/bitmaps/NativeBitmaps.h"

namespace Pollux {
namespace Graphics {

bool ReadBitmap(HBITMAP bitmap, BITMAP& description) {
  // GetObjectA returns the bytes it stored, so a failure, or an object described by another size,
  // gives false.
  return bitmap != nullptr && GetObjectA(bitmap, sizeof description, &description) == sizeof description;
}

Core::C2DSize GetBitmapSize(HBITMAP bitmap) {
  BITMAP description{};
  if (!ReadBitmap(bitmap, description)) return Core::C2DSize(0, 0);
  return Core::C2DSize(description.bmWidth, description.bmHeight);
}

int GetBitmapBitsPerPixel(HBITMAP bitmap) {
  BITMAP description{};
  return ReadBitmap(bitmap, description) ? description.bmBitsPixel : 0;
}

void* GetBitmapBits(HBITMAP bitmap) {
  BITMAP description{};
  return ReadBitmap(bitmap, description) ? description.bmBits : nullptr;
}

HBITMAP GetSelectedDIB(HDC dc) {
  HBITMAP bitmap = dc ? static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)) : nullptr;
  // A device-dependent bitmap has no pixel memory and is turned down here.
  return GetBitmapBits(bitmap) ? bitmap : nullptr;
}

bool IsRegionEmpty(HRGN region) {
  RECT box{0, 0, 0, 0};
  // GetRgnBox returns 0 on failure, which counts as empty.
  if (region == nullptr || GetRgnBox(region, &box) == 0) return true;
  return box.right == box.left || box.bottom == box.top;
}

void DeleteGdiObject(HGDIOBJ object) {
  if (object) DeleteObject(object);
}

}  // namespace Graphics
}  // namespace Pollux
