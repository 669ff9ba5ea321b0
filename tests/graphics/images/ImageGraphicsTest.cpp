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
  // The picture grown into whole copies of itself, no larger than the
  // graphics: one blit, anchored at the origin.
  EXPECT_EQ(graphics.GetGrownTileSize(), Pollux::Core::C2DSize(40, 20));
  EXPECT_EQ(canvas->Calls(), Strings({"15,5 20x10 -> 15,5"}));
  // Hit tests fold the point into the pattern.
  EXPECT_TRUE(graphics.HitTest({37, 13}));
  graphics.SetImage(nullptr, nullptr);
  CCanvas empty;
  graphics.Draw(*empty, nullptr);
  EXPECT_TRUE(empty->Calls().empty());
  EXPECT_FALSE(graphics.HitTest({1, 1}));
  // However large the graphics, a draw tiles only what it shows: one grown
  // tile of 26 x 26 copies covers a 64 x 64 canvas.
  graphics.SetImage(image.get(), nullptr);
  graphics.SetSize({100000000, 100000000});
  CCanvas huge;
  graphics.Draw(*huge, nullptr);
  EXPECT_EQ(graphics.GetGrownTileSize(), Pollux::Core::C2DSize(260, 260));
  EXPECT_EQ(huge->Calls(), Strings({"0,0 64x64 -> 0,0"}));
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

// The pattern as repeating would draw it copy by copy: every copy of the
// picture whose place meets the area drawn whole, clipped to the area.
void DrawPatternCopyByCopy(const CImageCatalog& catalog, Pollux::Graphics::IDrawSurface& surface,
                           const C2DRectangle& area) {
  const C2DSize size = catalog.GetImageSize(0);
  const auto floorTo = [](int64_t value, int64_t step) {
    return (value >= 0 ? value : value - step + 1) / step * step;
  };
  surface.SaveState();
  surface.IntersectClipRectangle(area);
  for (int64_t y = floorTo(area.y, size.height); y < int64_t{area.y} + area.height; y += size.height)
    for (int64_t x = floorTo(area.x, size.width); x < int64_t{area.x} + area.width; x += size.width)
      catalog.DrawImage(0, surface, C2DPoint(int(x), int(y)));
  surface.RestoreState();
}

