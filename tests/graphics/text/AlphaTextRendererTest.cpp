// Text on 32-bit bitmap surfaces against the same calls on a plain context
// over the same memory: the colour bytes must agree, the alpha must follow
// the coverage.
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/text/AlphaTextRenderer.h"
#include "graphics/text/AlphaTextScratch.h"
#include "graphics/text/Font.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"
#include "tests/graphics/text/support/FontTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CAlphaTextScratch;
using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::CFont;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::CTextFormat;
using Pollux::Graphics::IDrawSurface;

constexpr int kWidth = 64;
constexpr int kHeight = 32;
const CRGBColor kTextColor(200, 100, 50);

typedef std::function<void(IDrawSurface&)> Drawing;

// "Centred" in the middle of an area 10^8 pixels a side, the surface's
// origin moved so that the area's middle is the bitmap's.
void DrawCentredInHugeArea(IDrawSurface& surface) {
  surface.OffsetOrigin(C2DVector(kWidth / 2 - 50000000, kHeight / 2 - 50000000));
  surface.DrawTextInRectangle(
      "Centred", C2DRectangle(0, 0, 100000000, 100000000),
      Pollux::Graphics::CTextFormat(Pollux::Graphics::kTextSingleLine, Pollux::Graphics::kTextVerticalCenter,
                                    Pollux::Graphics::kTextHorizontalCenter));
}

class AlphaText : public ::testing::Test {
 protected:
  AlphaText() : font(FontTest::Described("Segoe UI", -14)) {}

  // Prepares a surface as a label does: font, colour, transparent background.
  void Prepare(IDrawSurface& surface, const CRGBColor& color = kTextColor) {
    surface.SetFont(font);
    surface.SetColor(color);
    surface.SetTextBackgroundTransparent(true);
  }

  // The pixels after drawing on a 32-bit bitmap surface (the alpha path).
  std::vector<uint32_t> OnBitmap(uint32_t background, const Drawing& draw) {
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    SurfaceTest::CPixels32 pixels(bitmap.GetBits(), kWidth, kHeight);
    pixels.Fill(background);
    {
      std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
      EXPECT_NE(surface->GetBitmap(), nullptr);
      Prepare(*surface);
      draw(*surface);
    }
    return Snapshot(pixels);
  }

  // The pixels after the same drawing through a plain context on the same
  // kind of memory (native text output).
  std::vector<uint32_t> OnPlainContext(uint32_t background, const Drawing& draw,
                                       const CRGBColor& color = kTextColor) {
    SurfaceTest::CSurfaceCanvas canvas(kWidth, kHeight);
    canvas.pixels.Fill(background);
    EXPECT_EQ(canvas.surface->GetBitmap(), nullptr);
    Prepare(*canvas.surface, color);
    draw(*canvas.surface);
    return Snapshot(canvas.pixels);
  }

  static std::vector<uint32_t> Snapshot(const SurfaceTest::CPixels32& pixels) {
    std::vector<uint32_t> all;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) all.push_back(pixels.At(x, y));
    return all;
  }

  static std::vector<uint32_t> Colours(std::vector<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
  }

  // On a transparent picture every pixel is the colour a plain context
  // draws, with the coverage of the same text drawn white as alpha (never
  // below a colour byte); answers how many pixels the text shows on.
  int ExpectCoverageAsAlpha(const Drawing& draw) {
    const std::vector<uint32_t> drawn = OnBitmap(0, draw);
    const std::vector<uint32_t> colour = OnPlainContext(0, draw);
    const std::vector<uint32_t> coverage = OnPlainContext(0, draw, CRGBColor(255, 255, 255));
    int glyphPixels = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const uint32_t c = colour[i] & 0xFFFFFF, m = coverage[i];
      const uint32_t cover = (((m >> 16) & 0xFF) + 2 * ((m >> 8) & 0xFF) + (m & 0xFF)) >> 2;
      const uint32_t alpha = std::max({cover, c >> 16, (c >> 8) & 0xFF, c & 0xFF});
      if (drawn[i] != ((alpha << 24) | c)) {
        ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << std::hex << drawn[i] << " for "
                      << ((alpha << 24) | c);
        break;
      }
      if (alpha != 0) ++glyphPixels;
    }
    return glyphPixels;
  }

  CFont font;
};

