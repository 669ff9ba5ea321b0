/*
 * Checks how bitmap pixels are stored: row padding and order, the packing of several pixels into
 * one byte, and the colour a pixel becomes at each depth. The layout tests draw through a device
 * context and then look at the raw memory, while the depth test reads back through GetPixel.
 * Another test passes spoiled headers to CreateDIBSection and uses the driver's running count to
 * show that a refused request makes no bitmap.
 */
#include "GdiTestSupport.h"

#include <cstring>

using GdiTest::Canvas;
using GdiTest::MakeDib;

TEST(Bitmaps, DIBSectionsAreZeroedBottomUpRowsPaddedToFourBytes) {
  struct Case {
    int bits;
    int width;
    // Bytes per row: the row's bits rounded up to a multiple of 32. 33 pixels of 1 bit need 64
    // bits, so 8 bytes; 5 pixels of 24 bits need 15 bytes, padded to 16.
    LONG stride;
  };
  const Case cases[] = {{1, 33, 8}, {4, 9, 8}, {8, 5, 8}, {16, 3, 8}, {24, 5, 16}, {32, 3, 12}};
  for (const Case& c : cases) {
    void* memory = nullptr;
    HBITMAP bitmap = MakeDib(c.width, 3, c.bits, &memory);
    ASSERT_NE(bitmap, nullptr) << c.bits;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidthBytes, c.stride) << c.bits;
    const auto* bytes = static_cast<const uint8_t*>(memory);
    // Runs over whole strides, so the padding bytes must be zero too.
    for (LONG i = 0; i < c.stride * 3; ++i) ASSERT_EQ(bytes[i], 0) << c.bits;
    DeleteObject(bitmap);
  }

  // Positive height: the first row in memory is the bottom one; negative: the top one.
  for (int height : {2, -2}) {
    std::vector<uint8_t> header(sizeof(BITMAPINFO));
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    // With a width of 1 and 32 bits, each row is a single uint32_t, so rows[n] below is the nth
    // row in memory.
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 1, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &memory, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(0x11, 0x22, 0x33));
    const auto* rows = static_cast<const uint32_t*>(memory);
    // The value looks reversed against COLORREF because a DIB keeps blue in the lowest byte, while
    // RGB() keeps red there.
    EXPECT_EQ(rows[height > 0 ? 1 : 0], 0x00112233u) << height;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(Bitmaps, CreateDIBSectionRefusesWhatItCannotMake) {
  std::vector<uint8_t> header(sizeof(BITMAPINFO));
  auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
  const BITMAPINFOHEADER good = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    // Damages a fresh copy of the good header, so a refusal can be put down to the named case.
    void (*spoil)(BITMAPINFOHEADER&);
  };
  // The colours case also drops the depth to 1, where 3 table entries exceed the 2 that one bit
  // can index. The size case has positive dimensions but would need almost 2^64 bytes.
  const Case cases[] = {
      {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
      {"compression", [](BITMAPINFOHEADER& h) { h.biCompression = 3; }},
      {"depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 12; }},
      {"width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"colours", [](BITMAPINFOHEADER& h) { h.biBitCount = 1, h.biClrUsed = 3; }},
      {"size", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 0x7FFFFFFF; }},
  };
  // The stock objects, a bitmap among them, are made at the first use of
  // any object: before the count starts, also when this test runs alone.
  GetStockObject(BLACK_BRUSH);
  const uint64_t before = Win32TestDriver::BitmapsMade();
  for (const Case& c : cases) {
    info->bmiHeader = good;
    c.spoil(info->bmiHeader);
    // Starts as a non-null value so that the check below proves a failed call writes null.
    void* memory = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &memory, nullptr, 0), nullptr) << c.what;
    EXPECT_EQ(memory, nullptr) << c.what;
  }
  info->bmiHeader = good;
  // The header is good again and a null bits pointer is accepted two calls later, so it is
  // DIB_PAL_COLORS that is refused.
  EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_PAL_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), before) << "what is refused is not counted as made";
  HBITMAP made = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  EXPECT_NE(made, nullptr);
  DeleteObject(made);
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), before + 1) << "deleted, still made";
}

