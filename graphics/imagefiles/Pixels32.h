// The 32-bit pixels the image readers fill and premultiply.
#pragma once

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
  BITMAP description{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof description, &description) != sizeof description ||
      description.bmBitsPixel != 32 || description.bmBits == nullptr || description.bmWidth < 1 ||
      description.bmHeight < 1) {
    return false;
  }
  pixels = static_cast<uint8_t*>(description.bmBits);
  pixelCount = static_cast<size_t>(description.bmWidth) * static_cast<size_t>(description.bmHeight);
  return true;
}

}  // namespace Graphics
}  // namespace Pollux