TEST_F(AlphaText, OnATransparentPictureGlyphsTakeTheirCoverageAsAlpha) {
  EXPECT_GT(ExpectCoverageAsAlpha([](IDrawSurface& surface) { surface.DrawText("Ag#", C2DPoint(3, 2)); }), 20);
}

// A formatted text is captured only where its lines reach, however large its
// area: in every alignment, on several lines, wrapped and turned, each pixel
// is still the one the text's whole area would give.
TEST_F(AlphaText, AFormattedTextKeepsEveryPixelItsLinesReach) {
  using namespace Pollux::Graphics;
  CFont small(FontTest::Described("Segoe UI", -10));
  CFont up(FontTest::Described("Segoe UI", -10, 90.0f));
  CFont slanted(FontTest::Described("Segoe UI", -10, 30.0f));
  struct Case {
    const char* text;
    CFont* font;
    C2DRectangle area;
    CTextFormat format;
  };
  const Case cases[] = {
      {"Top left", &small, C2DRectangle(2, 1, 60, 30), CTextFormat(kTextSingleLine, kTextTop, kTextLeft)},
      // Centred with an odd and an even spare width and height.
      {"Middle", &small, C2DRectangle(1, 1, 61, 29),
       CTextFormat(kTextSingleLine, kTextVerticalCenter, kTextHorizontalCenter)},
      {"Middle", &small, C2DRectangle(0, 0, 62, 30),
       CTextFormat(kTextSingleLine, kTextVerticalCenter, kTextHorizontalCenter)},
      {"Corner", &small, C2DRectangle(0, 0, kWidth, kHeight), CTextFormat(kTextSingleLine, kTextBottom, kTextRight)},
      // An area far wider than the picture, the text in its middle.
      {"Wide area", &small, C2DRectangle(-300, 4, 664, 20),
       CTextFormat(kTextSingleLine, kTextTop, kTextHorizontalCenter)},
      // Two lines, each centred; vertical alignment ignored.
      {"Two\nlines", &small, C2DRectangle(0, 0, kWidth, kHeight), CTextFormat(0, kTextBottom, kTextHorizontalCenter)},
      {"Words that wrap", &small, C2DRectangle(0, 0, 56, kHeight), CTextFormat(kTextWordWrap, kTextTop, kTextRight)},
      {"Up", &up, C2DRectangle(4, 0, 40, kHeight), CTextFormat()},
      {"Turn", &slanted, C2DRectangle(0, 0, kWidth, kHeight), CTextFormat()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_GT(ExpectCoverageAsAlpha([&c](IDrawSurface& surface) {
                surface.SetFont(*c.font);
                surface.DrawTextInRectangle(c.text, c.area, c.format);
              }),
              10);
  }
  EXPECT_GT(ExpectCoverageAsAlpha([](IDrawSurface& surface) { DrawCentredInHugeArea(surface); }), 10);
}

TEST_F(AlphaText, LandsWhereAPlainContextPutsItAndKeepsAnOpaquePictureOpaque) {
  const uint32_t background = 0xFF304050;
  const Drawing cases[] = {
      [](IDrawSurface& surface) { surface.DrawText("Label", C2DPoint(20, 10)); },
      [](IDrawSurface& surface) {
        surface.OffsetOrigin(C2DVector(3, -2));
        surface.DrawText("Label", C2DPoint(20, 10));
      },
      // Starting left of and above the bitmap: only the part inside merges.
      [](IDrawSurface& surface) { surface.DrawText("Wide", C2DPoint(-6, -4)); },
      [](IDrawSurface& surface) {
        surface.DrawTextInRectangle("Centred", C2DRectangle(4, 4, 56, 24),
                                    Pollux::Graphics::CTextFormat(Pollux::Graphics::kTextSingleLine,
                                                                  Pollux::Graphics::kTextVerticalCenter,
                                                                  Pollux::Graphics::kTextHorizontalCenter));
      },
      // Centred in an area of 10^8 pixels a side whose middle falls on the
      // bitmap's.
      [](IDrawSurface& surface) { DrawCentredInHugeArea(surface); },
  };
  int index = 0;
  for (const Drawing& draw : cases) {
    const std::vector<uint32_t> drawn = OnBitmap(background, draw);
    const std::vector<uint32_t> expected = OnPlainContext(background, draw);
    EXPECT_NE(Colours(expected), Colours(std::vector<uint32_t>(drawn.size(), background))) << index;
    EXPECT_EQ(Colours(drawn), Colours(expected)) << "case " << index;
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](uint32_t p) { return (p >> 24) == 0xFF; })) << index;
    ++index;
  }
}

