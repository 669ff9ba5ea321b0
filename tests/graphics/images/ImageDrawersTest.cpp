/*
 * Checks three drawers that pick pictures out of catalogues: a film strip showing one frame, a
 * drawer showing one picture of several, and a linear bar joined from an empty and a filled
 * picture. A test fills the catalogue, sets the drawer's state, then compares its size, offsets,
 * hit tests or the blits recorded by a canvas. A blit reads as source corner and size, then
 * destination corner, with "@" and the opacity for an alpha picture. Redraw counters check that
 * setting a value that changes nothing shown asks for no redraw.
 */
#include "graphics/images/ImageDrawers.h"
#include "graphics/images/LinearBarDrawer.h"

#include "tests/graphics/images/support/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using Pollux::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using Pollux::Graphics::CMultiFilmStripDrawer;
using Pollux::Graphics::CMultiImageDrawer;
using Pollux::Graphics::CSharedImage;
using ImageTest::CCanvas;
using Strings = std::vector<std::string>;

namespace {

TEST(FilmStrip, VerticalFramesFitAndDrawTheirRow) {
  std::unique_ptr<CSharedImage> strip(ImageTest::MakeImage(40, 400));
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetCount(1);
  drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
  drawer.SetFramesCount(10);
  drawer.FitSizeToImages();
  EXPECT_EQ(drawer.GetSize(), Pollux::Core::C2DSize(40, 40));
  drawer.SetFrame(3);
  CCanvas canvas;
  drawer.Draw(*canvas, nullptr);
  // Ten frames in 400 rows are 40 rows each, so frame 3 starts at row 120 of the strip.
  EXPECT_EQ(canvas->Calls(), Strings({"0,120 40x40 -> 0,0"}));
  EXPECT_TRUE(drawer.HitTest({39, 39}));
  EXPECT_FALSE(drawer.HitTest({40, 0}));
  EXPECT_FALSE(drawer.HitTest({0, 300}));  // past the strip's end once moved to frame 3
}

TEST(FilmStrip, SideBySideOffsetsAndCountsBelowOne) {
  std::unique_ptr<CSharedImage> strip(ImageTest::MakeImage(405, 2));
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetCount(1);
  drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
  drawer.SetVertical(false);
  drawer.SetFramesCount(10);
  drawer.SetFrame(9);
  // The offset is multiplied before it is divided: 405 * 9 / 10 = 364. Nine frames of a truncated
  // width of 40 would give 360.
  EXPECT_EQ(drawer.GetFrameOffset(), Pollux::Core::C2DVector(364, 0));
  drawer.SetFramesCount(0);  // counts as 1
  drawer.SetFrame(1);
  // The frame isn't limited to the count: with one frame 405 wide, frame 1 starts just past the
  // strip.
  EXPECT_EQ(drawer.GetFrameOffset(), Pollux::Core::C2DVector(405, 0));
  drawer.FitSizeToImages();
  EXPECT_EQ(drawer.GetSize(), Pollux::Core::C2DSize(405, 2));
  // Long strips: height x frame is past 32 bits.
  std::unique_ptr<CSharedImage> tall(ImageTest::MakeImage(1, 65536));
  CMultiFilmStripDrawer vertical;
  vertical.GetCatalog().SetCount(1);
  vertical.GetCatalog().SetImage(0, tall.get(), nullptr);
  vertical.SetFramesCount(65536);
  vertical.SetFrame(65535);
  // 65536 * 65535 is above the largest signed 32-bit value, so the product needs a wider type
  // before the division brings it back to 65535.
  EXPECT_EQ(vertical.GetFrameOffset(), Pollux::Core::C2DVector(0, 65535));
}

TEST(FilmStrip, RedrawsOnlyForAnotherPictureOrFrame) {
  std::unique_ptr<CSharedImage> a(ImageTest::MakeImage(4, 4)), b(ImageTest::MakeImage(4, 4));
  CMultiFilmStripDrawer drawer;
  ImageTest::CRedrawCount redraws(drawer);
  drawer.GetCatalog().SetCount(3);
  drawer.GetCatalog().SetImage(0, a.get(), nullptr);
  drawer.GetCatalog().SetAlphaImage(1, a.get(), nullptr, 128);
  drawer.GetCatalog().SetImage(2, b.get(), nullptr);
  drawer.SetImageIndex(1);
  // Entries 0 and 1 share a picture, so the index moves without a redraw, even though their
  // opacities differ. Filling the catalogue asks for none either.
  EXPECT_EQ(redraws.count, 0);
  EXPECT_EQ(drawer.GetImageIndex(), 1);
  drawer.SetImageIndex(2);
  drawer.SetFrame(0);
  drawer.SetFrame(1);
  // One redraw for picture b and one for frame 1; frame 0 was already current.
  EXPECT_EQ(redraws.count, 2);
}

TEST(MultiImage, ShowsTheCurrentPictureAndFitsTheLargest) {
  std::unique_ptr<CSharedImage> a(ImageTest::MakeImage(4, 9)), b(ImageTest::MakeImage(7, 2));
  CMultiImageDrawer drawer;
  ImageTest::CRedrawCount redraws(drawer);
  drawer.GetCatalog().SetCount(2);
  drawer.GetCatalog().SetImage(0, a.get(), nullptr);
  drawer.GetCatalog().SetAlphaImage(1, b.get(), nullptr, 200);
  drawer.FitSizeToImages();
  // Width and height are maximised separately: 7 comes from b and 9 from a, a size neither picture
  // has.
  EXPECT_EQ(drawer.GetSize(), Pollux::Core::C2DSize(7, 9));
  drawer.SetIndex(1);
  drawer.SetIndex(1);
  EXPECT_EQ(redraws.count, 1);
  EXPECT_TRUE(drawer.IsTransparent());
  CCanvas canvas;
  drawer.Draw(*canvas, nullptr);
  EXPECT_EQ(canvas->Calls(), Strings({"0,0 7x2 -> 0,0 @200"}));
  // The point lies inside the 7x9 drawer but below the current picture, which is only 2 high.
  EXPECT_FALSE(drawer.HitTest({1, 5}));
  drawer.SetIndex(0);
  EXPECT_TRUE(drawer.HitTest({1, 5}));
}

class LinearBar : public ::testing::Test {
 protected:
  // Catalogue pictures: "E" empty, "F" filled.
  void Fill(int width, int height) {
    empty.reset(ImageTest::MakeImage(width, height, 0xFF000000));
    filled.reset(ImageTest::MakeImage(width, height, 0xFFFFFFFF));
    drawer.GetFirstCatalog().SetCount(1);
    drawer.GetSecondCatalog().SetCount(1);
    drawer.GetFirstCatalog().SetImage(0, empty.get(), nullptr);
    drawer.GetSecondCatalog().SetImage(0, filled.get(), nullptr);
    drawer.FitSizeToImages();
  }
  // Each piece drawn, with E or F for the picture it came from.
  Strings Drawn() {
    // Larger than either bar tested, so the canvas edge cuts no piece.
    CCanvas canvas(256, 256);
    drawer.Draw(*canvas, nullptr);
    Strings pieces;
    // Pieces are told apart by bitmap handle, not by colour.
    for (const ImageTest::SDrawn& drawn : canvas->drawns)
      pieces.push_back((drawn.picture == filled->GetHandle() ? "F " : "E ") + drawn.call);
    return pieces;
  }

