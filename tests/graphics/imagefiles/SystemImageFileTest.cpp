/*
 * Feeds LoadSystemImageFile with BMP files built in memory and written to a scratch folder, and
 * ConvertTo32Bit with bitmaps loaded by LoadImageA or made as DIB sections. Depth, pixels and
 * alpha flag of the results are compared with fixed values. The conversion may replace the handle
 * it is given, so the tests go on with the returned handle and delete that one. Failures must give
 * null and leave the number of GDI bitmaps unchanged.
 */
#include "graphics/imagefiles/ImageFiles.h"

#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "tests/graphics/imagefiles/support/PngFiles.h"
#include "tests/support/BmpFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using namespace std::string_literals;
using Tests::BmpPicture;
using Tests::PixelBytes;

namespace {

int LiveBitmaps() { return Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap); }

// GetObject returns the number of bytes it filled in, so a handle that is no live bitmap gives 0
// here.
int BitsPerPixel(HBITMAP bitmap) {
  BITMAP info{};
  return GetObjectA(bitmap, sizeof info, &info) == sizeof info ? info.bmBitsPixel : 0;
}

std::vector<uint32_t> Pixels(HBITMAP bitmap) {
  Win32TestDriver::BitmapPixels pixels;
  Win32TestDriver::ReadBitmapPixels(bitmap, pixels);
  return pixels.pixels;
}

BmpPicture Picture(int width, int bits, std::vector<std::string> rows) {
  BmpPicture picture;
  picture.width = width;
  // Has to be read before rows is moved from below.
  picture.height = static_cast<int>(rows.size());
  picture.bits = bits;
  picture.rows = std::move(rows);
  return picture;
}

class SystemImageFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, bytes));
    return scratch.WindowsPath() + "\\" + name;
  }
  HBITMAP Load(const BmpPicture& picture, bool* hasAlpha) {
    return Pollux::Graphics::LoadSystemImageFile(Write("picture.bmp", Tests::MakeBmp(picture)).c_str(), hasAlpha);
  }

  Win32TestDriver::ScratchFolder scratch;
};

TEST_F(SystemImageFile, BitmapFilesArriveAs32BitPicturesOrAtTheirOwnDepth) {
  struct Case {
    const char* what;
    BmpPicture picture;
    int bits;
    std::vector<uint32_t> expected;  // as stored, 0xAARRGGBB
    bool hasAlpha;
  };
  BmpPicture eight = Picture(2, 8, {"\x01\x00"s});
  eight.colors = {0x000000, 0x336699};
  // In a 32-bit file alpha counts only if some pixel has one other than 0: the third case has none
  // and becomes opaque, the fourth has and is premultiplied, 0x80C86432 to 0x80643219, since 200 *
  // 128 / 255 is 100.
  const Case cases[] = {
      {"24 bits: opaque 32 bits", Picture(2, 24, {PixelBytes({0xC86432, 0x010203}, 3)}), 32, {0xFFC86432, 0xFF010203},
       false},
      {"8 bits: unchanged", eight, 8, {0xFF336699, 0xFF000000}, false},
      {"32 bits, all alpha 0: opaque", Picture(2, 32, {PixelBytes({0x00C86432, 0x00010203}, 4)}), 32,
       {0xFFC86432, 0xFF010203}, false},
      {"32 bits with alpha: premultiplied", Picture(3, 32, {PixelBytes({0x80C86432, 0x00FFFFFF, 0xFF010203}, 4)}), 32,
       {0x80643219, 0x00000000, 0xFF010203}, true},
  };
  for (const Case& c : cases) {
    bool hasAlpha = !c.hasAlpha;
    HBITMAP bitmap = Load(c.picture, &hasAlpha);
    ASSERT_NE(bitmap, nullptr) << c.what;
    EXPECT_EQ(BitsPerPixel(bitmap), c.bits) << c.what;
    EXPECT_EQ(Pixels(bitmap), c.expected) << c.what;
    EXPECT_EQ(hasAlpha, c.hasAlpha) << c.what;
    DeleteObject(bitmap);
  }
}

