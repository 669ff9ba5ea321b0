// The colour scale: one sample per pixel or per position, coloured by the
// value's place in the parameter's range, stretched over the area, the high
// end on top when vertical; the strip kept between draws; redraws.
#include "gui/skinwidgets/displays/ColorScale.h"

#include "graphics/images/PictureBudget.h"

#include "tests/gui/skinwidgets/displays/support/ScaleTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::GUIWidgets::CColorScaleGraphics;
using Pollux::DataModel::GUIWidgets::CGUIColorScaleViewer;
using Pollux::DataModel::Objects::CParamInfo;
using ScaleTest::C2DRectangle;
using ScaleTest::C2DSize;
using ScaleTest::CRedrawCounter;
using ScaleTest::CRGBColor;
using ScaleTest::Rgb;

uint32_t Grey(uint32_t level) { return Rgb(level, level, level); }

// A scale on a continuous real parameter 0 ... 1, black to white.
struct ColorScaleFixture : ::testing::Test {
  CParamInfo info{2, 0, 1, 0, "level", "", "", nullptr, nullptr};
  CParamViewerConfig axis{info};
  CColorScaleGraphics scale{axis};

  CRecordingDrawSurface& Draw(int width, int height) {
    scale.SetSize(C2DSize(width, height));
    surface.reset(new CRecordingDrawSurface(width > 0 ? width : 1, height > 0 ? height : 1));
    scale.Draw(*surface, nullptr);
    return *surface;
  }

  std::unique_ptr<CRecordingDrawSurface> surface;
};

TEST_F(ColorScaleFixture, ContinuousScaleHasOneGreyPerPixel) {
  const CRecordingDrawSurface& drawn = Draw(101, 10);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 101, 1));
  EXPECT_EQ(drawn.stretches[0].destination, C2DRectangle(0, 0, 101, 10));
  EXPECT_EQ(drawn.clips, std::vector<C2DRectangle>{C2DRectangle(0, 0, 101, 10)});
  // The positions by repeated addition of 1 / 100.
  double t = 0.0;
  for (int i = 0; i < 101; ++i, t += 1.0 / 100) {
    const uint32_t grey = Grey(uint32_t(std::trunc(255.0 * t)));
    EXPECT_EQ(drawn.Pixel(i, 0), grey) << i;
    EXPECT_EQ(drawn.Pixel(i, 9), grey) << i;
  }
}

TEST_F(ColorScaleFixture, PositionsGiveBands) {
  axis.SetPositionsCount(5);
  const CRecordingDrawSurface& drawn = Draw(100, 4);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 5, 1));
  const uint32_t bands[] = {0, 63, 127, 191, 255};
  for (int band = 0; band < 5; ++band) {
    EXPECT_EQ(drawn.Pixel(band * 20 + 1, 2), Grey(bands[band])) << band;
    EXPECT_EQ(drawn.Pixel(band * 20 + 18, 2), Grey(bands[band])) << band;
  }
  // Beyond 4,096 positions, 4,096 samples.
  axis.SetPositionsCount(100000);
  EXPECT_EQ(Draw(100, 4).stretches.at(0).source, C2DRectangle(0, 0, 4096, 1));
}

TEST_F(ColorScaleFixture, VerticalScalePutsTheHighColourOnTop) {
  scale.SetLowColor(CRGBColor(255, 0, 0));
  scale.SetHighColor(CRGBColor(0, 0, 255));
  scale.SetVertical(true);
  const CRecordingDrawSurface& drawn = Draw(6, 101);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 1, 101));
  EXPECT_EQ(drawn.Pixel(3, 0), Rgb(0, 0, 255));
  EXPECT_EQ(drawn.Pixel(3, 100), Rgb(255, 0, 0));
  // Halfway in hue: green.
  EXPECT_EQ(drawn.Pixel(3, 50), Rgb(0, 255, 0));
}

