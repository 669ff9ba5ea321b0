#include "GdiTestSupport.h"

#include <cstdlib>

using GdiTest::Canvas;

namespace {

// A grey ramp: entry i is (i, i, i).
std::vector<RGBQUAD> GreyRamp() {
  std::vector<RGBQUAD> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  return ramp;
}

const std::vector<RGBQUAD> kMono = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};

Win32TestDriver::BitmapPixels Read(const Canvas& canvas) {
  Win32TestDriver::BitmapPixels pixels;
  EXPECT_TRUE(Win32TestDriver::ReadBitmapPixels(canvas.bitmap, pixels));
  return pixels;
}

void SetPixel32(Canvas& canvas, int x, int y, uint32_t value) {
  static_cast<uint32_t*>(canvas.memory)[static_cast<size_t>(canvas.height - 1 - y) * canvas.width + x] = value;
}

// Expects a 32-bit pixel within one step of each expected byte.
void ExpectNear(uint32_t actual, uint32_t expected, const char* what) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    EXPECT_LE(std::abs(a - e), 1) << what << std::hex << ": 0x" << actual << " against 0x" << expected;
  }
}

BLENDFUNCTION Blend(BYTE constantAlpha, BYTE format) { return BLENDFUNCTION{AC_SRC_OVER, 0, constantAlpha, format}; }

}  // namespace

TEST(Blits, BitBltConvertsBetweenDepths) {
  struct Case {
    int sourceBits;
    int targetBits;
    uint32_t expected;  // as ReadBitmapPixels gives it
  };
  // The source pixel is (0x40, 0x80, 0xC8); the 32-bit source holds it with
  // alpha 0x80, premultiplied as stored.
  const Case cases[] = {
      {32, 32, 0x804080C8u},  // copied as stored, alpha too
      {24, 32, 0x004080C8u},  // a plain GDI write: alpha 0
      {16, 32, 0x004284CEu},  // 5-5-5 widened by pixman
      {8, 32, 0x00797979u},   // the grey ramp's entry for the grey level
      {32, 24, 0xFF4080C8u},  // alpha dropped
      {24, 16, 0xFF4080C8u},  // 5-5-5, read back shifted
      {24, 8, 0xFF838383u},   // the nearest entry of the grey ramp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceBits) + " into " + std::to_string(c.targetBits));
    Canvas source(3, 2, c.sourceBits, c.sourceBits == 8 ? GreyRamp() : std::vector<RGBQUAD>{});
    Canvas target(3, 2, c.targetBits, c.targetBits == 8 ? GreyRamp() : std::vector<RGBQUAD>{});
    if (c.sourceBits == 32) {
      SetPixel32(source, 1, 1, 0x804080C8u);
    } else {
      // The 8-bit source stores the ramp's nearest entry, 0x79 for this colour.
      SetPixel(source.dc, 1, 1, c.sourceBits == 8 ? RGB(0x79, 0x79, 0x79) : RGB(0x40, 0x80, 0xC8));
    }
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 3, 2, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Read(target).At(1, 1), c.expected);
  }
}