TEST_F(SystemImageFile, FailuresGiveNullAndNoAlpha) {
  std::string offsetPastEnd = Tests::MakeBmp(Picture(2, 24, {std::string(6, '\x10')}));
  // Offset 10 of a BMP file holds the position of the pixels as 4 bytes, low byte first; here it
  // points one byte past the end.
  Tests::PutLittle(offsetPastEnd, 10, static_cast<uint32_t>(offsetPastEnd.size() + 1), 4);
  ImageFileTest::PngPicture pngSpec;
  pngSpec.rows = {"abc"};
  const std::string png = ImageFileTest::MakePng(pngSpec);
  const std::string paths[] = {"", Write("offset.bmp", offsetPastEnd), Write("picture.png", png),
                               scratch.WindowsPath() + "\\missing.bmp"};
  const int before = LiveBitmaps();
  for (const std::string& path : paths) {
    bool hasAlpha = true;
    EXPECT_EQ(Pollux::Graphics::LoadSystemImageFile(path.c_str(), &hasAlpha), nullptr) << path;
    EXPECT_FALSE(hasAlpha) << path;
  }
  EXPECT_EQ(Pollux::Graphics::LoadSystemImageFile(nullptr, nullptr), nullptr);
  // A good picture in a file past the bound (sparse): refused by its size.
  const std::string padded = Write("padded.bmp", Tests::MakeBmp(Picture(2, 24, {std::string(6, '\x10')})));
  // One byte more than 1 GiB. The added part is a hole that reads as zeros, so the picture itself
  // stays intact.
  ASSERT_EQ(truncate((scratch.LinuxPath() + "/padded.bmp").c_str(), (off_t{1} << 30) + 1), 0);
  EXPECT_EQ(Pollux::Graphics::LoadSystemImageFile(padded.c_str(), nullptr), nullptr);
  EXPECT_EQ(LiveBitmaps(), before);
}

TEST_F(SystemImageFile, ConvertTo32BitReplacesOnly24BitBitmaps) {
  EXPECT_EQ(Pollux::Graphics::ConvertTo32Bit(nullptr), nullptr);
  BmpPicture eightBits = Picture(1, 8, {"\x00"s});
  eightBits.colors = {0x336699};
  // LR_CREATEDIBSECTION keeps the file's own depth; without it the bitmap would be made to suit
  // the display, and the 8-bit branch might not be reached.
  HBITMAP eight = static_cast<HBITMAP>(LoadImageA(nullptr, Write("eight.bmp", Tests::MakeBmp(eightBits)).c_str(),
                                                  IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(Pollux::Graphics::ConvertTo32Bit(eight), eight);
  DeleteObject(eight);

  HBITMAP rgb = static_cast<HBITMAP>(LoadImageA(
      nullptr, Write("rgb.bmp", Tests::MakeBmp(Picture(2, 24, {PixelBytes({0x112233, 0x445566}, 3),
                                                           PixelBytes({0x778899, 0xAABBCC}, 3)}))).c_str(),
      IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(rgb, nullptr);
  // rgb is among the counted bitmaps, so an equal count after the conversion means one made and
  // one deleted.
  const int before = LiveBitmaps();
  HBITMAP converted = Pollux::Graphics::ConvertTo32Bit(rgb);
  ASSERT_NE(converted, rgb);
  EXPECT_EQ(LiveBitmaps(), before);  // the 24-bit bitmap went
  // For a live bitmap a null buffer makes GetObject return the size needed; 0 means the handle is
  // dead.
  EXPECT_EQ(GetObjectA(rgb, 0, nullptr), 0);
  EXPECT_EQ(BitsPerPixel(converted), 32);
  EXPECT_EQ(Pixels(converted), (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}));
  DeleteObject(converted);
}

TEST_F(SystemImageFile, ConvertTo32BitKeepsATopDownPictureUpright) {
  // 2 x 2, rows stored from the top: blue, green, red bytes, rows of 8 bytes.
  BITMAPINFO info{};
  // Height -2 marks the rows as top-down; a conversion that copied them as if they were bottom-up
  // would swap the two rows.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP topDown = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(topDown, nullptr);
  // Each row is 2 * 3 = 6 bytes of pixels and 2 of padding, as DIB rows end on a multiple of 4.
  const uint8_t rows[16] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, 0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0};
  std::memcpy(bits, rows, sizeof rows);
  HBITMAP converted = Pollux::Graphics::ConvertTo32Bit(topDown);
  ASSERT_NE(converted, topDown);
  EXPECT_EQ(Pixels(converted), (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}));
  DeleteObject(converted);
}

}  // namespace
