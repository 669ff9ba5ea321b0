/*
 * Encodes small pictures with MakePng, writes the bytes to a scratch folder and reads them back
 * through ReadPngFile. The good pictures are compared with values known beforehand, as pixels or
 * as raw bytes of the DIB. The bad ones come from cutting, patching or lengthening a good file,
 * and must give null. The refusal tests also count the live GDI bitmaps before and after, so a
 * bitmap left behind by a failure shows up as a difference.
 */
#include "graphics/imagefiles/ImageFiles.h"

#include "tests/graphics/imagefiles/support/PngFiles.h"
#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "tests/support/BmpFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using ImageFileTest::MakePng;
using ImageFileTest::PngPicture;

namespace {

int LiveBitmaps() { return Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap); }

// Write stores through the folder's Linux path and returns the Windows path of the same file. The
// loops rely on a second write under the same name replacing the first.
class PngFile : public ::testing::Test {
 protected:
  // Writes the bytes as name in the scratch folder; its Windows path.
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, bytes));
    return scratch.WindowsPath() + "\\" + name;
  }

  Win32TestDriver::ScratchFolder scratch;
};

// The rows go in as PNG's packed samples, so a row's length must fit width, colour type and depth:
// 3 pixels of 1 bit take one byte, 2 pixels of 8-bit RGB take six.
PngPicture Picture(int width, int height, int colorType, int bitDepth, std::vector<std::string> rows) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colorType = colorType;
  picture.bitDepth = bitDepth;
  picture.rows = std::move(rows);
  return picture;
}

// A picture of each colour type and depth, and its pixels as stored
// (0xAARRGGBB, premultiplied), rows from the top.
struct DecodeCase {
  const char* what;
  PngPicture picture;
  std::vector<uint32_t> expected;
  bool hasAlpha;
};

std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  cases.push_back({"RGB", Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {"\x0A\x14\x1E\xC8\x64\x32"s}),
                   {0xFF0A141E, 0xFFC86432}, false});
  // Premultiplying scales each colour by alpha / 255: with alpha 128, 200 becomes 100, 100 becomes
  // 50 and 50 becomes 25, so C8 64 32 is stored as 64 32 19. Alpha 0 wipes the colour of the
  // second pixel.
  cases.push_back({"RGBA", Picture(2, 1, PNG_COLOR_TYPE_RGBA, 8, {"\xC8\x64\x32\x80\x10\x20\x30\x00"s}),
                   {0x80643219, 0x00000000}, true});
  cases.push_back({"two rows, top first", Picture(1, 2, PNG_COLOR_TYPE_RGB, 8, {"\x01\x02\x03"s, "\x04\x05\x06"s}),
                   {0xFF010203, 0xFF040506}, false});
  cases.push_back({"grey", Picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {"\x4D\xFF"s}), {0xFF4D4D4D, 0xFFFFFFFF}, false});
  // Samples fill a byte from its high bits: 0x40 is 0, 1, 0 and five unused bits. Level 1 of 1 bit
  // widens to 255.
  cases.push_back({"grey, 1 bit", Picture(3, 1, PNG_COLOR_TYPE_GRAY, 1, {"\x40"s}),
                   {0xFF000000, 0xFFFFFFFF, 0xFF000000}, false});
  // 0x60 begins with the levels 1 and 2 on a scale of 0 to 3; a step is 85, which gives 0x55 and
  // 0xAA.
  cases.push_back({"grey, 2 bits", Picture(2, 1, PNG_COLOR_TYPE_GRAY, 2, {"\x60"s}), {0xFF555555, 0xFFAAAAAA}, false});
  cases.push_back({"grey and alpha", Picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {"\x64\x33"s}), {0x33141414}, false});
  cases.back().hasAlpha = true;
  cases.push_back({"RGB, 16 bits", Picture(1, 1, PNG_COLOR_TYPE_RGB, 16, {"\xC8\xFF\x64\x00\x32\x80"s}),
                   {0xFFC86432}, false});
  cases.push_back({"RGBA, 16 bits", Picture(1, 1, PNG_COLOR_TYPE_RGBA, 16, {"\xC8\x00\x64\x00\x32\x00\x80\xFF"s}),
                   {0x80643219}, true});
  PngPicture palette = Picture(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {"\x00\x01\x02"s});
  palette.palette = {{200, 100, 50}, {0, 0, 255}, {9, 8, 7}};
  cases.push_back({"palette", palette, {0xFFC86432, 0xFF0000FF, 0xFF090807}, false});
  // Two indices to a byte, the high half first: 0, 1, 2 and an unused half.
  PngPicture palette4 = Picture(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {"\x01\x20"s});
  palette4.palette = {{200, 100, 50}, {0, 0, 255}, {9, 8, 7}};
  palette4.paletteAlpha = {128, 0};  // entry 2 has none: opaque
  cases.push_back({"palette, 4 bits, transparency chunk", palette4, {0x80643219, 0x00000000, 0xFF090807}, true});
  // The two pixels differ by one in blue alone, so only an exact match with the key may turn
  // transparent.
  PngPicture keyed = Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {"\x01\x02\x03\x01\x02\x04"s});
  keyed.transparentColor = true;
  keyed.transparent.red = 1, keyed.transparent.green = 2, keyed.transparent.blue = 3;
  cases.push_back({"RGB, transparent colour", keyed, {0x00000000, 0xFF010204}, true});
  PngPicture greyKey = Picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {"\x07\x08"s});
  greyKey.transparentColor = true;
  greyKey.transparent.gray = 7;
  cases.push_back({"grey, transparent level", greyKey, {0x00000000, 0xFF080808}, true});
  // Interlaced: seven passes over an 8 x 8 picture of distinct pixels.
  PngPicture interlaced = Picture(8, 8, PNG_COLOR_TYPE_RGB, 8, {});
  std::vector<uint32_t> interlacedPixels;
  for (int y = 0; y < 8; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) {
      // The casts are needed because braces refuse to narrow an int to a char. Red tells the
      // column and green the row, so a pixel that a pass puts in the wrong place is noticed.
      row += {static_cast<char>(x * 30), static_cast<char>(y * 30), static_cast<char>(x + y)};
      interlacedPixels.push_back(0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 30) << 8 | uint32_t(x + y));
    }
    interlaced.rows.push_back(row);
  }
  interlaced.interlaced = true;
  cases.push_back({"interlaced", interlaced, interlacedPixels, false});
  return cases;
}

