// A bottom-up DIB section for the graphics tests, with its memory.
#pragma once

#include <windows.h>

namespace GraphicsTest {

// width x height pixels of bitsPerPixel bits (no colour table); the memory
// goes to bits when given.
inline HBITMAP MakeDib(int width, int height, int bitsPerPixel, void** bits = nullptr) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bitsPerPixel), BI_RGB, 0, 0, 0, 0, 0};
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  if (bits) *bits = memory;
  return bitmap;
}

}  // namespace GraphicsTest
