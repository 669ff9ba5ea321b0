// Test driver for GDI: live object counts, pixels read back, PNG snapshots.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Win32TestDriver {

enum class GdiObjectKind { DeviceContext, Bitmap, Pen, Brush, Region, Font };

// Objects of that kind alive now (created and not yet deleted or released);
// stock objects are not counted. A drawing pass that leaks nothing leaves
// every count where it was.
int CountGdiObjects(GdiObjectKind kind);
// All kinds together.
int CountGdiObjects();
// Objects of that kind made since the start, deleted ones included (stock
// objects left out), so that a test can count what a drawing pass makes.
uint64_t CountGdiObjectsMade(GdiObjectKind kind);

// The pixel memory of the bitmaps alive now, in bytes, and the most that was
// alive at once since ResetPeakBitmapBytes (or the start), so that a test can
// bound what a drawing pass allocates, temporary bitmaps included.
uint64_t BitmapBytes();
uint64_t PeakBitmapBytes();
void ResetPeakBitmapBytes();
// Every bitmap made since the start, deleted ones included, so that a test
// can count the pictures a drawing pass makes.
uint64_t BitmapsMade();

// A bitmap's pixels, top row first, each as 0xAARRGGBB: 32-bit DIB sections
// as stored (premultiplied, alpha as drawn), every other bitmap's colours
// with alpha 0xFF.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False for a handle that is not a bitmap.
bool ReadBitmapPixels(HBITMAP bitmap, BitmapPixels& pixels);
// Writes the bitmap as an 8-bit RGBA PNG at a Linux path: 32-bit DIB
// sections un-premultiplied (a pixel of alpha 0 keeps its colour bytes),
// other bitmaps opaque.
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path);
// The same for pixels in that form. False for an empty picture and for a
// file that could not be opened or written, with why in *reason when given
// ("the file could not be opened: Permission denied").
bool WritePixelsPng(const BitmapPixels& pixels, const std::string& path, std::string* reason = nullptr);
// Reads any PNG into the form ReadBitmapPixels gives (colours premultiplied
// by alpha, alpha 0 keeping its colour bytes), so that a snapshot compares
// with the bitmap it was made from.
bool ReadPngPixels(const std::string& path, BitmapPixels& pixels);

}  // namespace Win32TestDriver