TEST_F(ColorScaleFixture, OneSampleOrNoneDrawsNothing) {
  EXPECT_TRUE(Draw(1, 10).stretches.empty());
  EXPECT_TRUE(Draw(0, 10).stretches.empty());
  axis.SetPositionsCount(1);
  EXPECT_TRUE(Draw(50, 10).stretches.empty());
}

TEST_F(ColorScaleFixture, SinglePointRangeColoursByTheDistanceFromIt) {
  // Range 2 ... 2: every value is 2, at distance 0 from the minimum.
  info.SetMin(2);
  info.SetMax(2);
  info.SetDefault(2);
  scale.SetLowColor(CRGBColor(0, 100, 0));
  const CRecordingDrawSurface& drawn = Draw(20, 2);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.Pixel(0, 0), Rgb(0, 100, 0));
  EXPECT_EQ(drawn.Pixel(19, 1), Rgb(0, 100, 0));
}

TEST_F(ColorScaleFixture, StripIsKeptWhileLargeEnough) {
  const HBITMAP first = Draw(101, 5).stretches.at(0).bitmap;
  EXPECT_EQ(Draw(60, 5).stretches.at(0).bitmap, first);
  EXPECT_EQ(Draw(101, 20).stretches.at(0).bitmap, first);
}

TEST_F(ColorScaleFixture, AHugeScaleMakesTheSamplesOfThePixelsDrawnOnly) {
  // 10^8 pixels long, one sample per pixel, in a 400 x 300 window: the strip
  // holds the 400 (or 300) samples shown, one to one.
  for (bool vertical : {false, true}) {
    scale.SetVertical(vertical);
    scale.SetSize(vertical ? C2DSize(20, 100000000) : C2DSize(100000000, 20));
    surface.reset(new CRecordingDrawSurface(400, 300));
    scale.Draw(*surface, nullptr);
    ASSERT_EQ(surface->stretches.size(), 1u) << vertical;
    EXPECT_EQ(surface->stretches[0].source, vertical ? C2DRectangle(0, 0, 1, 300) : C2DRectangle(0, 0, 400, 1));
    EXPECT_EQ(surface->stretches[0].destination,
              vertical ? C2DRectangle(0, 0, 20, 300) : C2DRectangle(0, 0, 400, 20));
    BITMAP strip{};
    ASSERT_NE(GetObjectA(surface->stretches[0].bitmap, sizeof(strip), &strip), 0);
    EXPECT_LE(int64_t{strip.bmWidth} * strip.bmHeight, 400);
  }
}

TEST_F(ColorScaleFixture, AScaleLargerThanAStretchShowsTheSampleUnderEachPixel) {
  // 10^8 pixels across as well as along, or in five bands: the part shown is
  // sampled by the scale, not left to a stretch of that size.
  struct Case {
    double positions;
    bool vertical;
  };
  for (const Case& c : {Case{-1.0, false}, Case{-1.0, true}, Case{5.0, false}, Case{5.0, true}}) {
    axis.SetPositionsCount(c.positions);
    scale.SetVertical(c.vertical);
    scale.SetSize(C2DSize(100000000, 100000000));
    surface.reset(new CRecordingDrawSurface(400, 300));
    scale.Draw(*surface, nullptr);
    EXPECT_TRUE(surface->stretches.empty());
    for (int p : {0, 150, 299}) {
      // One sample per pixel, or the band at that end: the low end left,
      // the high end on top.
      const double along = c.positions > 0 ? 0.0 : p / (100000000.0 - 1.0);
      const double t = c.vertical ? 1.0 - along : along;
      const uint32_t grey = Grey(uint32_t(std::trunc(255.0 * t)));
      EXPECT_EQ(surface->Pixel(c.vertical ? 7 : p, c.vertical ? p : 7), grey) << c.positions << c.vertical << p;
    }
  }
}