TEST_F(AlphaText, AnOpaqueBackgroundTakesTheSurfacesFillColourAsOnAPlainContext) {
  const uint32_t background = 0xFF304050;
  const Drawing draw = [](IDrawSurface& surface) {
    surface.SetFillColor(CRGBColor(20, 160, 90));
    surface.SetTextBackgroundTransparent(false);
    surface.DrawText("Box", C2DPoint(6, 5));
  };
  const std::vector<uint32_t> drawn = OnBitmap(background, draw);
  const std::vector<uint32_t> expected = OnPlainContext(background, draw);
  const std::vector<uint32_t> colours = Colours(expected);
  EXPECT_GT(std::count(colours.begin(), colours.end(), 0x14A05Au), 20) << "the box behind the text";
  EXPECT_EQ(Colours(drawn), Colours(expected));
  EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](uint32_t p) { return (p >> 24) == 0xFF; }));
}

TEST_F(AlphaText, RotatedTextLandsWhereAPlainContextPutsIt) {
  font.SetAngle(90.0f);
  const Drawing draw = [](IDrawSurface& surface) { surface.DrawText("Up", C2DPoint(10, 28)); };
  const std::vector<uint32_t> drawn = OnBitmap(0xFF000000, draw);
  const std::vector<uint32_t> expected = OnPlainContext(0xFF000000, draw);
  EXPECT_NE(Colours(expected), std::vector<uint32_t>(expected.size(), 0));
  EXPECT_EQ(Colours(drawn), Colours(expected));
}

TEST_F(AlphaText, NothingChangesOutsideTheClip) {
  const uint32_t background = 0x80402010;
  const std::vector<uint32_t> drawn = OnBitmap(background, [](IDrawSurface& surface) {
    surface.IntersectClipRectangle(C2DRectangle(0, 0, 26, kHeight));
    surface.DrawText("Clipped text", C2DPoint(8, 8));
  });
  int changedInside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = drawn[static_cast<size_t>(y) * kWidth + x];
      if (x >= 26) {
        ASSERT_EQ(pixel, background) << x << "," << y;
      } else if (pixel != background) {
        ++changedInside;
      }
    }
  }
  EXPECT_GT(changedInside, 0);
}

TEST_F(AlphaText, AHugeAreaCapturesOnlyWhatTheClipLetsThrough) {
  const std::vector<uint32_t> whole =
      OnBitmap(0xFF000000, [](IDrawSurface& surface) { DrawCentredInHugeArea(surface); });
  Win32TestDriver::ResetPeakBitmapBytes();
  const uint64_t before = Win32TestDriver::BitmapBytes();
  const std::vector<uint32_t> part = OnBitmap(0xFF000000, [](IDrawSurface& surface) {
    surface.IntersectClipRectangle(C2DRectangle(20, 0, 10, kHeight));
    DrawCentredInHugeArea(surface);
  });
  // The picture drawn into, and a capture and a mask of 10 x 32 pixels.
  EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, uint64_t{kWidth * kHeight * 4 + 2 * 10 * kHeight * 4 + 1024});
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * kWidth + x;
      const bool inside = x >= 20 && x < 30;
      ASSERT_EQ(part[at], inside ? whole[at] : 0xFF000000u) << x << "," << y;
      if (inside && part[at] != 0xFF000000u) ++changed;
    }
  }
  EXPECT_GT(changed, 0);
}

