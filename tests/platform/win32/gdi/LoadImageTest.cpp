/*
 * Builds small BMP files, writes them to a scratch folder and loads them through LoadImageA. One
 * test compares the loaded pixels with a table of pictures covering depths, headers and bit masks.
 * Two others damage or pad a good file and expect ERROR_INVALID_DATA, and the last varies the
 * arguments of the call itself. Two of the tests also count the live bitmaps before and after, so
 * a handle left open by a load or by the test makes them fail.
 */
#include <windows.h>

#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "tests/support/BmpFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Goes with a width and height of 0. The last test drops these flags in turn: without
// LR_LOADFROMFILE or LR_CREATEDIBSECTION the load is refused, without LR_DEFAULTSIZE it still
// succeeds.
const UINT kFromFile = LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE;

using Tests::BmpPicture;
using Tests::MakeBmp;
using Tests::PixelBytes;
using Tests::PutLittle;

// Googletest builds a new fixture for each test, so no test sees files written by another.
class LoadImage : public ::testing::Test {
 protected:
  // Writes the bytes as name in the scratch folder; its Windows path.
  std::string Write(const std::string& name, const std::string& bytes) {
    // EXPECT, because a fatal assertion does not compile in a function that returns a value. Loops
    // write the same name again and again, so a write has to replace the old contents.
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, bytes));
    return scratch.WindowsPath() + "\\" + name;
  }
  // The caller owns the bitmap and must delete it, or the counts at the end of a test no longer
  // match.
  HBITMAP Load(const std::string& windowsPath) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, kFromFile));
  }

  Win32TestDriver::ScratchFolder scratch;
};

// A 2 x 2 picture of one depth, its pixels as the test driver reads them back.
struct DepthCase {
  const char* what;
  // A negative height asks for a file stored top-down.
  BmpPicture spec;
  std::vector<uint32_t> expected;  // 0xAARRGGBB, rows from the top
};

// Rows are given from the top of the picture, whatever the sign of height: the bottom-up and
// top-down 24-bit cases share both their rows and their expected pixels.
BmpPicture Spec(int width, int height, int bits, std::vector<std::string> rows) {
  BmpPicture spec;
  spec.width = width;
  spec.height = height;
  spec.bits = bits;
  spec.rows = std::move(rows);
  return spec;
}

