// Reading the first image of a ".cur" file held in memory. Every size and
// offset in the file is checked against its length before it is used.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Win32StandIn {

// One cursor image, top row first. A pixel's colour is 0xAARRGGBB (the XOR
// mask: alpha 255 below 32 bits); its AND bit is 1 where the screen shows
// through (XOR-ed with the colour).
struct CursorImage {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  int bitsPerPixel = 0;
  std::vector<uint32_t> colors;
  std::vector<uint8_t> andMask;  // one byte per pixel, 0 or 1
};

// The largest side a cursor image may have.
constexpr int kLargestCursorSide = 256;

// False for anything but a cursor file (reserved 0, type 2, at least one
// image) whose first image is an uncompressed BMP image (a 40-byte or longer
// header, one plane, 1, 4, 8 or 32 bits, both masks of height / 2 rows) lying
// inside the file, at most 256 pixels a side, with its hot spot inside it.
bool ReadCursorFile(const uint8_t* bytes, size_t size, CursorImage& image);

// LoadImageA's cursor branch: IMAGE_CURSOR with LR_LOADFROMFILE (and
// optionally LR_DEFAULTSIZE), no module, cx and cy 0 or the image's size.
HANDLE LoadCursorImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags);

}  // namespace Win32StandIn