TEST_F(AlphaText, AnAreaOutsideTheBitmapDrawsNothingAndNothingLeaks) {
  font.GetHandle();  // the test's own font, made once
  const int before = Win32TestDriver::CountGdiObjects();
  const uint32_t background = 0x11223344;
  const std::vector<uint32_t> outside = OnBitmap(background, [](IDrawSurface& surface) {
    surface.DrawText("Far", C2DPoint(kWidth, 0));
    surface.DrawText("Below", C2DPoint(0, kHeight + 1));
    surface.DrawText(nullptr, C2DPoint(0, 0));
  });
  EXPECT_EQ(outside, std::vector<uint32_t>(outside.size(), background));
  OnBitmap(background, [](IDrawSurface& surface) {
    surface.IntersectClipRectangle(C2DRectangle(2, 2, 20, 20));
    surface.DrawText("Seen", C2DPoint(1, 1));
  });
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), before);
}

// A surface keeps its scratch pictures from one text to the next: texts of
// other sizes, fonts, colours, clips and background modes after one another
// on one surface leave each the pixels the same text leaves on a new surface
// over the same picture.
TEST(AlphaTextKeptScratch, EachTextDrawsAsOnANewSurface) {
  constexpr int width = 260, height = 140;
  CFont small(FontTest::Described("Segoe UI", -12));
  CFont tall(FontTest::Described("Segoe UI", -26));
  CFont turned(FontTest::Described("Segoe UI", -14, 90.0f));
  const CRGBColor orange(200, 100, 50), green(20, 220, 90), white(255, 255, 255);
  const CTextFormat centred(Pollux::Graphics::kTextSingleLine, Pollux::Graphics::kTextVerticalCenter,
                            Pollux::Graphics::kTextHorizontalCenter);
  const auto use = [](IDrawSurface& surface, CFont& font, const CRGBColor& colour, bool transparent = true) {
    surface.SetFont(font);
    surface.SetColor(colour);
    surface.SetTextBackgroundTransparent(transparent);
  };
  const Drawing steps[] = {
      [&](IDrawSurface& s) { use(s, small, orange), s.DrawText("Label", C2DPoint(5, 5)); },
      // Wider, then taller than any before: the scratch grows.
      [&](IDrawSurface& s) { use(s, small, green), s.DrawText("A much wider label text", C2DPoint(10, 20)); },
      [&](IDrawSurface& s) { use(s, tall, orange), s.DrawText("Tall", C2DPoint(30, 30)); },
      // Smaller than the scratch, through a moved origin and a rectangle.
      [&](IDrawSurface& s) {
        use(s, small, white);
        s.OffsetOrigin(C2DVector(7, 3));
        s.IntersectClipRectangle(C2DRectangle(0, 0, 60, 80));
        s.DrawText("Clipped label text", C2DPoint(20, 50));
      },
      // A clip of two boxes, then none at the same place.
      [&](IDrawSurface& s) {
        use(s, small, orange);
        HRGN two = CreateRectRgn(0, 0, 30, height);
        HRGN second = CreateRectRgn(45, 0, 70, height);
        CombineRgn(two, two, second, RGN_OR);
        ExtSelectClipRgn(s.GetHandle(), two, RGN_AND);
        DeleteObject(second);
        DeleteObject(two);
        s.DrawText("Two boxes clip", C2DPoint(4, 62));
      },
      [&](IDrawSurface& s) { use(s, small, green), s.DrawText("No clip again", C2DPoint(4, 62)); },
      // An opaque background, then a transparent one.
      [&](IDrawSurface& s) { use(s, tall, white, false), s.DrawText("Opaque", C2DPoint(110, 2)); },
      [&](IDrawSurface& s) { use(s, small, orange), s.DrawText("Transparent", C2DPoint(112, 12)); },
      [&](IDrawSurface& s) { use(s, turned, green), s.DrawText("Up", C2DPoint(185, 85)); },
      // The whole picture, too large to keep; then kept ones again, one
      // starting off the picture.
      [&](IDrawSurface& s) { use(s, tall, orange), DrawCentredInHugeArea(s); },
      [&](IDrawSurface& s) {
        use(s, small, white), s.DrawTextInRectangle("Centred", C2DRectangle(120, 40, 70, 30), centred);
      },
      [&](IDrawSurface& s) { use(s, small, green), s.DrawText("Off the edge", C2DPoint(-12, -4)); },
  };
  // A picture of every alpha, premultiplied.
  CDIBBitmap kept(C2DSize(width, height), 32);
  SurfaceTest::CPixels32 keptPixels(kept.GetBits(), width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = (x * 5 + y * 3) & 0xFF;
      keptPixels.At(x, y) = (alpha << 24) | ((alpha * 3 / 4) << 16) | ((alpha / 2) << 8) | (alpha * (x & 3) / 4);
    }
  }
  std::unique_ptr<IDrawSurface> keptSurface(kept.CreateDrawSurface(nullptr));
  int index = 0;
  for (const Drawing& step : steps) {
    CDIBBitmap fresh(C2DSize(width, height), 32);
    SurfaceTest::CPixels32 freshPixels(fresh.GetBits(), width, height);
    std::vector<uint32_t> before;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) before.push_back(freshPixels.At(x, y) = keptPixels.At(x, y));
    {
      std::unique_ptr<IDrawSurface> surface(fresh.CreateDrawSurface(nullptr));
      step(*surface);
    }
    keptSurface->SaveState();
    step(*keptSurface);
    keptSurface->RestoreState();
    int changed = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(keptPixels.At(x, y), freshPixels.At(x, y)) << "step " << index << " at " << x << "," << y;
        if (freshPixels.At(x, y) != before[static_cast<size_t>(y) * width + x]) ++changed;
      }
    }
    EXPECT_GT(changed, 10) << "step " << index;
    ++index;
  }
}

