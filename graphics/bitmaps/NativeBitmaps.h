// Small questions put to native bitmaps, regions and device contexts.
#pragma once

#include "core/geometry/Geometry2D.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

// The bitmap's description (GetObjectA); false for no bitmap.
bool ReadBitmap(HBITMAP bitmap, BITMAP& description);
// (width, height), (0, 0) for no bitmap.
Core::C2DSize GetBitmapSize(HBITMAP bitmap);
// 0 for no bitmap.
int GetBitmapBitsPerPixel(HBITMAP bitmap);
// The pixel memory of a DIB section; null for other bitmaps.
void* GetBitmapBits(HBITMAP bitmap);
// The bitmap selected in the context when it is a DIB section, else null.
HBITMAP GetSelectedDIB(HDC dc);
// True when the region has no box or its box no area.
bool IsRegionEmpty(HRGN region);
// DeleteObject of a handle that may be null.
void DeleteGdiObject(HGDIOBJ object);

}  // namespace Graphics
}  // namespace Pollux
