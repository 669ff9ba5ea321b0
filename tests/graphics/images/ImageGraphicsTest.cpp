#include "graphics/images/ImageGraphics.h"

#include "graphics/bitmaps/Region.h"
#include "graphics/images/PictureBudget.h"
#include "core/system/MemMessageLog.h"
#include "graphics/surfaces/DrawArea.h"
#include "tests/graphics/images/support/ImageTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Pollux::Graphics::CImageGraphics;
using Pollux::Graphics::CSharedImage;
using ImageTest::CCanvas;
using Strings = std::vector<std::string>;

namespace {

using ImageTest::CRedrawCount;

TEST(ImageGraphics, RepeatTilesThePatternFromTheOrigin) {
  std::unique_ptr<CSharedImage> image(ImageTest::MakeImage(10, 10));
  CImageGraphics graphics;
  graphics.SetImage(image.get(), nullptr);
  graphics.SetSize({40, 20});
  graphics.SetFillMode(CImageGraphics::kFillRepeat);
  Pollux::Graphics::CSimple2DRegion area(Pollux::Core::C2DRectangle(15, 5, 20, 10));
  CCanvas canvas;
  graphics.Draw(*canvas, &area);
  EXPECT_EQ(canvas->Calls(), Strings({"5,5 5x5 -> 15,5", "0,5 10x5 -> 20,5", "0,5 5x5 -> 30,5",  //
                                      "5,0 5x5 -> 15,10", "0,0 10x5 -> 20,10", "0,0 5x5 -> 30,10"}));
  // Hit tests fold the point into the pattern.
  EXPECT_TRUE(graphics.HitTest({37, 13}));
  graphics.SetImage(nullptr, nullptr);
  CCanvas empty;
  graphics.Draw(*empty, nullptr);
  EXPECT_TRUE(empty->Calls().empty());
  EXPECT_FALSE(graphics.HitTest({1, 1}));
  // However large the graphics, a draw tiles only what it shows: 7 x 7
  // tiles cover a 64 x 64 canvas.
  graphics.SetImage(image.get(), nullptr);
  graphics.SetSize({100000000, 100000000});
  CCanvas huge;
  graphics.Draw(*huge, nullptr);
  EXPECT_EQ(huge->drawns.size(), 49u);
}

TEST(ImageGraphics, PlainShowsTheAreaOfThePictureAtItsNaturalSize) {
  std::unique_ptr<CSharedImage> image(ImageTest::MakeImage(10, 8));
  CImageGraphics graphics;
  EXPECT_TRUE(graphics.IsTransparent());  // the empty picture at construction
  graphics.SetImage(image.get(), nullptr);
  graphics.FitSizeToImage();
  EXPECT_EQ(graphics.GetSize(), Pollux::Core::C2DSize(10, 8));
  EXPECT_FALSE(graphics.IsTransparent());
  Pollux::Graphics::CSimple2DRegion area(Pollux::Core::C2DRectangle(4, 2, 20, 3));
  CCanvas canvas;
  graphics.Draw(*canvas, &area);
  EXPECT_EQ(canvas->Calls(), Strings({"4,2 6x3 -> 4,2"}));
  EXPECT_TRUE(graphics.HitTest({9, 7}));
  EXPECT_FALSE(graphics.HitTest({10, 7}));
}

TEST(ImageGraphics, StretchComposesOnceAndHitsEverywhere) {
  std::unique_ptr<CSharedImage> image(ImageTest::MakeImage(2, 2, 0xFFFF0000));
  CImageGraphics graphics;
  CRedrawCount redraws(graphics);
  graphics.SetFillMode(CImageGraphics::kFillStretch);
  graphics.SetFillMode(CImageGraphics::kFillStretch);
  EXPECT_EQ(redraws.count, 1);
  graphics.SetImage(image.get(), nullptr);
  CCanvas zero;
  graphics.Draw(*zero, nullptr);  // 0 x 0: nothing
  EXPECT_TRUE(zero->Calls().empty());
  graphics.SetSize({8, 4});
  CCanvas canvas(8, 4);
  graphics.Draw(*canvas, nullptr);
  ASSERT_EQ(canvas->Calls(), Strings({"0,0 8x4 -> 0,0"}));
  const HBITMAP composition = canvas->drawns[0].picture;
  const auto* pixels = static_cast<const uint32_t*>(canvas.bits);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(pixels[i] & 0xFFFFFF, 0xFF0000u) << i;
  // The same size and picture reuse the composition; a new size remakes it.
  CCanvas again(8, 4);
  graphics.Draw(*again, nullptr);
  EXPECT_EQ(again->drawns[0].picture, composition);
  EXPECT_TRUE(graphics.HitTest({-3, 100}));
  // An alpha picture is blended.
  graphics.SetAlphaImage(image.get(), nullptr, 255);
  CCanvas blended(8, 4);
  graphics.Draw(*blended, nullptr);
  EXPECT_EQ(blended->Calls(), Strings({"0,0 8x4 -> 0,0 @255"}));

  // Past 4096 x 4096 pixels, on a 64 x 64 canvas: a composition of the part
  // drawn, from which a part of that part is drawn again.
  graphics.SetSize({100000000, 100000000});
  CCanvas huge;
  Win32TestDriver::ResetPeakBitmapBytes();
  const uint64_t before = Win32TestDriver::BitmapBytes();
  graphics.Draw(*huge, nullptr);
  ASSERT_EQ(huge->Calls(), Strings({"0,0 64x64 -> 0,0 @255"}));
  EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 64u * 64u * 4u + 1024u);
  Pollux::Graphics::CSimple2DRegion inside(Pollux::Core::C2DRectangle(8, 8, 20, 20));
  graphics.Draw(*huge, &inside);
  ASSERT_EQ(huge->drawns.size(), 2u);
  EXPECT_EQ(huge->drawns[1].picture, huge->drawns[0].picture);
  EXPECT_EQ(huge->drawns[1].call, "8,8 20x20 -> 8,8 @255");
}

