/*
 * Describes an uncompressed picture in a header and colour table on the stack, then has the system
 * allocate the section and its pixel memory.
 */
#include "graphics/bitmaps/CreateDIB.h"

namespace Pollux {
namespace Graphics {

namespace {

// A header followed by room for the largest colour table.
struct DIBInfo {
  // The header must stay first with the table right behind it, because the struct is passed as a
  // BITMAPINFO.
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

}  // namespace

HBITMAP CreateDIB(const Core::C2DSize& size, int bitsPerPixel) {
  if (size.width < 1 || size.height < 1) return nullptr;
  DIBInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = size.width;
  info.header.biHeight = size.height;  // positive: rows bottom-up
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.header.biCompression = BI_RGB;
  if (bitsPerPixel == 1) {
    // Entry 0 is already black from the zeroed struct.
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
  } else if (bitsPerPixel == 8) {
    for (int i = 0; i < 256; ++i) {
      const BYTE level = static_cast<BYTE>(i);
      info.colors[i] = RGBQUAD{level, level, level, 0};
    }
  }
  // Required by the call but not kept: GetBitmapBits finds the address again from the handle.
  void* bits = nullptr;
  return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace Graphics
}  // namespace Pollux
