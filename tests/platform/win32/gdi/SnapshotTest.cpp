/*
 * Reads the pixels of a bitmap, writes the bitmap as a PNG and reads that file back, expecting
 * identical values. This is done for a 32-bit DIB section, whose alpha is kept as stored, and for
 * a device-dependent bitmap, which reads as opaque. Bad handles, paths and files must make the
 * helpers answer false.
 */
#include "GdiTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using GdiTest::Canvas;
using Win32TestDriver::BitmapPixels;

namespace {

// The process id keeps test runs going on at the same time from sharing a file.
std::string ScratchPng(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/tracewell-gdi-" + std::to_string(getpid()) + "-" + name + ".png";
}

}  // namespace

TEST(Snapshots, APngOfABitmapReadsBackAsTheSamePixels) {
  Canvas canvas(7, 5);
  // Premultiplied pixels of every kind of alpha, and plain GDI drawing (alpha 0).
  auto* rows = static_cast<uint32_t*>(canvas.memory);
  const uint32_t samples[] = {0xFF123456u, 0x80402010u, 0x01010000u, 0x7F7F7F7Fu, 0x00000000u};
  // Fills part of the bottom row, which the rectangle drawn below does not reach.
  for (int i = 0; i < 5; ++i) rows[i] = samples[i];
  HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
  const RECT rect = {2, 1, 6, 3};
  FillRect(canvas.dc, &rect, brush);
  DeleteObject(brush);

  BitmapPixels drawn;
  ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(canvas.bitmap, drawn));
  EXPECT_EQ(drawn.width, 7);
  EXPECT_EQ(drawn.height, 5);
  EXPECT_EQ(drawn.At(0, 4), 0xFF123456u);  // memory's first row is the bottom one
  // 200, 100, 50 is C8, 64, 32 in hexadecimal, and GDI's fill leaves the alpha at 0.
  EXPECT_EQ(drawn.At(2, 1), 0x00C86432u);

  const std::string path = ScratchPng("dib");
  ASSERT_TRUE(Win32TestDriver::WriteBitmapPng(canvas.bitmap, path));
  BitmapPixels read;
  ASSERT_TRUE(Win32TestDriver::ReadPngPixels(path, read));
  EXPECT_EQ(read.width, drawn.width);
  EXPECT_EQ(read.height, drawn.height);
  EXPECT_EQ(read.pixels, drawn.pixels);
  std::remove(path.c_str());
}

TEST(Snapshots, BitmapsWithoutAlphaAreOpaque) {
  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, ddb);
  SetPixel(dc, 2, 1, RGB(9, 8, 7));
  BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(ddb, pixels));
  EXPECT_EQ(pixels.At(2, 1), 0xFF090807u);
  // Nothing was drawn here, yet the alpha is still FF.
  EXPECT_EQ(pixels.At(0, 0), 0xFF000000u);
  const std::string path = ScratchPng("ddb");
  ASSERT_TRUE(Win32TestDriver::WriteBitmapPng(ddb, path));
  BitmapPixels read;
  ASSERT_TRUE(Win32TestDriver::ReadPngPixels(path, read));
  EXPECT_EQ(read.pixels, pixels.pixels);
  std::remove(path.c_str());

  // A DC's handle is not a bitmap.
  EXPECT_FALSE(Win32TestDriver::ReadBitmapPixels(reinterpret_cast<HBITMAP>(dc), pixels));
  EXPECT_FALSE(Win32TestDriver::WriteBitmapPng(ddb, "/nonexistent-folder/x.png"));
  EXPECT_FALSE(Win32TestDriver::ReadPngPixels("/nonexistent-folder/x.png", read));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(ddb);
  ReleaseDC(nullptr, screen);
}

TEST(Snapshots, AFileThatIsNoPngIsRefused) {
  const std::string path = ScratchPng("bad");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The signature is right, so only what follows it can give the file away.
  std::fputs("\x89PNG\r\n\x1a\n but not really", file);
  std::fclose(file);
  BitmapPixels read;
  EXPECT_FALSE(Win32TestDriver::ReadPngPixels(path, read));
  std::remove(path.c_str());
}