TEST(ImageGraphicsRepeat, AGrownTileDrawsThePixelsOfDrawingThePictureCopyByCopy) {
  // Where the graphics lie on a 97 x 83 canvas (its origin), and the region
  // drawn (none: all of it).
  struct SPlacement {
    C2DVector origin;
    bool region;
    C2DRectangle area;
  };
  const SPlacement placements[] = {
      {C2DVector(0, 0), false, C2DRectangle()},
      {C2DVector(5, 9), true, C2DRectangle(3, 1, 61, 70)},
      {C2DVector(-333, -77), true, C2DRectangle(341, 79, 51, 60)},
      {C2DVector(-950, -651), false, C2DRectangle()},  // the graphics' far corner
  };
  const C2DSize tileSizes[] = {C2DSize(1, 1), C2DSize(3, 5), C2DSize(300, 7)};
  // No budget; one that holds a 64-pixel tile of the small pictures, not a
  // 256-pixel one; one that holds no tile.
  const uint64_t limits[] = {0, 20 << 10, 64};
  const int width = 97, height = 83;
  for (const SPictureKind& kind : kPictureKinds) {
    for (const C2DSize& tileSize : tileSizes) {
      std::unique_ptr<CSharedImage> image(MakePatternImage(kind, tileSize.width, tileSize.height));
      std::unique_ptr<Pollux::Graphics::CSharedBitmap> mask(ImageTest::MakeMask({{0, 255}}));
      const Pollux::Graphics::ISharedBitmap* hitMask = kind.alpha == SPictureKind::kMasked ? mask.get() : nullptr;
      CImageCatalog reference(1);
      if (kind.opacity < 0) {
        reference.SetImage(0, image.get(), hitMask);
      } else {
        reference.SetAlphaImage(0, image.get(), hitMask, kind.opacity);
      }
      for (uint64_t limit : limits) {
        auto budget = limit ? std::make_shared<CPictureBudget>(limit) : nullptr;
        std::unique_ptr<CImageGraphics> graphics;
        {
          CPictureBudgetScope scope(budget);
          graphics.reset(new CImageGraphics);
        }
        if (kind.opacity < 0) {
          graphics->SetImage(image.get(), hitMask);
        } else {
          graphics->SetAlphaImage(image.get(), hitMask, kind.opacity);
        }
        graphics->SetFillMode(CImageGraphics::kFillRepeat);
        graphics->SetSize({1000, 700});
        for (const SPlacement& placement : placements) {
          SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(tileSize.width) + "x" +
                       std::to_string(tileSize.height) + " limit " + std::to_string(limit) + " at " +
                       std::to_string(placement.origin.dx) + "," + std::to_string(placement.origin.dy));
          Pollux::Graphics::CSimple2DRegion region(placement.area);
          const Pollux::Graphics::ISimple2DRegion* drawn = placement.region ? &region : nullptr;
          CCanvas expected(width, height), actual(width, height);
          FillBackground(expected, width, height);
          FillBackground(actual, width, height);
          expected->OffsetOrigin(placement.origin);
          actual->OffsetOrigin(placement.origin);
          DrawPatternCopyByCopy(reference, *expected,
                                Pollux::Graphics::GetVisibleArea(*expected, drawn, graphics->GetSize()));
          graphics->Draw(*actual, drawn);
          EXPECT_EQ(FirstDifference(actual, expected, width, height), "");
          if (budget) {
            EXPECT_LE(budget->GetKept(), limit);
          }
        }
        // Small pictures are grown while the budget allows it.
        const C2DSize grown = graphics->GetGrownTileSize();
        if (limit == 64) {
          EXPECT_EQ(grown, C2DSize(0, 0));
        } else if (tileSize.width < 64) {
          EXPECT_GE(grown.width, limit ? 64 : 256);
          EXPECT_EQ(grown.width % tileSize.width, 0);
          EXPECT_EQ(grown.height % tileSize.height, 0);
        }
      }
    }
  }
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
  uint64_t made = 0;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(i));
      CCanvas& canvas = *canvases[size_t(8 * round + i)];
      graphics[size_t(i)]->Draw(*canvas, nullptr);
      EXPECT_EQ(FirstDifference(canvas, expected, 64, 64), "");
    }
    // What stays is what the budget holds, and the scratch picture the
    // others were composed in.
    EXPECT_EQ(budget->GetKept(), 2 * whole + 2 * part);
    EXPECT_EQ(budget->GetScratch(), part);
    EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept() + budget->GetScratch());
    if (round == 0) made = Win32TestDriver::BitmapsMade();
  }
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "the second round made no picture";
  EXPECT_LE(budget->GetPeakKept(), limit);
  EXPECT_GE(budget->GetKeptRefusals(), 8);
  ASSERT_EQ(log.CountAllMessages(), 1);

  // A hit test hits without composing what the budget refuses, nor counting
  // a refusal; with room, it composes the whole stretch and keeps it.
  CImageGraphics& late = *graphics[8];
  const int refusals = budget->GetKeptRefusals();
  EXPECT_TRUE(late.HitTest({5, 5}));
  EXPECT_EQ(budget->GetKeptRefusals(), refusals);
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, 2 * whole + 2 * part + budget->GetScratch());
  // Two compositions given back leave room for one beside the scratch.
  graphics[0]->SetFillMode(CImageGraphics::kFillPlain);
  graphics[1]->SetFillMode(CImageGraphics::kFillPlain);
  EXPECT_EQ(budget->GetKept(), 2 * part);
  EXPECT_TRUE(late.HitTest({5, 5}));
  EXPECT_EQ(budget->GetKept(), whole + 2 * part);
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept() + budget->GetScratch());

  // Destroyed graphics give everything back; the scratch goes with the
  // budget.
  graphics.clear();
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetScratch());
}