// The kept scratch holds no font between texts, is no larger than a kept
// area, and goes with the surface; a larger area's scratch goes at once.
TEST(AlphaTextKeptScratch, HoldsNoFontAndOnlyWhatItMayKeep) {
  constexpr int width = 400, height = 300;
  CFont other(FontTest::Described("Segoe UI", -12));
  other.GetHandle();
  const int objectsBefore = Win32TestDriver::CountGdiObjects();
  {
    CDIBBitmap bitmap(C2DSize(width, height), 32);
    const uint64_t withPicture = Win32TestDriver::BitmapBytes();
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    surface->SetTextBackgroundTransparent(true);
    HFONT drawnWith = nullptr;
    {
      CFont font(FontTest::Described("Segoe UI", -14));
      drawnWith = font.GetHandle();
      surface->SetFont(font);
      surface->DrawText("Label", C2DPoint(10, 10));
      surface->SetFont(other);
    }
    // The font drawn with is gone: nothing held it.
    EXPECT_FALSE(FontTest::IsFont(drawnWith));
    const uint64_t withScratch = Win32TestDriver::BitmapBytes();
    EXPECT_GT(withScratch, withPicture);
    EXPECT_LE(withScratch - withPicture, uint64_t{2 * 4 * CAlphaTextScratch::kKeptPixels});
    // Lines over most of the picture reach too far to keep.
    std::string everywhere;
    for (int line = 0; line < 20; ++line) everywhere += "Everywhere, on every line\n";
    Win32TestDriver::ResetPeakBitmapBytes();
    surface->DrawTextInRectangle(everywhere.c_str(), C2DRectangle(0, 0, width, height), CTextFormat());
    EXPECT_GT(Win32TestDriver::PeakBitmapBytes(), withScratch + 2 * 4 * uint64_t{CAlphaTextScratch::kKeptPixels});
    EXPECT_EQ(Win32TestDriver::BitmapBytes(), withScratch);
  }
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objectsBefore);
}