TEST_F(ColorScaleFixture, ARefusedStripAndBandAreScratchPicturesMadeOnce) {
  // A scale 10^8 pixels across and along, made in the scope of a budget
  // that keeps nothing: its strip and the band it samples the part shown
  // into are scratch pictures of the budget's pool. No paint after the
  // first makes a picture, and each shows what the scale made outside any
  // budget shows.
  using Pollux::Graphics::PictureBytes;
  const C2DSize size(100000000, 100000000);
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    scale.SetVertical(vertical);
    scale.SetSize(size);
    CRecordingDrawSurface plain(400, 300);
    scale.Draw(plain, nullptr);
    const std::vector<uint32_t> expected = ScaleTest::PaintedPixels(plain);

    auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(64);
    std::unique_ptr<CColorScaleGraphics> budgeted;
    {
      Pollux::Graphics::CPictureBudgetScope scope(budget);
      budgeted.reset(new CColorScaleGraphics(axis));
    }
    budgeted->SetVertical(vertical);
    budgeted->SetSize(size);
    ScaleTest::ExpectDrawsMakeNoPictureAfterTheFirst(*budgeted, expected);
    EXPECT_EQ(budget->GetKept(), 0u);
    EXPECT_EQ(budget->GetScratch(),
              PictureBytes(vertical ? C2DSize(1, 300) : C2DSize(400, 1)) + PictureBytes(C2DSize(400, 300)));
  }
}

TEST_F(ColorScaleFixture, DrawingInPiecesGivesTheWholeDrawing) {
  scale.SetLowColor(CRGBColor(255, 0, 0));
  scale.SetHighColor(CRGBColor(0, 0, 255));
  const auto draw = [this](ScaleTest::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) {
    scale.Draw(surface, region);
  };
  for (int positions : {-1, 7}) {
    for (bool vertical : {false, true}) {
      axis.SetPositionsCount(positions);
      scale.SetVertical(vertical);
      scale.SetSize(C2DSize(83, 67));
      const std::vector<uint32_t> whole = ScaleTest::PaintedPixels(83, 67, C2DSize(0, 0), draw);
      EXPECT_EQ(ScaleTest::PaintedPixels(83, 67, C2DSize(10, 9), draw), whole) << positions << " " << vertical;
      // Pieces that drew nothing would match a whole that drew nothing: the
      // whole shows the low colour at the low end (left, or bottom when
      // vertical) and the high colour at the other.
      EXPECT_EQ(whole[vertical ? 66 * 83 : 0], Rgb(255, 0, 0)) << positions << " " << vertical;
      EXPECT_EQ(whole[vertical ? 0 : 82], Rgb(0, 0, 255)) << positions << " " << vertical;
    }
  }
}

TEST_F(ColorScaleFixture, ColoursAlwaysRedrawTheRestOnChange) {
  CRedrawCounter redraws(scale);
  scale.SetLowColor(CRGBColor());
  scale.SetHighColor(CRGBColor(255, 255, 255));
  EXPECT_EQ(redraws.count, 2);
  scale.SetVertical(false);
  EXPECT_EQ(redraws.count, 2);
  scale.SetVertical(true);
  EXPECT_EQ(redraws.count, 3);
  axis.SetPositionsCount(4);
  EXPECT_EQ(redraws.count, 4);
}

TEST(ColorScaleWidget, FollowsItsDescriptionAndPaintsItsWholeArea) {
  CParamInfo info(2, 0, 10, 0, "level", "", "", nullptr, nullptr);
  CGUIColorScaleViewer widget(info);
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetColorScaleGraphics());
  EXPECT_FALSE(widget.IsMouseSensitive());
  EXPECT_FALSE(widget.GetColorScaleGraphics().IsTransparent());
  widget.SetSize(C2DSize(30, 8));
  widget.GetAxis().SetPositionsCount(3);
  CRecordingDrawSurface surface(30, 8);
  widget.GetOwnGraphics()->Draw(surface, nullptr);
  EXPECT_EQ(surface.Pixel(15, 4), Grey(127));
}

}  // namespace