TEST_F(PngFile, DecodesEveryColourTypeIntoPremultipliedBottomUp32BitPixels) {
  for (const DecodeCase& c : DecodeCases()) {
    const std::string bytes = MakePng(c.picture);
    ASSERT_FALSE(bytes.empty()) << c.what;
    // Starts as the opposite of what is expected, so a reader that leaves the flag alone fails the
    // check.
    bool hasAlpha = !c.hasAlpha;
    HBITMAP bitmap = Pollux::Graphics::ReadPngFile(Write("picture.png", bytes).c_str(), &hasAlpha);
    ASSERT_NE(bitmap, nullptr) << c.what;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32) << c.what;
    EXPECT_NE(info.bmBits, nullptr) << c.what;
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(bitmap, pixels));
    EXPECT_EQ(pixels.width, c.picture.width) << c.what;
    EXPECT_EQ(pixels.height, c.picture.height) << c.what;
    EXPECT_EQ(pixels.pixels, c.expected) << c.what;
    EXPECT_EQ(hasAlpha, c.hasAlpha) << c.what;
    DeleteObject(bitmap);
  }
}

TEST_F(PngFile, StoresBlueGreenRedAlphaBytesWithTheBottomRowFirst) {
  const std::string path = Write("rgba.png", MakePng(Picture(1, 2, PNG_COLOR_TYPE_RGBA, 8,
                                                          {"\xC8\x64\x32\x80"s, "\x01\x02\x03\xFF"s})));
  HBITMAP bitmap = Pollux::Graphics::ReadPngFile(path.c_str(), nullptr);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  const auto* bytes = static_cast<const uint8_t*>(info.bmBits);
  // One pixel of 4 bytes to a row: first the bottom row's 1, 2, 3 at alpha 255 in blue, green, red
  // order, then the top row's 200, 100, 50 premultiplied by 128.
  EXPECT_EQ(std::vector<int>(bytes, bytes + 8), (std::vector<int>{3, 2, 1, 255, 25, 50, 100, 128}));
  DeleteObject(bitmap);
}

