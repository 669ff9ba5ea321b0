/*
 * Checks that CreateDIB returns zeroed, bottom-up bitmaps with directly accessible bits, and
 * nothing for a size or depth it cannot serve. One byte is written into the raw memory and read
 * back as a colour, which tests row order, channel order and colour table together.
 */
#include "graphics/bitmaps/CreateDIB.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pollux::Core::C2DSize;
using Pollux::Graphics::CreateDIB;

TEST(CreateDIB, MakesZeroedBottomUpSectionsWithTheirColourTables) {
  struct Case {
    int bits;
    uint8_t firstByte;       // written into the bottom row's first byte
    uint32_t firstPixel;     // the bottom-left pixel read back, 0xAARRGGBB
  };
  // At 1 bit, 0x80 is the leftmost pixel and picks the white entry; at 8 bits it is index 128, a
  // grey of 0x80 per channel. At 24 and 32 bits the first byte is blue, and the 32-bit pixel keeps
  // its alpha of 0.
  const Case cases[] = {{1, 0x80, 0xFFFFFFFF}, {8, 0x80, 0xFF808080}, {24, 0x7F, 0xFF00007F}, {32, 0x7F, 0x0000007F}};
  for (const Case& c : cases) {
    HBITMAP bitmap = CreateDIB(C2DSize(9, 3), c.bits);
    ASSERT_NE(bitmap, nullptr) << c.bits;
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 9);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, c.bits);
    auto* bytes = static_cast<uint8_t*>(info.bmBits);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + info.bmWidthBytes * 3),
              std::vector<uint8_t>(static_cast<size_t>(info.bmWidthBytes) * 3, 0))
        << c.bits;
    bytes[0] = c.firstByte;
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(bitmap, pixels));
    // Row 2 of three is the bottom row, the first one in memory.
    EXPECT_EQ(pixels.At(0, 2), c.firstPixel) << c.bits;
    EXPECT_EQ(pixels.At(1, 2), c.bits == 32 ? 0u : 0xFF000000u) << c.bits;  // black, or transparent
    DeleteObject(bitmap);
  }
}

TEST(CreateDIB, NothingForAnEmptySizeOrAnUnknownDepth) {
  // The count shows that a refused call leaves no bitmap behind.
  const int before = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  EXPECT_EQ(CreateDIB(C2DSize(0, 10), 32), nullptr);
  EXPECT_EQ(CreateDIB(C2DSize(10, 0), 32), nullptr);
  EXPECT_EQ(CreateDIB(C2DSize(-1, 10), 32), nullptr);
  EXPECT_EQ(CreateDIB(C2DSize(10, 10), 12), nullptr);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), before);
}

}  // namespace