TEST(Bitmaps, PixelsReadBackInEveryDepth) {
  const std::vector<RGBQUAD> grey = [] {
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    return table;
  }();
  // RGBQUAD starts with blue, so this is a blue ramp: entry 2 is 2 * 17 = 34, the exact colour the
  // 4-bit case sets.
  const std::vector<RGBQUAD> sixteen = [] {
    std::vector<RGBQUAD> table(16);
    for (int i = 0; i < 16; ++i) table[i] = RGBQUAD{BYTE(i * 17), 0, 0, 0};
    return table;
  }();
  const std::vector<RGBQUAD> mono = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  struct Case {
    int bits;
    std::vector<RGBQUAD> colors;
    COLORREF set;
    COLORREF read;
  };
  const Case cases[] = {
      {32, {}, RGB(1, 2, 3), RGB(1, 2, 3)},          {24, {}, RGB(250, 128, 7), RGB(250, 128, 7)},
      {16, {}, RGB(255, 130, 15), RGB(248, 128, 8)},  // 5 bits each, shifted back by 3
      {8, grey, RGB(9, 9, 9), RGB(9, 9, 9)},          // the exact table entry
      {8, grey, RGB(10, 12, 14), RGB(12, 12, 12)},    // else the nearest
      {4, sixteen, RGB(0, 0, 34), RGB(0, 0, 34)},    {1, mono, RGB(200, 200, 200), RGB(255, 255, 255)},
      {1, mono, RGB(20, 20, 90), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    Canvas canvas(9, 3, c.bits, c.colors);
    // SetPixel returns the colour really stored, not the one asked for, so it must agree with
    // GetPixel.
    EXPECT_EQ(SetPixel(canvas.dc, 5, 1, c.set), c.read) << c.bits;
    EXPECT_EQ(GetPixel(canvas.dc, 5, 1), c.read) << c.bits;
    // Neighbours untouched, in sub-byte formats too.
    EXPECT_EQ(GetPixel(canvas.dc, 4, 1), RGB(0, 0, 0)) << c.bits;
    // Pixels 4 and 5 share a byte at 4 bits, and 4, 5 and 6 share one at 1 bit; a write that
    // replaced the whole byte would show here.
    EXPECT_EQ(GetPixel(canvas.dc, 6, 1), GetPixel(canvas.dc, 4, 1)) << c.bits;
  }
}

TEST(Bitmaps, SubBytePixelsLeaveTheirLeftmostInTheHighBits) {
  const std::vector<RGBQUAD> mono = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  Canvas canvas(16, 1, 1, mono);
  SetPixel(canvas.dc, 0, 0, RGB(255, 255, 255));
  SetPixel(canvas.dc, 9, 0, RGB(255, 255, 255));
  const auto* bytes = static_cast<const uint8_t*>(canvas.memory);
  // Pixel 0 is the top bit of byte 0; pixel 9 is the second bit from the top of byte 1, hence
  // 0x40.
  EXPECT_EQ(bytes[0], 0x80);
  EXPECT_EQ(bytes[1], 0x40);

  std::vector<RGBQUAD> sixteen(16, RGBQUAD{0, 0, 0, 0});
  // Only entry 5 is red, so the red fill has to store the index 5.
  sixteen[5] = RGBQUAD{0, 0, 255, 0};
  Canvas four(4, 1, 4, sixteen);
  RECT rect = {1, 0, 3, 1};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(four.dc, &rect, red);
  DeleteObject(red);
  const auto* nibbles = static_cast<const uint8_t*>(four.memory);
  // The right edge is exclusive, so pixels 1 and 2 are filled: the low nibble of byte 0 and the
  // high nibble of byte 1.
  EXPECT_EQ(nibbles[0], 0x05);
  EXPECT_EQ(nibbles[1], 0x50);
}