TEST_F(PngFile, RefusesMissingDamagedAndOversizedFilesWithoutLeavingABitmap) {
  const std::string good = MakePng(Picture(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::string>(4, std::string(12, 'x'))));
  // PatchPngSize renews the header's checksum, so these files are refused for their size and not
  // for a damaged header.
  auto resized = [&](uint32_t width, uint32_t height) {
    std::string bytes = good;
    ImageFileTest::PatchPngSize(bytes, width, height);
    return bytes;
  };
  std::string badChecksum = good;
  // The file ends with the 12 bytes of the end chunk, and the 4 before them are the image chunk's
  // checksum. Byte size - 20 is therefore the first of the last four data bytes.
  badChecksum[good.size() - 20] ^= 0x55;  // inside the image data
  // A text chunk whose length claims 2 GB (found by fuzzing: it was believed
  // and allocated).
  std::string hugeText = good;
  // 33 is the end of the header chunk: 8 bytes of signature, then 4 of length, 4 of type, 13 of
  // data and 4 of checksum.
  hugeText.insert(33, "\x7F\x00\x00\x00zTXtabc"s);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // 8193 x 8193 is 67,125,249 pixels, just over 8192 x 8192 = 67,108,864, while its sides stay far
  // below the 16,385 of the case before.
  const Case cases[] = {
      {"empty", ""},
      {"signature only", good.substr(0, 8)},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the image data", good.substr(0, good.size() - 20)},
      {"damaged image data", badChecksum},
      {"a 2 GB text chunk", hugeText},
      {"a BMP", Tests::MakeBmp(Tests::BmpPicture())},
      {"20,000 x 20,000", resized(20000, 20000)},
      {"16,385 wide", resized(16385, 1)},
      {"past 64 Mpixels", resized(8193, 8193)},
      {"width 0", resized(0, 4)},
  };
  const int before = LiveBitmaps();
  for (const Case& c : cases) {
    // True at the start, so the reader has to clear it on failure.
    bool hasAlpha = true;
    EXPECT_EQ(Pollux::Graphics::ReadPngFile(Write("bad.png", c.bytes).c_str(), &hasAlpha), nullptr) << c.what;
    EXPECT_FALSE(hasAlpha) << c.what;
  }
  for (const char* path : {static_cast<const char*>(nullptr), "Z:\\no\\such\\picture.png"}) {
    bool hasAlpha = true;
    EXPECT_EQ(Pollux::Graphics::ReadPngFile(path, &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);
  }
  EXPECT_EQ(Pollux::Graphics::ReadPngFile(scratch.WindowsPath().c_str(), nullptr), nullptr);
  EXPECT_EQ(LiveBitmaps(), before);
}

// Files whose reading would walk gigabytes before libpng sees a byte: a
// file past the bound is refused by its size, and the walk over the chunks
// stops at the first one whose type is not four letters.
TEST_F(PngFile, RefusesHugeFilesAndChunksThatAreNotChunksWithoutWalkingThem) {
  const std::string good = MakePng(Picture(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::string>(4, std::string(12, 'x'))));
  const std::string zeros = scratch.LinuxPath() + "/zeros.png";
  // Both inserted chunks are 12 bytes, length 0, type and checksum, and stand between the header
  // chunk and the rest of the good picture.
  const struct {
    const char* what;
    std::string bytes;
    off_t length;  // the file is made this long, sparse
  } cases[] = {
      {"2 GiB of zeros", "", off_t{2} << 30},
      {"a signature, then 1 GiB of zeros", good.substr(0, 8), off_t{1} << 30},
      {"a chunk of type 0", good.substr(0, 33) + std::string(12, '\0') + good.substr(33), 0},
      {"a chunk type with a digit", good.substr(0, 33) + "\0\0\0\0IDA1\0\0\0\0"s + good.substr(33), 0},
      {"a good picture in 1 GiB and one byte", good, (off_t{1} << 30) + 1},
  };
  const int before = LiveBitmaps();
  for (const auto& c : cases) {
    const std::string path = Write("zeros.png", c.bytes);
    if (c.length > 0) {
      ASSERT_EQ(truncate(zeros.c_str(), c.length), 0) << c.what;
    }
    EXPECT_EQ(Pollux::Graphics::ReadPngFile(path.c_str(), nullptr), nullptr) << c.what;
  }
  EXPECT_EQ(LiveBitmaps(), before);
  // At the bound, trailing bytes past the end chunk are never walked.
  const std::string path = Write("zeros.png", good);
  // Exactly 1 GiB is still accepted; the last case above, one byte longer, is not.
  ASSERT_EQ(truncate(zeros.c_str(), off_t{1} << 30), 0);
  HBITMAP bitmap = Pollux::Graphics::ReadPngFile(path.c_str(), nullptr);
  EXPECT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
}

}  // namespace
