// New device-independent bitmaps for pictures drawn and read in memory.
#pragma once

#include "core/geometry/Geometry2D.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

// A zeroed, bottom-up DIB section of the size and depth (1, 4, 8, 16, 24 or
// 32 bits); 1-bit ones get the colour table black, white, 8-bit ones 256 grey
// levels. Null when the width or the height is below 1 or the system cannot
// make it. The caller owns the bitmap.
HBITMAP CreateDIB(const Core::C2DSize& size, int bitsPerPixel);

}  // namespace Graphics
}  // namespace Pollux
