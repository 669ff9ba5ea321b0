// The surface colour map: cells per pixel or per position, each the
// gradient at the surface's clamped z position, stretched over the area;
// the cell counts' limits; the bitmap kept between draws; settings, extra
// pixels and redraws.
#include "gui/skinwidgets/displays/SurfaceColorMap.h"

#include "graphics/images/PictureBudget.h"

#include "tests/gui/skinwidgets/displays/support/ScaleTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CSurfaceViewer;
using Pollux::DataModel::GUIWidgets::CGUISurfaceColorMap;
using Pollux::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using ScaleTest::C2DRectangle;
using ScaleTest::C2DSize;
using ScaleTest::CCounter;
using ScaleTest::CRedrawCounter;
using ScaleTest::CRGBColor;
using ScaleTest::CTestSurface;
using ScaleTest::Rgb;

uint32_t Grey(uint32_t level) { return Rgb(level, level, level); }

// A map of z = f(x, y) over x, y, z in 0 ... 1; f is z = x unless a test
// sets another.
struct ColorMapFixture : ::testing::Test {
  std::function<double(double, double)> f = [](double x, double) { return x; };
  CTestSurface source{[this](double x, double y) { return f(x, y); }};
  CSurfaceViewer viewer{source.surface};
  CGUISurfaceColorMapDrawer map{viewer};

  CRecordingDrawSurface& Draw(int width, int height) {
    map.SetSize(C2DSize(width, height));
    surface.reset(new CRecordingDrawSurface(width > 0 ? width : 1, height > 0 ? height : 1));
    map.Draw(*surface, nullptr);
    return *surface;
  }

  std::unique_ptr<CRecordingDrawSurface> surface;
};

TEST_F(ColorMapFixture, HalfRateComputesHalfTheCellsStretchedByTwo) {
  map.SetSampleRate(0.5f);
  const CRecordingDrawSurface& drawn = Draw(200, 100);
  EXPECT_EQ(source.function.calls, 100 * 50);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 100, 50));
  EXPECT_EQ(drawn.stretches[0].destination, C2DRectangle(0, 0, 200, 100));
  // Column i of cells (x by repeated addition of 1 / 99) covers pixel
  // columns 2i and 2i + 1, at every height.
  double x = 0.0;
  for (int i = 0; i < 100; ++i, x += 1.0 / 99) {
    const uint32_t grey = Grey(uint32_t(std::trunc(255.0 * x)));
    EXPECT_EQ(drawn.Pixel(2 * i, 0), grey) << i;
    EXPECT_EQ(drawn.Pixel(2 * i + 1, 99), grey) << i;
  }
}

TEST_F(ColorMapFixture, YRunsUpwardsAndPositionsSetTheRows) {
  // z = y: the top row is the high colour.
  f = [](double, double y) { return y; };
  viewer.GetYAxis().SetPositionsCount(3);
  const CRecordingDrawSurface& drawn = Draw(40, 90);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 40, 3));
  EXPECT_EQ(source.function.calls, 40 * 3);
  EXPECT_EQ(drawn.Pixel(20, 10), Grey(255));
  EXPECT_EQ(drawn.Pixel(20, 45), Grey(127));
  EXPECT_EQ(drawn.Pixel(20, 80), Grey(0));
}

TEST_F(ColorMapFixture, ValuesBeyondTheZRangeShowTheEndColours) {
  f = [](double x, double) { return x < 0.5 ? -3.0 : 7.0; };
  map.SetLowColor(CRGBColor(255, 0, 0));
  map.SetHighColor(CRGBColor(0, 0, 255));
  const CRecordingDrawSurface& drawn = Draw(20, 10);
  EXPECT_EQ(drawn.Pixel(2, 5), Rgb(255, 0, 0));
  EXPECT_EQ(drawn.Pixel(17, 5), Rgb(0, 0, 255));
}

TEST_F(ColorMapFixture, CellCountsAreLimited) {
  // A rate that is not above 0 draws nothing.
  for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    map.SetSampleRate(rate);
    EXPECT_TRUE(Draw(50, 50).stretches.empty()) << rate;
  }
  EXPECT_EQ(source.function.calls, 0);
  // Fewer than two cells on an axis: nothing either.
  map.SetSampleRate(1.0f);
  EXPECT_TRUE(Draw(1, 50).stretches.empty());
  viewer.GetYAxis().SetPositionsCount(1);
  EXPECT_TRUE(Draw(50, 50).stretches.empty());
  EXPECT_EQ(source.function.calls, 0);
  // Positions beyond 4,096 give 4,096 cells.
  viewer.GetXAxis().SetPositionsCount(100000);
  viewer.GetYAxis().SetPositionsCount(2);
  const CRecordingDrawSurface& drawn = Draw(50, 50);
  ASSERT_EQ(drawn.stretches.size(), 1u);
  EXPECT_EQ(drawn.stretches[0].source, C2DRectangle(0, 0, 4096, 2));
  EXPECT_EQ(source.function.calls, 4096 * 2);
}