TEST(ImageGraphicsBudget, AHitTestLeavesThePartOfARefusedStretchAPaintKept) {
  // A 512 x 512 stretch in a budget that holds a 64 x 64 part of it, not
  // the whole: painted, hit, painted again.
  const uint64_t part = PictureBytes(C2DSize(64, 64));
  auto budget = std::make_shared<CPictureBudget>(part + 100);
  std::unique_ptr<CImageGraphics> graphics;
  {
    CPictureBudgetScope scope(budget);
    graphics.reset(new CImageGraphics);
  }
  std::unique_ptr<CSharedImage> image(MakePatternImage(kPictureKinds[3], 3, 2));
  graphics->SetAlphaImage(image.get(), nullptr, 255);
  graphics->SetFillMode(CImageGraphics::kFillStretch);
  graphics->SetSize({512, 512});
  const auto paint = [&graphics] {
    CCanvas canvas;
    FillBackground(canvas, 64, 64);
    canvas->OffsetOrigin(C2DVector(-101, -37));
    graphics->Draw(*canvas, nullptr);
    const auto* bits = static_cast<const uint32_t*>(canvas.bits);
    return std::vector<uint32_t>(bits, bits + 64 * 64);
  };
  const std::vector<uint32_t> first = paint();
  EXPECT_EQ(budget->GetKept(), part);
  EXPECT_EQ(budget->GetKeptRefusals(), 1);
  const uint64_t made = Win32TestDriver::BitmapsMade();
  for (const C2DPoint at : {C2DPoint(5, 5), C2DPoint(120, 50), C2DPoint(511, 511)}) EXPECT_TRUE(graphics->HitTest(at));
  EXPECT_EQ(budget->GetKept(), part);
  EXPECT_EQ(paint(), first);
  // The canvas is the one picture the paint made.
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), made + 1) << "no composition made again";
  EXPECT_EQ(budget->GetKeptRefusals(), 1);
}

TEST(ImageGraphicsBudget, AGrownTileIsGivenBackWhenItsPictureGoesOrChanges) {
  auto budget = std::make_shared<CPictureBudget>();
  std::unique_ptr<CImageGraphics> graphics;
  {
    CPictureBudgetScope scope(budget);
    graphics.reset(new CImageGraphics);
  }
  std::unique_ptr<CSharedImage> dot(ImageTest::MakeImage(1, 1, 0xFF204080));
  std::unique_ptr<CSharedImage> other(ImageTest::MakeImage(2, 3, 0xFF102030));
  graphics->SetFillMode(CImageGraphics::kFillRepeat);
  graphics->SetSize({1000, 700});
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  const auto draw = [&graphics] {
    CCanvas canvas;
    graphics->Draw(*canvas, nullptr);
  };
  graphics->SetImage(dot.get(), nullptr);
  draw();
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(256, 256)));
  // No picture: nothing held, whatever is drawn.
  graphics->SetImage(nullptr, nullptr);
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_EQ(graphics->GetGrownTileSize(), C2DSize(0, 0));
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps);
  draw();
  EXPECT_EQ(budget->GetKept(), 0u);
  // Another picture: the tile of the first goes at once.
  graphics->SetImage(dot.get(), nullptr);
  draw();
  graphics->SetAlphaImage(other.get(), nullptr, 255);
  EXPECT_EQ(budget->GetKept(), 0u);
  draw();
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(256, 258)));
}

TEST(ImageGraphicsRepeat, BlitsFollowThePixelsDrawnNotTheCopiesOfThePicture) {
  // 1024 x 768 pixels of a 1 x 1 picture took one blit per pixel; grown
  // tiles of at least 256 pixels a side take at most 5 x 4.
  std::unique_ptr<CSharedImage> dot(ImageTest::MakeImage(1, 1, 0xFF204080));
  std::unique_ptr<CSharedImage> other(ImageTest::MakeImage(2, 3, 0xFF102030));
  CImageGraphics graphics;
  graphics.SetImage(dot.get(), nullptr);
  graphics.SetFillMode(CImageGraphics::kFillRepeat);
  graphics.SetSize({16384, 4096});
  for (const C2DVector origin : {C2DVector(0, 0), C2DVector(-12345, -3001)}) {
    CCanvas canvas(1024, 768);
    canvas->OffsetOrigin(origin);
    graphics.Draw(*canvas, nullptr);
    EXPECT_LE(canvas->drawns.size(), 20u);
    const auto* pixels = static_cast<const uint32_t*>(canvas.bits);
    EXPECT_EQ(std::count(pixels, pixels + 1024 * 768, 0xFF204080u), 1024 * 768);
  }
  // The tile is grown once for each picture: a new picture grows a new one.
  CCanvas first, second, third;
  graphics.Draw(*first, nullptr);
  graphics.Draw(*second, nullptr);
  EXPECT_EQ(second->drawns[0].picture, first->drawns[0].picture);
  graphics.SetImage(other.get(), nullptr);
  graphics.Draw(*third, nullptr);
  EXPECT_NE(third->drawns[0].picture, first->drawns[0].picture);
  EXPECT_EQ(graphics.GetGrownTileSize(), C2DSize(256, 258));
  // Leaving the repeat frees the tile.
  graphics.SetFillMode(CImageGraphics::kFillPlain);
  EXPECT_EQ(graphics.GetGrownTileSize(), C2DSize(0, 0));
}

}  // namespace