std::vector<DepthCase> DepthCases() {
  std::vector<DepthCase> cases;
  // Bits run from the highest down: A0 80 is 1010 0000 1..., so pixels 0, 2 and 8 take colour 1.
  // The ninth pixel makes the row spill into a second byte.
  BmpPicture one = Spec(9, 1, 1, {"\xA0\x80"s});
  one.colors = {0x102030, 0xA0B0C0};
  cases.push_back({"1 bit, 9 wide", one,
                   {0xFFA0B0C0, 0xFF102030, 0xFFA0B0C0, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030,
                    0xFFA0B0C0}});
  // Two pixels to a byte, high half first: 12 00 gives the indices 1, 2, 0. The s suffix keeps the
  // zero byte, which would otherwise end the string.
  BmpPicture four = Spec(3, 1, 4, {"\x12\x00"s});
  four.colors = {0x000000, 0x112233, 0x445566};
  cases.push_back({"4 bits, three colours used", four, {0xFF112233, 0xFF445566, 0xFF000000}});
  BmpPicture eight = Spec(2, 2, 8, {"\x01\x02"s, "\x00\x01"s});
  eight.colors = {0x0000FF, 0x00FF00, 0xFF0000};
  cases.push_back({"8 bits", eight, {0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00}});
  // Five full bits come back as 0xF8, not 0xFF: 31 is shifted left by three and the low bits stay
  // 0.
  cases.push_back({"16 bits x-5-5-5", Spec(2, 1, 16, {PixelBytes({0x7C00, 0x001F}, 2)}), {0xFFF80000, 0xFF0000F8}});
  const std::vector<std::string> rgbRows = {PixelBytes({0x112233, 0x445566}, 3), PixelBytes({0x778899, 0xAABBCC}, 3)};
  const std::vector<uint32_t> rgb = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  cases.push_back({"24 bits bottom-up", Spec(2, 2, 24, rgbRows), rgb});
  cases.push_back({"24 bits top-down", Spec(2, -2, 24, rgbRows), rgb});
  BmpPicture v5 = Spec(2, 2, 24, rgbRows);
  v5.infoBytes = 124;
  cases.push_back({"24 bits, 124-byte header", v5, rgb});
  cases.push_back({"32 bits keep their fourth byte",
                   Spec(2, 1, 32, {PixelBytes({0x80402010, 0x00FFFFFF}, 4)}), {0x80402010, 0x00FFFFFF}});
  // Green has six bits here, yet 0x3F is expected as 0xF8 rather than 0xFC, so only its upper five
  // bits survive the load.
  BmpPicture rgb565 = Spec(2, 1, 16, {PixelBytes({0xF800, 0x07E0}, 2)});
  rgb565.compression = BI_BITFIELDS;
  rgb565.masks[0] = 0xF800, rgb565.masks[1] = 0x07E0, rgb565.masks[2] = 0x001F;
  cases.push_back({"16-bit 5-6-5 fields", rgb565, {0xFFF80000, 0xFF00F800}});
  // The masks put red in the lowest byte, the reverse of the usual order: 0x80302010 has red 0x10,
  // green 0x20 and blue 0x30, and so reads back as 0x80102030.
  BmpPicture rgba = Spec(1, 1, 32, {PixelBytes({0x80302010}, 4)});
  rgba.compression = BI_BITFIELDS;
  rgba.infoBytes = 108;
  rgba.masks[0] = 0xFF, rgba.masks[1] = 0xFF00, rgba.masks[2] = 0xFF0000, rgba.masks[3] = 0xFF000000;
  cases.push_back({"32-bit fields with alpha, 108-byte header", rgba, {0x80102030}});
  // The same pixel, but a 40-byte header is followed by three masks only. The 0x80 then belongs to
  // no field and the alpha reads as 0.
  BmpPicture noAlpha = rgba;
  noAlpha.infoBytes = 40;
  cases.push_back({"32-bit fields without an alpha mask", noAlpha, {0x00102030}});
  return cases;
}

TEST_F(LoadImage, ReadsEveryDepthAndHeaderIntoABottomUpDIBSectionOfThatDepth) {
  const int bitmapsBefore = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  for (const DepthCase& c : DepthCases()) {
    HBITMAP bitmap = Load(Write("picture.bmp", MakeBmp(c.spec)));
    ASSERT_NE(bitmap, nullptr) << c.what;
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info)) << c.what;
    EXPECT_EQ(info.bmBitsPixel, c.spec.bits) << c.what;
    // Only a DIB section reports a pointer to its pixels; for a device-dependent bitmap this is
    // null.
    EXPECT_NE(info.bmBits, nullptr) << c.what;
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(bitmap, pixels));
    EXPECT_EQ(pixels.width, c.spec.width) << c.what;
    EXPECT_EQ(pixels.height, std::abs(c.spec.height)) << c.what;
    EXPECT_EQ(pixels.pixels, c.expected) << c.what;
    DeleteObject(bitmap);
  }
  // Bottom-up in memory, whatever the file's order: the first row is the last.
  HBITMAP topDown = Load(Write("top-down.bmp", MakeBmp(Spec(1, -2, 32, {PixelBytes({1}, 4), PixelBytes({2}, 4)}))));
  BITMAP info{};
  GetObjectA(topDown, sizeof info, &info);
  // The file holds 1 in the top row and 2 below it, so finding 2 at the start of memory shows that
  // the rows were turned over.
  EXPECT_EQ(static_cast<const uint32_t*>(info.bmBits)[0], 2u);
  DeleteObject(topDown);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmapsBefore);
}