TEST_F(ColorMapFixture, BitmapIsMadeOnceForTenDrawsAndAShrink) {
  map.SetSampleRate(0.5f);
  HBITMAP first = nullptr;
  for (int i = 0; i < 10; ++i) {
    const CRecordingDrawSurface& drawn = Draw(200, 100);
    ASSERT_EQ(drawn.stretches.size(), 1u);
    if (i == 0) first = drawn.stretches[0].bitmap;
    EXPECT_EQ(drawn.stretches[0].bitmap, first);
  }
  EXPECT_EQ(source.function.calls, 10 * 5000);
  EXPECT_EQ(Draw(120, 80).stretches.at(0).bitmap, first);
  EXPECT_EQ(source.function.calls, 10 * 5000 + 60 * 40);
}

TEST_F(ColorMapFixture, AHugeMapEvaluatesTheCellsItShowsOnly) {
  // 10^8 pixels each way at one cell per pixel: 4,096 cells each way, of
  // which a 400 x 300 window shows the first few (a margin of two cells and
  // one more around them).
  map.SetSize(C2DSize(100000000, 100000000));
  surface.reset(new CRecordingDrawSurface(400, 300));
  map.Draw(*surface, nullptr);
  EXPECT_LE(source.function.calls, 4 * 4);
  EXPECT_GT(source.function.calls, 0);
  BITMAP cells{};
  ASSERT_EQ(surface->bitmapHandles.size(), 1u);
  ASSERT_NE(GetObjectA(surface->bitmapHandles[0], sizeof(cells), &cells), 0);
  EXPECT_LE(int64_t{cells.bmWidth} * cells.bmHeight, 400 * 300);
}

TEST_F(ColorMapFixture, AMapLargerThanAStretchShowsTheCellUnderEachPixel) {
  // Past 32,767 pixels a side the map samples the part it shows itself,
  // each pixel taking the cell under its centre as a stretch picks it.
  f = [](double x, double) { return 100.0 * x; };
  for (const C2DSize& size : {C2DSize(40000, 40000), C2DSize(100000000, 300), C2DSize(400, 100000000)}) {
    map.SetSize(size);
    surface.reset(new CRecordingDrawSurface(400, 300));
    map.Draw(*surface, nullptr);
    EXPECT_TRUE(surface->stretches.empty());
    const int nx = size.width > 4096 ? 4096 : size.width;
    for (int px : {0, 5, 9, 10, 57, 200, 399}) {
      const int64_t twice = 2 * int64_t{size.width};
      const int64_t cell = ((2 * int64_t{px} + 1) * nx + twice - 1) / twice - 1;
      // Column x by repeated addition of 1 / (nx - 1), as the map makes it.
      double x = 0.0;
      for (int64_t i = 0; i < cell; ++i) x += 1.0 / (nx - 1);
      const uint32_t grey = Grey(uint32_t(std::trunc(255.0 * std::min(1.0, 100.0 * x))));
      EXPECT_EQ(surface->Pixel(px, 0), grey) << size.width << " " << px;
      EXPECT_EQ(surface->Pixel(px, 299), grey) << size.width << " " << px;
    }
  }
}

TEST_F(ColorMapFixture, DrawingInPiecesGivesTheWholeDrawing) {
  map.SetLowColor(CRGBColor(255, 0, 0));
  map.SetHighColor(CRGBColor(0, 0, 255));
  f = [](double x, double y) { return x * y; };
  const auto draw = [this](ScaleTest::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) {
    map.Draw(surface, region);
  };
  for (float rate : {0.25f, 1.0f, 3.0f}) {
    map.SetSampleRate(rate);
    map.SetSize(C2DSize(90, 70));
    const std::vector<uint32_t> whole = ScaleTest::PaintedPixels(90, 70, C2DSize(0, 0), draw);
    const int wholeCalls = source.function.calls;
    source.function.calls = 0;
    EXPECT_EQ(ScaleTest::PaintedPixels(90, 70, C2DSize(30, 35), draw), whole) << rate;
    // Six pieces evaluate each cell about once, its margins aside.
    EXPECT_LT(source.function.calls, 3 * wholeCalls) << rate;
    source.function.calls = 0;
  }
}

TEST_F(ColorMapFixture, CellsTheBudgetRefusesServeOneDraw) {
  // Maps made in the scope of a budget that holds nothing or their cells
  // draw the pixels of the map made outside any budget, piece by piece; the
  // cells stay only where the budget holds them, else the budget's scratch
  // picture holds them.
  using Pollux::Graphics::PictureBytes;
  f = [](double x, double y) { return x * y; };
  const auto drawWith = [](CGUISurfaceColorMapDrawer& drawer) {
    return [&drawer](ScaleTest::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) {
      drawer.Draw(surface, region);
    };
  };
  map.SetSize(C2DSize(90, 70));
  const std::vector<uint32_t> expected = ScaleTest::PaintedPixels(90, 70, C2DSize(30, 35), drawWith(map));
  const uint64_t cells = PictureBytes(C2DSize(90, 70));
  for (uint64_t limit : {uint64_t{64}, cells}) {
    auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(limit);
    std::unique_ptr<CGUISurfaceColorMapDrawer> budgeted;
    {
      Pollux::Graphics::CPictureBudgetScope scope(budget);
      budgeted.reset(new CGUISurfaceColorMapDrawer(viewer));
    }
    budgeted->SetSize(C2DSize(90, 70));
    const uint64_t before = Win32TestDriver::BitmapBytes();
    EXPECT_EQ(ScaleTest::PaintedPixels(90, 70, C2DSize(30, 35), drawWith(*budgeted)), expected) << limit;
    EXPECT_EQ(budget->GetKept(), limit == cells ? cells : 0u);
    EXPECT_EQ(budget->GetScratch(), limit == cells ? 0u : cells);
    EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept() + budget->GetScratch());
    budgeted.reset();
    EXPECT_EQ(budget->GetKept(), 0u);
  }
}

