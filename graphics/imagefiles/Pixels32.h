// The 32-bit pixels the image readers fill and premultiply.
#pragma once

#include "graphics/bitmaps/NativeBitmaps.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Pollux {
namespace Graphics {

// colour x alpha / 255, truncated.
inline uint8_t Premultiply(uint8_t colour, uint8_t alpha) { return static_cast<uint8_t>(colour * alpha / 255); }

// The 32-bit pixel memory of a DIB section (width x height pixels, rows of
// width x 4 bytes) and its size; false (nothing set) for any other bitmap.
inline bool GetPixels32(HBITMAP bitmap, uint8_t*& pixels, size_t& pixelCount) {
  const Core::C2DSize size = GetBitmapSize(bitmap);
  void* bits = GetBitmapBitsPerPixel(bitmap) == 32 ? GetBitmapBits(bitmap) : nullptr;
  if (bits == nullptr || size.width < 1 || size.height < 1) return false;
  pixels = static_cast<uint8_t*>(bits);
  pixelCount = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  return true;
}

}  // namespace Graphics
}  // namespace Pollux