// A short text in an area of a million pixels starts and merges only the
// pixels its lines can reach: the scratch it makes is a few times the text's
// own box, not the area.
TEST(AlphaTextWork, AShortTextInAHugeAreaWorksOnlyWhereItsLinesReach) {
  using namespace Pollux::Graphics;
  constexpr int side = 1024;
  CFont font(FontTest::Described("Segoe UI", -14));
  CDIBBitmap bitmap(C2DSize(side, side), 32);
  SurfaceTest::CPixels32 pixels(bitmap.GetBits(), side, side);
  struct Case {
    const char* text;
    CTextFormat format;
  };
  const Case cases[] = {
      {"Hi", CTextFormat(kTextSingleLine, kTextVerticalCenter, kTextHorizontalCenter)},
      {"Hi", CTextFormat(kTextSingleLine, kTextBottom, kTextRight)},
      {"Two\nlines", CTextFormat(kTextWordWrap, kTextTop, kTextLeft)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pixels.Fill(0);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    surface->SetFont(font);
    surface->SetTextBackgroundTransparent(true);
    const C2DSize text = surface->GetWrappedTextSize(c.text, c.format, side);
    const uint64_t before = Win32TestDriver::BitmapBytes();
    Win32TestDriver::ResetPeakBitmapBytes();
    surface->DrawTextInRectangle(c.text, C2DRectangle(0, 0, side, side), c.format);
    // A capture and a mask.
    EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, uint64_t{2 * 4 * 4} * text.width * text.height);
    int drawn = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) drawn += pixels.At(x, y) != 0;
    EXPECT_GT(drawn, 10);
  }
}

// Surfaces made under a picture budget count the pictures their scratch
// keeps in it. Past its limit (a skin that filled the budget first), the
// pictures are not kept and each text draws through pictures of the
// budget's pool: the text draws as it would otherwise, and once the pool
// holds them, texts make no picture, context or font.
TEST(AlphaTextKeptScratch, CountsInTheBudgetOfItsSurfaceAndDrawsThroughThePoolWhenRefused) {
  using Pollux::Graphics::CPictureBudget;
  using Pollux::Graphics::CPictureBudgetScope;
  using Pollux::Graphics::PictureBytes;
  using Win32TestDriver::GdiObjectKind;
  constexpr int width = 120, height = 48;
  CFont font(FontTest::Described("Segoe UI", -14)), large(FontTest::Described("Segoe UI", -20));
  // Two labels of other sizes and fonts, as a paint of a few widgets draws.
  const auto drawLabels = [&](IDrawSurface& surface) {
    surface.SetColor(kTextColor);
    surface.SetTextBackgroundTransparent(true);
    surface.SetFont(font);
    surface.DrawText("Label", C2DPoint(6, 4));
    surface.SetFont(large);
    surface.DrawText("Wider label", C2DPoint(4, 20));
  };
  const auto fill = [](CDIBBitmap& bitmap) {
    SurfaceTest::CPixels32 pixels(bitmap.GetBits(), width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.At(x, y) = uint32_t((x * 7 + y * 3) & 0xFF) << 24;
  };
  CDIBBitmap expected(C2DSize(width, height), 32), first(C2DSize(width, height), 32),
      second(C2DSize(width, height), 32);
  fill(expected), fill(first), fill(second);
  {
    std::unique_ptr<IDrawSurface> plain(expected.CreateDrawSurface(nullptr));
    drawLabels(*plain);
  }
  const auto same = [&expected](CDIBBitmap& drawn) {
    return std::memcmp(drawn.GetBits(), expected.GetBits(), size_t{width} * height * 4) == 0;
  };

  // The pictures the labels keep, measured under a budget of their own.
  uint64_t scratch = 0;
  {
    auto probe = std::make_shared<CPictureBudget>();
    std::unique_ptr<IDrawSurface> surface;
    {
      const CPictureBudgetScope scope(probe);
      surface.reset(first.CreateDrawSurface(nullptr));
    }
    drawLabels(*surface);
    scratch = probe->GetKept();
    const C2DSize scratchSize =
        dynamic_cast<Pollux::Graphics::CDrawSurface&>(*surface).GetAlphaTextScratch().GetKeptSize();
    EXPECT_EQ(scratch, 2 * PictureBytes(scratchSize)) << "a capture and a mask";
    EXPECT_GT(scratch, 0u);
  }
  fill(first);

  // Room for one surface's pictures only.
  auto budget = std::make_shared<CPictureBudget>(scratch + scratch / 4);
  std::unique_ptr<IDrawSurface> kept, refused;
  {
    const CPictureBudgetScope scope(budget);
    kept.reset(first.CreateDrawSurface(nullptr));
    refused.reset(second.CreateDrawSurface(nullptr));
  }
  drawLabels(*kept);
  EXPECT_TRUE(same(first));
  EXPECT_EQ(budget->GetKept(), scratch);
  EXPECT_EQ(budget->GetScratch(), 0u);
  const uint64_t bytes = Win32TestDriver::BitmapBytes();
  uint64_t made = 0, contexts = 0, fonts = 0;
  for (int paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    fill(second);
    drawLabels(*refused);
    EXPECT_TRUE(same(second));
    EXPECT_EQ(budget->GetKept(), scratch);
    EXPECT_GT(budget->GetKeptRefusals(), 0);
    // What stays is the pool's pictures.
    EXPECT_GT(budget->GetScratch(), 0u);
    EXPECT_EQ(Win32TestDriver::BitmapBytes(), bytes + budget->GetScratch());
    if (paint == 0) {
      made = Win32TestDriver::BitmapsMade();
      contexts = Win32TestDriver::CountGdiObjectsMade(GdiObjectKind::DeviceContext);
      fonts = Win32TestDriver::CountGdiObjectsMade(GdiObjectKind::Font);
    }
    EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "no picture made after the first paint";
    EXPECT_EQ(Win32TestDriver::CountGdiObjectsMade(GdiObjectKind::DeviceContext), contexts) << "nor a context";
    EXPECT_EQ(Win32TestDriver::CountGdiObjectsMade(GdiObjectKind::Font), fonts) << "nor a font";
  }
  // A text in the caller's font, not the scratch's own, let go of it at its
  // end.
  const auto& held = dynamic_cast<Pollux::Graphics::CDrawSurface&>(*refused).GetAlphaTextScratch();
  for (HDC dc : {held.GetCaptureContext(), held.GetMaskContext()})
    for (const CFont* used : {&font, &large}) EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), used->GetHandle());

  kept.reset();
  EXPECT_EQ(budget->GetKept(), 0u);
  refused.reset();
  EXPECT_EQ(budget->GetKept(), 0u);
}

