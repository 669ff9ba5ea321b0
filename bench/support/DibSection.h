// The 32-bit DIB sections the drawing benchmarks draw into.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Bench {

// A bottom-up 32-bit DIB section of width x height pixels; its memory goes
// to bits.
inline HBITMAP MakeDib32(int width, int height, uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  *bits = static_cast<uint32_t*>(memory);
  return bitmap;
}

// A translucent premultiplied 32-bit picture of width x height pixels with a
// pattern of its own for each seed.
inline HBITMAP MakeTranslucentPicture(int width, int height, uint32_t seed) {
  uint32_t* bits = nullptr;
  HBITMAP picture = MakeDib32(width, height, &bits);
  for (int i = 0; i < width * height; ++i) {
    const uint32_t alpha = 64 + (i * 7 + seed) % 192, red = (i * 3 + seed) % 256 * alpha / 255;
    bits[i] = alpha << 24 | red << 16 | (alpha / 2) << 8 | (alpha / 3);
  }
  return picture;
}

}  // namespace Bench