TEST(ImageGraphics, AStretchComposedInPartsPutsEachPixelWhereTheWholeStretchPutsIt) {
  // Red, green and blue columns stretched 100 times (composed whole) and
  // 10^7 times (composed for the part drawn): the canvas shows the edge
  // between red and green at the same place.
  void* bits = nullptr;
  HBITMAP columns = GraphicsTest::MakeDib(3, 1, 32, &bits);
  auto* pixels = static_cast<uint32_t*>(bits);
  pixels[0] = 0xFFFF0000u, pixels[1] = 0xFF00FF00u, pixels[2] = 0xFF0000FFu;
  CSharedImage image(columns);
  for (int scale : {100, 10000000}) {
    SCOPED_TRACE(scale);
    CImageGraphics graphics;
    graphics.SetImage(&image, nullptr);
    graphics.SetFillMode(CImageGraphics::kFillStretch);
    graphics.SetSize({3 * scale, 2 * scale});
    CCanvas canvas;
    // The canvas's column 32 is the stretch's column scale: the first green one.
    canvas->OffsetOrigin(Pollux::Core::C2DVector(32 - scale, 0));
    graphics.Draw(*canvas, nullptr);
    const auto* drawn = static_cast<const uint32_t*>(canvas.bits);
    for (int row : {0, 63}) {
      EXPECT_EQ(drawn[row * 64 + 31] & 0xFFFFFFu, 0xFF0000u) << row;
      EXPECT_EQ(drawn[row * 64 + 32] & 0xFFFFFFu, 0x00FF00u) << row;
    }
  }
}

}  // namespace

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CImageCatalog;
using Pollux::Graphics::CPictureBudget;
using Pollux::Graphics::CPictureBudgetScope;
using Pollux::Graphics::PictureBytes;

// The picture kinds a graphics repeats or stretches, as the skin makes them.
struct SPictureKind {
  const char* name;
  int bitsPerPixel;
  // Alpha of the pixels: 255, 0 or 255 (a mask merged into the picture, with
  // its hit-test mask), or varying.
  enum { kOpaque, kMasked, kVarying } alpha;
  int opacity;  // -1: drawn as a plain copy
};

const SPictureKind kPictureKinds[] = {
    {"opaque", 32, SPictureKind::kOpaque, -1},
    {"opaque 24-bit", 24, SPictureKind::kOpaque, -1},
    {"masked", 32, SPictureKind::kMasked, 255},
    {"alpha", 32, SPictureKind::kVarying, 255},
    {"constant opacity", 32, SPictureKind::kVarying, 100},
};

// A deterministic premultiplied pixel that differs from its neighbours.
uint32_t PatternPixel(int x, int y, int alpha) {
  const uint32_t seed = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
  const uint32_t a = alpha >= 0 ? uint32_t(alpha) : (seed >> 24);
  const auto channel = [a](uint32_t value) { return (value & 0xFF) * a / 255; };
  return a << 24 | channel(seed >> 16) << 16 | channel(seed >> 8) << 8 | channel(seed);
}

// A picture of the kind, top row first in the pattern.
CSharedImage* MakePatternImage(const SPictureKind& kind, int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = GraphicsTest::MakeDib(width, height, kind.bitsPerPixel, &bits);
  const size_t stride = (size_t(width) * kind.bitsPerPixel + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(bits) + size_t(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      int alpha = kind.alpha == SPictureKind::kOpaque ? 255 : -1;
      if (kind.alpha == SPictureKind::kMasked) alpha = (x + y) % 3 == 0 ? 0 : 255;
      const uint32_t pixel = PatternPixel(x, y, alpha);
      if (kind.bitsPerPixel == 32) {
        reinterpret_cast<uint32_t*>(row)[x] = pixel;
      } else {
        row[3 * x] = uint8_t(pixel), row[3 * x + 1] = uint8_t(pixel >> 8), row[3 * x + 2] = uint8_t(pixel >> 16);
      }
    }
  }
  return new CSharedImage(bitmap);
}