TEST_F(ColorMapFixture, ARefusedBandOfAMapLargerThanAStretchIsAScratchPictureMadeOnce) {
  // Past the largest stretch the map samples the part a paint shows into a
  // band. Made in the scope of a budget that keeps nothing, its cells and
  // its band are scratch pictures of the budget's pool: no paint after the
  // first makes a picture, and each shows what the map made outside any
  // budget shows.
  using Pollux::Graphics::PictureBytes;
  f = [](double x, double y) { return 100.0 * x * y; };
  map.SetLowColor(CRGBColor(255, 0, 0));
  map.SetHighColor(CRGBColor(0, 0, 255));
  // 4,096 cells across, about ten pixels each, and five rows.
  viewer.GetYAxis().SetPositionsCount(5);
  const C2DSize size(40000, 40000);
  map.SetSize(size);
  CRecordingDrawSurface plain(400, 300);
  map.Draw(plain, nullptr);
  const std::vector<uint32_t> expected = ScaleTest::PaintedPixels(plain);
  ASSERT_NE(expected.front(), expected.back());

  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(64);
  std::unique_ptr<CGUISurfaceColorMapDrawer> budgeted;
  {
    Pollux::Graphics::CPictureBudgetScope scope(budget);
    budgeted.reset(new CGUISurfaceColorMapDrawer(viewer));
  }
  budgeted->SetLowColor(CRGBColor(255, 0, 0));
  budgeted->SetHighColor(CRGBColor(0, 0, 255));
  budgeted->SetSize(size);
  ScaleTest::ExpectDrawsMakeNoPictureAfterTheFirst(*budgeted, expected);
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_EQ(budget->GetScratch(), PictureBytes(C2DSize(4096, 5)) + PictureBytes(C2DSize(400, 300)));
}

TEST_F(ColorMapFixture, SettersNotifyChangesOnlyAndDoNotRedraw) {
  CCounter settings(map.GetSettingsChangedEvent());
  CRedrawCounter redraws(map);
  map.SetLowColor(CRGBColor(0, 0, 0));
  map.SetHighColor(CRGBColor(255, 255, 255));
  map.SetSampleRate(1.0f);
  map.SetAntiAlias(false);
  EXPECT_EQ(settings.count, 0);
  map.SetLowColor(CRGBColor(1, 0, 0));
  map.SetHighColor(CRGBColor(0, 0, 1));
  map.SetSampleRate(2.0f);
  map.SetAntiAlias(true);
  EXPECT_EQ(settings.count, 4);
  EXPECT_EQ(redraws.count, 0);
  EXPECT_EQ(map.GetLowColor(), CRGBColor(1, 0, 0));
  EXPECT_TRUE(map.IsAntiAlias());
  // A new surface value redraws.
  source.surface.AnnounceChange();
  EXPECT_EQ(redraws.count, 1);
}

TEST_F(ColorMapFixture, ExtraPixelsFollowTheZoomsAndTheSize) {
  map.SetSize(C2DSize(200, 100));
  CCounter changes(map.GetExtraPixelsChangedEvent());
  viewer.GetXAxis().SetZoom(2.0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_DOUBLE_EQ(map.GetXExtraPixels(), 200.0);
  viewer.GetYAxis().SetZoom(4.0);
  EXPECT_EQ(changes.count, 2);
  EXPECT_DOUBLE_EQ(map.GetYExtraPixels(), 300.0);
  map.SetSize(C2DSize(100, 100));
  EXPECT_EQ(changes.count, 3);
}

TEST(ColorMapWidget, ShowsItsSurfaceAndLetsTheMouseThrough) {
  CTestSurface source([](double x, double y) { return (x + y) / 2; });
  CGUISurfaceColorMap widget(source.surface);
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetColorMapDrawer());
  EXPECT_FALSE(widget.IsMouseSensitive());
  EXPECT_FALSE(widget.GetColorMapDrawer().IsTransparent());
  widget.SetSize(C2DSize(30, 20));
  CRecordingDrawSurface surface(30, 20);
  widget.GetOwnGraphics()->Draw(surface, nullptr);
  EXPECT_EQ(source.function.calls, 30 * 20);
  EXPECT_EQ(surface.Pixel(0, 19), Grey(0));
  EXPECT_GE(surface.Pixel(29, 0) & 0xFF, 254u);
}

}  // namespace
