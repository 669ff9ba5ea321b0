#include "graphics/images/ImageGraphics.h"

#include "graphics/bitmaps/Region.h"
#include "tests/graphics/images/support/ImageTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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