  std::unique_ptr<CSharedImage> empty, filled;
  CMultiBitmapLinearDrawer drawer;
};

// The position runs over the span between the margins: 0.5 of 80 pixels after the margin of 10
// puts the edge at 50. Pieces of no width are left out. The start cap is filled only above 0 and
// the end cap only at 1, so 0.999 rounds the edge to 90 yet leaves the end cap empty. Positions
// outside 0 to 1 are clamped, and NaN counts as 0.
TEST_F(LinearBar, HorizontalPiecesFollowThePosition) {
  Fill(100, 4);
  drawer.SetHorizontal(true);
  drawer.SetStartMargin(10);
  drawer.SetEndMargin(10);
  struct Case {
    float position;
    Strings pieces;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.5f, {"F 0,0 10x4 -> 0,0", "F 10,0 40x4 -> 10,0", "E 50,0 40x4 -> 50,0", "E 90,0 10x4 -> 90,0"}},
      {0.0f, {"E 0,0 10x4 -> 0,0", "E 10,0 80x4 -> 10,0", "E 90,0 10x4 -> 90,0"}},
      {1.0f, {"F 0,0 10x4 -> 0,0", "F 10,0 80x4 -> 10,0", "F 90,0 10x4 -> 90,0"}},
      {0.999f, {"F 0,0 10x4 -> 0,0", "F 10,0 80x4 -> 10,0", "E 90,0 10x4 -> 90,0"}},
      {1.5f, {"F 0,0 10x4 -> 0,0", "F 10,0 80x4 -> 10,0", "F 90,0 10x4 -> 90,0"}},
      {-2.0f, {"E 0,0 10x4 -> 0,0", "E 10,0 80x4 -> 10,0", "E 90,0 10x4 -> 90,0"}},
      {nan, {"E 0,0 10x4 -> 0,0", "E 10,0 80x4 -> 10,0", "E 90,0 10x4 -> 90,0"}},
  };
  for (const Case& c : cases) {
    drawer.SetPosition(c.position);
    EXPECT_EQ(Drawn(), c.pieces) << c.position;
  }
}