TEST(Blits, MonochromeFollowsTheBackgroundAndTextColours) {
  // Colour into 1 bit: pixels equal to the source DC's background colour
  // become 1, all others 0.
  Canvas colour(3, 1, 24);
  SetPixel(colour.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(colour.dc, 1, 0, RGB(200, 100, 50));
  SetPixel(colour.dc, 2, 0, RGB(10, 20, 31));
  SetBkColor(colour.dc, RGB(10, 20, 30));
  Canvas mono(3, 1, 1, kMono);
  ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
  Win32TestDriver::BitmapPixels bits = Read(mono);
  EXPECT_EQ(bits.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bits.At(1, 0), 0xFF000000u);
  EXPECT_EQ(bits.At(2, 0), 0xFF000000u);

  // 1 bit into colour: 0 takes the destination's text colour, 1 its
  // background colour, whatever the bitmap's own table says.
  Canvas target(3, 1, 32);
  SetTextColor(target.dc, RGB(255, 0, 0));
  SetBkColor(target.dc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(target.dc, 0, 0, 3, 1, mono.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.Pixel32(0, 0), 0x000000FFu);
  EXPECT_EQ(target.Pixel32(1, 0), 0x00FF0000u);

  // 1 bit into 1 bit copies the bits.
  Canvas copy(3, 1, 1, kMono);
  ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 3, 1, mono.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(Read(copy).pixels, bits.pixels);
}

TEST(Blits, BitBltTakesLogicalCoordinatesAndTheDestinationClip) {
  Canvas source(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel32(source, x, y, 0xFF000000u | uint32_t(y * 4 + x + 1));
  Canvas target(6, 6);
  SetViewportOrgEx(target.dc, 1, 1, nullptr);
  SetViewportOrgEx(source.dc, -1, 0, nullptr);
  IntersectClipRect(target.dc, 0, 0, 2, 10);  // device columns 1 and 2
  // Logical source (1, 0) is pixel (0, 0); logical destination (0, 0) is
  // pixel (1, 1). The columns past the clip are left alone.
  ASSERT_TRUE(BitBlt(target.dc, 0, 0, 4, 4, source.dc, 1, 0, SRCCOPY));
  EXPECT_EQ(target.Pixel32(1, 1), 0xFF000001u);
  EXPECT_EQ(target.Pixel32(2, 4), 0xFF00000Eu);
  EXPECT_EQ(target.Drawn().size(), 8u);

  // Only what the source bitmap holds is copied.
  SetViewportOrgEx(source.dc, 0, 0, nullptr);
  Canvas other(6, 6);
  ASSERT_TRUE(BitBlt(other.dc, 0, 0, 6, 6, source.dc, 2, 3, SRCCOPY));
  EXPECT_EQ(other.Pixel32(0, 0), 0xFF00000Fu);
  EXPECT_EQ(other.Drawn().size(), 2u);
}

TEST(Blits, BitBltWithinOneBitmapReadsThePixelsFromBeforeIt) {
  Canvas canvas(5, 1);
  for (int x = 0; x < 5; ++x) SetPixel32(canvas, x, 0, 0xFF000000u | uint32_t(x + 1));
  ASSERT_TRUE(BitBlt(canvas.dc, 1, 0, 4, 1, canvas.dc, 0, 0, SRCCOPY));
  for (int x = 1; x < 5; ++x) EXPECT_EQ(canvas.Pixel32(x, 0), 0xFF000000u | uint32_t(x)) << x;
}

TEST(Blits, StretchBltPicksTheNearestPixelOrAveragesInHalftone) {
  Canvas source(4, 2);
  const uint32_t values[8] = {0xFF101010u, 0xFF202020u, 0xFF303030u, 0xFF404040u,
                              0xFF505050u, 0xFF606060u, 0xFF707070u, 0xFF808080u};
  for (int i = 0; i < 8; ++i) SetPixel32(source, i % 4, i / 4, values[i]);

  Canvas target(8, 4);
  EXPECT_EQ(SetStretchBltMode(target.dc, COLORONCOLOR), BLACKONWHITE);
  // Halving takes every other pixel, from the first.
  ASSERT_TRUE(StretchBlt(target.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(target.Pixel32(0, 0), 0xFF101010u);
  EXPECT_EQ(target.Pixel32(1, 0), 0xFF303030u);
  // Doubling repeats each pixel.
  ASSERT_TRUE(StretchBlt(target.dc, 0, 2, 4, 2, source.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(target.Pixel32(1, 3), 0xFF101010u);
  EXPECT_EQ(target.Pixel32(2, 2), 0xFF202020u);

  // HALFTONE averages: 2 x 2 into 1 x 1 gives the mean.
  EXPECT_EQ(SetStretchBltMode(target.dc, HALFTONE), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(target.dc, 5, 0, 1, 1, source.dc, 2, 0, 2, 2, SRCCOPY));
  ExpectNear(target.Pixel32(5, 0), 0xFF585858u, "2 x 2 mean");
  ASSERT_TRUE(StretchBlt(target.dc, 6, 0, 2, 1, source.dc, 0, 0, 4, 2, SRCCOPY));
  ExpectNear(target.Pixel32(6, 0), 0xFF383838u, "left mean");
  ExpectNear(target.Pixel32(7, 0), 0xFF585858u, "right mean");
}

TEST(Blits, AlphaBlendComposesPremultipliedPixels) {
  struct Case {
    uint32_t source;
    BYTE constantAlpha;
    BYTE format;
    uint32_t expected;  // the documented formula over 0xFF204060
  };
  const Case cases[] = {
      // Constant alpha only: every channel is s a + d (1 - a), a = 128/255.
      {0xFFC0C0C0u, 128, 0, 0xFF708090u},
      // Per-pixel alpha, premultiplied: s + d (1 - sa).
      {0x80606060u, 255, AC_SRC_ALPHA, 0xFF708090u},
      // Both: the source scaled by the constant first.
      {0x80606060u, 128, AC_SRC_ALPHA, 0xFF486078u},
      // Without AC_SRC_ALPHA a 32-bit source counts as opaque.
      {0x80606060u, 255, 0, 0xFF606060u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.constantAlpha) + " format " + std::to_string(c.format));
    Canvas source(1, 1), target(1, 1);
    SetPixel32(source, 0, 0, c.source);
    SetPixel32(target, 0, 0, 0xFF204060u);
    ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, Blend(c.constantAlpha, c.format)));
    ExpectNear(target.Pixel32(0, 0), c.expected, "blend");
  }
  // The destination's alpha is composed too: 0x80 over transparent black.
  Canvas source(1, 1), target(1, 1);
  SetPixel32(source, 0, 0, 0x80402010u);
  ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(target.Pixel32(0, 0), 0x80402010u);
  // A 24-bit source is opaque.
  Canvas rgb(1, 1, 24);
  SetPixel(rgb.dc, 0, 0, RGB(0xC0, 0xC0, 0xC0));
  ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 1, 1, rgb.dc, 0, 0, 1, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(target.Pixel32(0, 0), 0xFFC0C0C0u);
}

TEST(Blits, AlphaBlendStretchesToTheNearestPixelInEveryMode) {
  Canvas source(2, 1);
  SetPixel32(source, 0, 0, 0xFF000000u);
  SetPixel32(source, 1, 0, 0xFFFFFFFFu);
  Canvas target(4, 1);
  SetStretchBltMode(target.dc, HALFTONE);
  ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 4, 1, source.dc, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(target.Pixel32(1, 0), 0xFF000000u);
  EXPECT_EQ(target.Pixel32(2, 0), 0xFFFFFFFFu);
}

TEST(Blits, AlphaBlendFailsWhenTheSourceRectangleLeavesTheBitmap) {
  Canvas source(4, 4), target(4, 4);
  source.Clear32(0xFFFFFFFFu);
  const BLENDFUNCTION blend = Blend(255, AC_SRC_ALPHA);
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 1, 0, 4, 4, blend));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, -1, 0, 2, 2, blend));
  // The source DC's origin counts: logical (0, 0) is pixel (1, 1) here.
  SetViewportOrgEx(source.dc, 1, 1, nullptr);
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 4, 4, blend));
  EXPECT_EQ(target.Drawn(), std::vector<std::string>());
  EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, 3, 3, source.dc, 0, 0, 3, 3, blend));
  EXPECT_EQ(target.Drawn().size(), 9u);
}

TEST(Blits, BadArgumentsFailAndDrawNothing) {
  Canvas source(2, 2), target(2, 2);
  source.Clear32(0xFFFFFFFFu);
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 0x00EE0086 /* SRCPAINT */));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, -2, 2, source.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(StretchBlt(target.dc, 0, 0, 2, 2, source.dc, 2, 0, -2, 2, SRCCOPY));
  const BLENDFUNCTION add = {1, 0, 255, AC_SRC_ALPHA};
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 2, 2, add));
  EXPECT_EQ(target.Drawn(), std::vector<std::string>());
  // Empty rectangles draw nothing and succeed.
  EXPECT_TRUE(StretchBlt(target.dc, 0, 0, 0, 2, source.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 2, 0, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.Drawn(), std::vector<std::string>());
}