TEST_F(LoadImage, RefusesImpossibleAndUnsupportedFiles) {
  BmpPicture base = Spec(2, 2, 8, {"\x00\x01"s, "\x01\x00"s});
  base.colors = {0x000000, 0xFFFFFF};
  const std::string good = MakeBmp(base);
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
  };
  // Makes a function that overwrites one little-endian header field. The offsets count from the
  // start of the file: 10 data offset, 14 header size, 18 width, 22 height, 26 planes, 28 depth,
  // 30 compression, 46 colour count. It captures by value because the arguments are gone by the
  // time the function runs.
  auto put = [](size_t offset, uint32_t value, int size) {
    return [=](std::string& bytes) { PutLittle(bytes, offset, value, size); };
  };
  // Replaces the whole file instead of patching it. Four zero bytes hold one padded row of a
  // single pixel at 16, 24 or 32 bits.
  auto withFields = [&](int bits, uint32_t red, uint32_t green, uint32_t blue) {
    return [=](std::string& bytes) {
      BmpPicture fields = Spec(1, 1, bits, {std::string(4, '\0')});
      fields.compression = BI_BITFIELDS;
      fields.masks[0] = red, fields.masks[1] = green, fields.masks[2] = blue;
      bytes = MakeBmp(fields);
    };
  };
  // Several cases sit just past a limit. 8192 x 8193 keeps both sides under 16,384 but is one row
  // more than 64 x 1024 x 1024 pixels. Data offset 58 is one entry into the colour table that
  // starts at 54. 200 colours are fine for 8 bits, but their 800 bytes run over the pixel data.
  // INT_MIN has no positive counterpart, so its height cannot be negated.
  const Case cases[] = {
      {"empty file", [](std::string& bytes) { bytes.clear(); }},
      {"a PNG", [](std::string& bytes) { bytes.replace(0, 8, "\x89PNG\r\n\x1a\n", 8); }},
      {"core header (12 bytes)", put(14, 12, 4)},
      {"56-byte header", put(14, 56, 4)},
      {"header past the end", [](std::string& bytes) { bytes.resize(40); }},
      {"two planes", put(26, 2, 2)},
      {"12 bits", put(28, 12, 2)},
      {"RLE8", put(30, 1, 4)},
      {"RLE4", [&](std::string& bytes) { PutLittle(bytes, 28, 4, 2), PutLittle(bytes, 30, 2, 4); }},
      {"fields on 8 bits", put(30, BI_BITFIELDS, 4)},
      {"width 0", put(18, 0, 4)},
      {"negative width", put(18, 0xFFFFFFFF, 4)},
      {"height 0", put(22, 0, 4)},
      {"height of INT_MIN", put(22, 0x80000000, 4)},
      {"width past 16,384", put(18, 16385, 4)},
      {"height past -16,384", put(22, static_cast<uint32_t>(-16385), 4)},
      {"past 64 Mpixels", [&](std::string& bytes) { PutLittle(bytes, 18, 8192, 4), PutLittle(bytes, 22, 8193, 4); }},
      {"data offset past the end", put(10, 0x7FFFFFF0, 4)},
      {"data offset inside the colour table", put(10, 14 + 40 + 4, 4)},
      {"more colours than the depth has", put(46, 257, 4)},
      {"colour table past the data offset", put(46, 200, 4)},
      {"24 bits with a huge colour count", [](std::string& bytes) {
         bytes = MakeBmp(Spec(1, 1, 24, {std::string(3, '\0')}));
         // 0x40000000 entries of four bytes make 2^32, which wraps to 0 in 32-bit arithmetic; a
         // size check done in 32 bits would let this count through.
         PutLittle(bytes, 46, 0x40000000, 4);
       }},
      {"rows cut short", [](std::string& bytes) { bytes.pop_back(); }},
      {"24-bit fields", withFields(24, 0xFF0000, 0xFF00, 0xFF)},
      {"overlapping masks", withFields(32, 0xFF0000, 0xFFFF00, 0xFF)},
      {"mask with a gap", withFields(32, 0xF0F000, 0xF00, 0xFF)},
      {"missing mask", withFields(16, 0x7C00, 0, 0x1F)},
      {"mask past 16 bits", withFields(16, 0x1F0000, 0x3E0, 0x1F)},
  };
  const int bitmapsBefore = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  // The untouched file must load, otherwise the refusals below would prove nothing about the
  // damage done to it.
  HBITMAP accepted = Load(Write("good.bmp", good));
  ASSERT_NE(accepted, nullptr);
  DeleteObject(accepted);
  for (const Case& c : cases) {
    std::string bytes = good;
    c.spoil(bytes);
    // Clears the code left by the previous case, which would otherwise satisfy the check even if
    // this load set none.
    SetLastError(0);
    EXPECT_EQ(Load(Write("bad.bmp", bytes)), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.what;
  }
  // A refused file must not leave a half-made bitmap behind.
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmapsBefore);
}