TEST_F(LinearBar, VerticalFillsFromTheBottomAndSwappedExchangesRoles) {
  Fill(6, 200);
  drawer.SetPosition(0.25f);
  // Without margins there are no caps; a quarter of 200 rows fills the bottom 50, from row 150.
  EXPECT_EQ(Drawn(), Strings({"E 0,0 6x150 -> 0,0", "F 0,150 6x50 -> 0,150"}));
  drawer.SetSwapped(true);
  // Swapping exchanges the pictures while the edge stays at row 150.
  EXPECT_EQ(Drawn(), Strings({"F 0,0 6x150 -> 0,0", "E 0,150 6x50 -> 0,150"}));
}

TEST_F(LinearBar, HitTestsAskThePictureDrawnUnderThePoint) {
  Fill(100, 4);
  drawer.SetHorizontal(true);
  drawer.SetStartMargin(10);
  // Only the filled picture has a mask, which hits nowhere.
  std::unique_ptr<Pollux::Graphics::CSharedBitmap> none(
      ImageTest::MakeMask(std::vector<std::vector<int>>(4, std::vector<int>(100, 0))));
  drawer.GetSecondCatalog().SetImage(0, filled.get(), none.get());
  drawer.SetPosition(0.5f);  // filled from 10 to 55
  EXPECT_FALSE(drawer.HitTest({5, 1}));   // start cap: filled
  EXPECT_FALSE(drawer.HitTest({54, 1}));  // filled
  // The edge belongs to the far side: 10 + 0.5 * 90 = 55 is the first column of the empty picture.
  EXPECT_TRUE(drawer.HitTest({55, 1}));   // empty
  EXPECT_FALSE(drawer.HitTest({100, 1}));
  drawer.SetSwapped(true);
  EXPECT_TRUE(drawer.HitTest({54, 1}));
  EXPECT_FALSE(drawer.HitTest({55, 1}));
  // Attached after the changes above, so it counts only the setters below, which repeat values
  // already in force.
  ImageTest::CRedrawCount redraws(drawer);
  drawer.SetPosition(0.5f);
  drawer.SetSwapped(true);
  drawer.SetEndMargin(0);
  EXPECT_EQ(redraws.count, 0);
}

}  // namespace