// A scratch that could not grow starts again from nothing: its new contexts
// take the colours set next, the opaque background's included.
TEST(AlphaTextKeptScratch, AfterAFailedReserveAnOpaqueBackgroundTakesItsColourAgain) {
  constexpr int width = 60, height = 24;
  const COLORREF green = RGB(20, 160, 90);
  CFont font(FontTest::Described("Segoe UI", -14));
  CDIBBitmap compatible(C2DSize(4, 4), 32);
  std::unique_ptr<IDrawSurface> surface(compatible.CreateDrawSurface(nullptr));
  CAlphaTextScratch scratch;
  ASSERT_TRUE(scratch.Reserve(C2DSize(width, height), surface->GetHandle()));
  scratch.SetBackgroundColor(green);
  // More than the system makes.
  EXPECT_FALSE(scratch.Reserve(C2DSize(30000, 30000), surface->GetHandle()));
  ASSERT_TRUE(scratch.Reserve(C2DSize(width, height), surface->GetHandle()));
  scratch.SetFont(static_cast<HFONT>(font.GetHandle()), FontTest::Read(static_cast<HFONT>(font.GetHandle())));
  scratch.SetTextColor(RGB(255, 255, 255));
  scratch.SetBackgroundColor(green);
  scratch.SetBackgroundMode(OPAQUE);
  TextOutA(scratch.GetCaptureContext(), 2, 2, "Box", 3);
  // White glyphs in a green box.
  int greenPixels = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) greenPixels += (scratch.GetCaptureRow(y)[x] & 0x00FFFFFFu) == 0x14A05Au;
  EXPECT_GT(greenPixels, 50);
}

}  // namespace