TEST_F(LoadImage, RefusesFilesLargerThanAPictureCanNeedBeforeReadingThem) {
  // A good picture followed by 1 GiB of nothing (a sparse file): refused by
  // its size alone; at the bound it is still read.
  const std::string good = MakeBmp(Spec(1, 1, 24, {std::string(3, '\x40')}));
  const std::string path = Write("padded.bmp", good);
  // The same file under its other name: truncate needs the Linux path, LoadImageA the Windows one.
  const std::string linuxPath = scratch.LinuxPath() + "/padded.bmp";
  ASSERT_EQ(truncate(linuxPath.c_str(), (off_t{1} << 30) + 1), 0);
  SetLastError(0);
  EXPECT_EQ(Load(path), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // Now exactly 1 GiB. Bytes after the pixel data are no error in themselves.
  ASSERT_EQ(truncate(linuxPath.c_str(), off_t{1} << 30), 0);
  HBITMAP bitmap = Load(path);
  EXPECT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
}

TEST_F(LoadImage, AsksForWhatItOffers) {
  const std::string path = Write("p.bmp", MakeBmp(Spec(1, 1, 24, {std::string(3, '\0')})));
  HANDLE plain = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  EXPECT_NE(plain, nullptr);
  DeleteObject(plain);
  struct Case {
    const char* what;
    const char* name;
    UINT type;
    int size;
    UINT flags;
    DWORD error;
  };
  // The cases keep bare pointers into these strings, so they need names that outlive the table.
  const std::string folder = scratch.WindowsPath();
  const std::string missing = folder + "\\missing.bmp";
  // The first four cases name a file that does load, so the refusal can only come from the type,
  // the flags or the size. A size of 16 is refused even though LR_DEFAULTSIZE is set.
  const Case cases[] = {
      {"an icon", path.c_str(), 1, 0, kFromFile, ERROR_NOT_SUPPORTED},
      {"a resource", path.c_str(), IMAGE_BITMAP, 0, LR_CREATEDIBSECTION, ERROR_NOT_SUPPORTED},
      {"a device-dependent bitmap", path.c_str(), IMAGE_BITMAP, 0, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
      {"another size", path.c_str(), IMAGE_BITMAP, 16, kFromFile, ERROR_NOT_SUPPORTED},
      {"no name", nullptr, IMAGE_BITMAP, 0, kFromFile, ERROR_INVALID_PARAMETER},
      {"a missing file", missing.c_str(), IMAGE_BITMAP, 0, kFromFile, ERROR_FILE_NOT_FOUND},
      {"a folder", folder.c_str(), IMAGE_BITMAP, 0, kFromFile, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, c.name, c.type, c.size, c.size, c.flags), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

}  // namespace