// The canvas's background: varying premultiplied pixels, so that blending
// shows in every channel.
void FillBackground(CCanvas& canvas, int width, int height) {
  auto* pixels = static_cast<uint32_t*>(canvas.bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = PatternPixel(i % width + 7, i / width + 3, -1);
}

// Empty when both canvases hold the same pixels, else the first that
// differs (top row first).
std::string FirstDifference(const CCanvas& actual, const CCanvas& expected, int width, int height) {
  const auto* a = static_cast<const uint32_t*>(actual.bits);
  const auto* e = static_cast<const uint32_t*>(expected.bits);
  for (int i = 0; i < width * height; ++i) {
    if (a[i] == e[i]) continue;
    char text[96];
    std::snprintf(text, sizeof text, "pixel %d,%d: %08X, expected %08X", i % width, height - 1 - i / width, a[i], e[i]);
    return text;
  }
  return std::string();
}

TEST(ImageGraphicsBudget, StretchesTheBudgetRefusesComposeThePartShownAndDrawTheSamePixels) {
  // Eight 512 x 512 stretches of a 3 x 2 alpha picture, made in the scope of
  // a budget that holds two whole compositions and two 64 x 64 parts, each
  // drawn on a 64 x 64 canvas showing an odd part of it.
  const uint64_t whole = PictureBytes(C2DSize(512, 512)), part = PictureBytes(C2DSize(64, 64));
  const uint64_t limit = 2 * whole + 2 * part + 100;
  Pollux::CoreUtilities::CMemMessageLog log;
  auto budget = std::make_shared<CPictureBudget>(limit);
  budget->SetKeptRefusalReport(&log, Pollux::Core::IMessageLog::kWarning, "pictures refused");
  std::unique_ptr<CSharedImage> image(MakePatternImage(kPictureKinds[3], 3, 2));
  std::vector<std::unique_ptr<CImageGraphics>> graphics;
  {
    CPictureBudgetScope scope(budget);
    for (int i = 0; i < 9; ++i) graphics.emplace_back(new CImageGraphics);
  }
  CImageGraphics unbudgeted;
  const auto stretch = [&image](CImageGraphics& g) {
    g.SetAlphaImage(image.get(), nullptr, 255);
    g.SetFillMode(CImageGraphics::kFillStretch);
    g.SetSize({512, 512});
  };
  stretch(unbudgeted);
  for (auto& g : graphics) stretch(*g);
  const C2DVector origin(-101, -37);
  CCanvas expected;
  FillBackground(expected, 64, 64);
  expected->OffsetOrigin(origin);
  unbudgeted.Draw(*expected, nullptr);

  std::vector<std::unique_ptr<CCanvas>> canvases;
  for (int i = 0; i < 16; ++i) {
    canvases.emplace_back(new CCanvas);
    FillBackground(*canvases.back(), 64, 64);
    (*canvases.back())->OffsetOrigin(origin);
  }
  const uint64_t before = Win32TestDriver::BitmapBytes();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(i));
      CCanvas& canvas = *canvases[size_t(8 * round + i)];
      graphics[size_t(i)]->Draw(*canvas, nullptr);
      EXPECT_EQ(FirstDifference(canvas, expected, 64, 64), "");
    }
    // What stays is what the budget holds: the pictures of the others went
    // with their draws.
    EXPECT_EQ(budget->GetKept(), 2 * whole + 2 * part);
    EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept());
  }
  EXPECT_LE(budget->GetPeakKept(), limit);
  EXPECT_GE(budget->GetKeptRefusals(), 8);
  ASSERT_EQ(log.CountAllMessages(), 1);

  // A hit test hits without composing what the budget refuses; with room,
  // it composes the whole stretch and keeps it.
  CImageGraphics& late = *graphics[8];
  EXPECT_TRUE(late.HitTest({5, 5}));
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, 2 * whole + 2 * part);
  graphics[0]->SetFillMode(CImageGraphics::kFillPlain);  // gives its composition back
  EXPECT_EQ(budget->GetKept(), whole + 2 * part);
  EXPECT_TRUE(late.HitTest({5, 5}));
  EXPECT_EQ(budget->GetKept(), 2 * whole + 2 * part);
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept());

  // Destroyed graphics give everything back.
  graphics.clear();
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_EQ(Win32TestDriver::BitmapBytes(), before);
}

}  // namespace
