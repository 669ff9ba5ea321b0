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

}  // namespace Bench
