// The grid: main, subdivision and origin lines walked outward from each
// axis's default position, in their colours and styles; the positions count
// rules of the two axes; lines shown or not; extra pixels; endless walks
// made finite; the two widgets.
#include "gui/skinwidgets/displays/Grid.h"

#include "tests/gui/skinwidgets/displays/support/ScaleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::GUIWidgets::CGridGraphics;
using Pollux::DataModel::GUIWidgets::CGUICurveGridViewer;
using Pollux::DataModel::GUIWidgets::CGUIGrid;
using Pollux::DataModel::Objects::CParamInfo;
using ScaleTest::C2DSize;
using ScaleTest::CCounter;
using ScaleTest::CRedrawCounter;
using ScaleTest::CRGBColor;
using Ints = std::vector<int>;

const CRGBColor kMain(10, 20, 30);
const CRGBColor kOrigin(200, 0, 0);
const CRGBColor kSubdiv(0, 0, 200);

CParamInfo RealAxis(double defaultValue, double min = 0, double max = 1) {
  return CParamInfo(2, min, max, defaultValue, "axis", "", "", nullptr, nullptr);
}

// A grid of its own colours on two real axes 0 ... 1.
struct GridFixture : ::testing::Test {
  CParamInfo xInfo = RealAxis(0);
  CParamInfo yInfo = RealAxis(0);
  CParamViewerConfig xAxis{xInfo};
  CParamViewerConfig yAxis{yInfo};
  CGridGraphics grid{xAxis, yAxis};

  GridFixture() {
    grid.SetColor(kMain);
    grid.SetOriginColor(kOrigin);
    grid.SetSubdivColor(kSubdiv);
    grid.SetPenStyle(1);
    grid.SetOriginPenStyle(2);
    grid.SetSubdivPenStyle(3);
  }

  // Draws the grid at width x height onto a new recording surface.
  CRecordingDrawSurface& Draw(int width, int height) {
    grid.SetSize(C2DSize(width, height));
    surface.reset(new CRecordingDrawSurface(width > 0 ? width : 1, height > 0 ? height : 1));
    grid.Draw(*surface, nullptr);
    return *surface;
  }

  std::unique_ptr<CRecordingDrawSurface> surface;
};

TEST_F(GridFixture, WalksTheXStepsOutwardFromTheOrigin) {
  struct Case {
    double defaultValue;
    int subdivisions;
    Ints main;
    Ints subdivision;
    int origin;
  };
  const Case cases[] = {
      {0.0, 0, {25, 50, 75, 100}, {}, 0},
      // offset trunc(12.5 + 0.5) = 13 to the left of each main line, none
      // past column 100.
      {0.0, 1, {25, 50, 75, 100}, {12, 37, 62, 87}, 0},
      // Right of the origin first, then left, each towards its main line's
      // outside.
      {0.5, 0, {75, 100, 25, 0}, {}, 50},
      {0.5, 1, {75, 100, 25, 0}, {62, 87, 38, 13}, 50},
  };
  grid.SetShowYLines(false);
  xAxis.SetPositionsCount(5);
  for (const Case& c : cases) {
    xInfo.SetDefault(c.defaultValue);
    grid.SetXSubdivCount(c.subdivisions);
    const CRecordingDrawSurface& drawn = Draw(101, 40);
    EXPECT_EQ(drawn.Columns(&kMain), c.main) << c.defaultValue << " " << c.subdivisions;
    EXPECT_EQ(drawn.Columns(&kSubdiv), c.subdivision) << c.defaultValue << " " << c.subdivisions;
    EXPECT_EQ(drawn.Columns(&kOrigin), Ints{c.origin}) << c.defaultValue << " " << c.subdivisions;
    // The origin line last, over everything, down the whole height.
    ASSERT_FALSE(drawn.lines.empty());
    EXPECT_EQ(drawn.lines.back().color, kOrigin);
    EXPECT_EQ(drawn.lines.back().style, 2);
    EXPECT_EQ(drawn.lines.back().from.y, 0);
    EXPECT_EQ(drawn.lines.back().to.y, 40);
  }
}

TEST_F(GridFixture, LinesTakeTheirOwnColourAndStyle) {
  xAxis.SetPositionsCount(5);
  yAxis.SetPositionsCount(3);
  grid.SetXSubdivCount(1);
  const CRecordingDrawSurface& drawn = Draw(101, 51);
  for (const auto& line : drawn.lines) {
    const int style = line.color == kMain ? 1 : line.color == kOrigin ? 2 : line.color == kSubdiv ? 3 : -1;
    EXPECT_EQ(line.style, style);
  }
  EXPECT_EQ(drawn.saves, 1);
  EXPECT_EQ(drawn.restores, 1);
  EXPECT_TRUE(drawn.transparentBackground);

  // Pixels, in solid lines: the origin column over a main row, a
  // subdivision column, a main row.
  grid.SetPenStyle(0);
  grid.SetOriginPenStyle(0);
  grid.SetSubdivPenStyle(0);
  const CRecordingDrawSurface& solid = Draw(101, 51);
  EXPECT_EQ(solid.Pixel(0, 25), ScaleTest::Rgb(200, 0, 0));
  EXPECT_EQ(solid.Pixel(12, 10), ScaleTest::Rgb(0, 0, 200));
  EXPECT_EQ(solid.Pixel(40, 25), ScaleTest::Rgb(10, 20, 30));
  EXPECT_EQ(solid.Pixel(40, 24), 0u);
}

TEST_F(GridFixture, WalksTheYStepsWithTheOriginLineFirst) {
  grid.SetShowXLines(false);
  yAxis.SetPositionsCount(5);
  grid.SetYSubdivCount(1);
  const CRecordingDrawSurface& drawn = Draw(30, 101);
  ASSERT_FALSE(drawn.lines.empty());
  EXPECT_EQ(drawn.lines.front().color, kOrigin);
  EXPECT_EQ(drawn.lines.front().from.y, 100);
  EXPECT_EQ(drawn.lines.front().to.x, 30);
  EXPECT_EQ(drawn.Rows(&kMain), (Ints{75, 50, 25, 0}));
  // Each 13 rows below its main line, towards the origin.
  EXPECT_EQ(drawn.Rows(&kSubdiv), (Ints{88, 63, 38, 13}));
  EXPECT_TRUE(drawn.Columns().empty());
}

TEST_F(GridFixture, ZoomedAxisDrawsTheSubdivisionsBeforeTheEdgeOnly) {
  // 6 positions zoomed twice: 3.5 visible, a step of 40 pixels; main lines
  // at 40 and 80, the next step at 120 beyond the edge.
  grid.SetShowYLines(false);
  xAxis.SetPositionsCount(6);
  xAxis.SetZoom(2.0);
  ASSERT_DOUBLE_EQ(xAxis.GetVisiblePositionsCount(), 3.5);
  grid.SetXSubdivCount(3);
  const CRecordingDrawSurface& drawn = Draw(101, 20);
  EXPECT_EQ(drawn.Columns(&kMain), (Ints{40, 80}));
  EXPECT_EQ(drawn.Columns(&kSubdiv), (Ints{30, 20, 10, 70, 60, 50, 100, 90}));
}

TEST_F(GridFixture, ContinuousAxisPutsAMainLineOnEveryColumn) {
  grid.SetShowYLines(false);
  const CRecordingDrawSurface& drawn = Draw(20, 10);
  // Right of the origin at every column; the first step left, at -1 column,
  // still rounds to column 0 (trunc(-0.5) = 0).
  Ints expected;
  for (int x = 1; x < 20; ++x) expected.push_back(x);
  expected.push_back(0);
  EXPECT_EQ(drawn.Columns(&kMain), expected);
  EXPECT_EQ(drawn.Columns(&kOrigin), Ints{0});
}

TEST_F(GridFixture, OnePositionKeepsTheXOriginLineOnly) {
  xAxis.SetPositionsCount(1);
  yAxis.SetPositionsCount(1);
  const CRecordingDrawSurface& drawn = Draw(101, 50);
  ASSERT_EQ(drawn.lines.size(), 1u);
  EXPECT_EQ(drawn.lines[0].color, kOrigin);
  EXPECT_EQ(drawn.lines[0].from.x, 0);
  EXPECT_EQ(drawn.lines[0].to.x, 0);
}

TEST_F(GridFixture, HiddenLinesAndEmptyAreas) {
  xAxis.SetPositionsCount(5);
  yAxis.SetPositionsCount(5);
  grid.SetShowYLines(false);
  const CRecordingDrawSurface& withoutY = Draw(101, 101);
  EXPECT_EQ(withoutY.Columns(&kMain), (Ints{25, 50, 75, 100}));
  EXPECT_EQ(withoutY.Columns(&kOrigin), Ints{0});
  EXPECT_TRUE(withoutY.Rows().empty());

  grid.SetShowYLines(true);
  grid.SetShowXLines(false);
  const CRecordingDrawSurface& withoutX = Draw(101, 101);
  EXPECT_TRUE(withoutX.Columns().empty());
  EXPECT_EQ(withoutX.Rows().size(), 5u);

  const CRecordingDrawSurface& empty = Draw(0, 101);
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.saves, 0);
}

TEST_F(GridFixture, FarOriginsDrawOnlyTheLinesInside) {
  grid.SetShowYLines(false);
  // Zoomed a billion times on a continuous axis: the origin lies 5e8
  // positions away, and only the 101 steps inside are drawn (the origin
  // line, far outside, is not).
  xInfo.SetDefault(0.5);
  xAxis.SetZoom(1e9);
  const CRecordingDrawSurface& zoomed = Draw(101, 10);
  Ints everyColumn;
  for (int x = 100; x >= 0; --x) everyColumn.push_back(x);
  everyColumn.push_back(0);  // the step at -1 column, as on any continuous axis
  EXPECT_EQ(zoomed.Columns(&kMain), everyColumn);
  EXPECT_TRUE(zoomed.Columns(&kOrigin).empty());

  // A log axis whose default is 0 has its origin at minus infinity: no line
  // on that axis.
  xAxis.SetZoom(1.0);
  xInfo.SetMin(1.0);
  xInfo.SetMax(1000.0);
  xInfo.SetDefault(0.0);
  xAxis.SetLogScale(true);
  ASSERT_TRUE(std::isinf(xAxis.GetDefaultPosition(false)));
  EXPECT_TRUE(Draw(101, 10).lines.empty());
}

// The grid at its size drawn onto a surface of width x height (a window
// showing part of it), optionally through a region.
CRecordingDrawSurface& DrawPart(CGridGraphics& grid, std::unique_ptr<CRecordingDrawSurface>& surface, C2DSize size,
                                int width, int height, const Pollux::Graphics::ISimple2DRegion* region = nullptr) {
  grid.SetSize(size);
  surface.reset(new CRecordingDrawSurface(width, height));
  grid.Draw(*surface, region);
  return *surface;
}

TEST_F(GridFixture, HugeGridsAndCountsDrawOnlyWhatThePaintUpdates) {
  xAxis.SetPositionsCount(-1);
  yAxis.SetPositionsCount(-1);
  // 10^8 pixels each way, continuous (a line per pixel), in a 400 x 300
  // window: each visible column and row gets its line, and no more.
  const CRecordingDrawSurface& huge = DrawPart(grid, surface, C2DSize(100000000, 100000000), 400, 300);
  std::vector<int> columns = huge.Columns(&kMain), rows = huge.Rows(&kMain);
  EXPECT_LE(columns.size(), 401u);
  EXPECT_LE(rows.size(), 301u);
  for (int x = 0; x < 400; ++x) EXPECT_NE(std::count(columns.begin(), columns.end(), x), 0) << x;
  for (int y = 0; y < 300; ++y) EXPECT_NE(std::count(rows.begin(), rows.end(), y), 0) << y;
  for (const auto& line : huge.lines) {
    EXPECT_TRUE(line.from.x == line.to.x ? line.from.x < 400 : line.from.y < 300);
  }

  // Counts past any pixel: positions (2e9 on 101 columns) and subdivisions
  // (2e9, or the largest count, between main lines 25 columns apart).
  struct Case {
    int positions;
    int subdivisions;
    size_t mainLines;
    size_t subdivisionColumns;
  };
  const Case cases[] = {
      // Main lines closer than a pixel: one on each column but the origin's,
      // and no subdivisions.
      {2000000000, 0, 100, 0},
      {2000000000, 2000000000, 100, 0},
      // Subdivisions fill every column, each drawn at most once per step.
      {5, 2000000000, 4, 101},
      {5, 2147483647, 4, 101},
  };
  grid.SetShowYLines(false);
  for (const Case& c : cases) {
    xAxis.SetPositionsCount(c.positions);
    grid.SetXSubdivCount(c.subdivisions);
    const CRecordingDrawSurface& drawn = Draw(101, 10);
    const Ints main = drawn.Columns(&kMain), subdivisions = drawn.Columns(&kSubdiv);
    EXPECT_EQ(main.size(), c.mainLines) << c.positions << " " << c.subdivisions;
    EXPECT_EQ(std::set<int>(subdivisions.begin(), subdivisions.end()).size(), c.subdivisionColumns)
        << c.positions << " " << c.subdivisions;
    EXPECT_LE(subdivisions.size(), 2 * c.subdivisionColumns) << c.positions << " " << c.subdivisions;
  }
}

TEST_F(GridFixture, DrawingInPiecesGivesTheWholeDrawing) {
  // Each piece draws the lines of its region only; together they paint what
  // one whole draw paints, zoomed and subdivided lines included.
  xAxis.SetPositionsCount(7);
  yAxis.SetPositionsCount(-1);
  yAxis.SetZoom(40.0);
  xInfo.SetDefault(0.3);
  grid.SetXSubdivCount(4);
  grid.SetYSubdivCount(2);
  grid.SetPenStyle(0);
  grid.SetOriginPenStyle(0);
  grid.SetSubdivPenStyle(0);
  grid.SetSize(C2DSize(97, 61));
  const auto draw = [this](ScaleTest::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) {
    grid.Draw(surface, region);
  };
  const std::vector<uint32_t> whole = ScaleTest::PaintedPixels(97, 61, C2DSize(0, 0), draw);
  EXPECT_EQ(ScaleTest::PaintedPixels(97, 61, C2DSize(13, 20), draw), whole);
  EXPECT_NE(std::count(whole.begin(), whole.end(), ScaleTest::Rgb(0, 0, 200)), 0);
}

TEST_F(GridFixture, OnePixelAxesDrawTheirOriginLines) {
  xAxis.SetPositionsCount(5);
  yAxis.SetPositionsCount(5);
  const CRecordingDrawSurface& drawn = Draw(1, 1);
  EXPECT_EQ(drawn.Columns(), Ints{0});
  EXPECT_EQ(drawn.Rows(), Ints{0});
}

TEST_F(GridFixture, SettersRedrawOnlyOnChange) {
  CRedrawCounter redraws(grid);
  grid.SetColor(kMain);
  grid.SetOriginColor(kOrigin);
  grid.SetSubdivColor(kSubdiv);
  grid.SetPenStyle(1);
  grid.SetOriginPenStyle(2);
  grid.SetSubdivPenStyle(3);
  grid.SetShowXLines(true);
  grid.SetShowYLines(true);
  grid.SetXSubdivCount(0);
  grid.SetYSubdivCount(0);
  EXPECT_EQ(redraws.count, 0);
  grid.SetColor(CRGBColor(10, 20, 31));
  grid.SetPenStyle(4);
  grid.SetShowYLines(false);
  grid.SetYSubdivCount(2);
  EXPECT_EQ(redraws.count, 4);
  // An axis change redraws too.
  xAxis.SetReverse(true);
  EXPECT_EQ(redraws.count, 5);
}

TEST_F(GridFixture, ExtraPixelsFollowTheZoomsAndTheSize) {
  grid.SetSize(C2DSize(200, 100));
  CCounter changes(grid.GetExtraPixelsChangedEvent());
  yAxis.SetZoom(3.0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_DOUBLE_EQ(grid.GetYExtraPixels(), 200.0);
  xAxis.SetZoom(1.5);
  EXPECT_EQ(changes.count, 2);
  EXPECT_DOUBLE_EQ(grid.GetXExtraPixels(), 100.0);
  grid.SetSize(C2DSize(300, 100));
  EXPECT_EQ(changes.count, 3);
  EXPECT_DOUBLE_EQ(grid.GetXExtraPixels(), 150.0);
}

TEST(GridWidgets, GridFollowsItsDescriptionsAndLetsTheMouseThrough) {
  CParamInfo x = RealAxis(0), y = RealAxis(0), other = RealAxis(0.5);
  CGUIGrid widget(x, y);
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetGridGraphics());
  EXPECT_FALSE(widget.IsMouseSensitive());
  widget.SetSize(C2DSize(101, 101));
  widget.GetXAxis().SetPositionsCount(5);
  CRecordingDrawSurface surface(101, 101);
  widget.GetOwnGraphics()->Draw(surface, nullptr);
  EXPECT_EQ(surface.Columns().size(), 5u);

  // Connected to another description, it follows that one.
  widget.GetXAxis().Connect(other);
  CRecordingDrawSurface again(101, 101);
  widget.GetOwnGraphics()->Draw(again, nullptr);
  EXPECT_EQ(again.Columns().back(), 50);
}

// A curve whose value change a test announces.
class CAnnouncingCurve : public Pollux::DataModel::Objects::CConstCaptureCurve {
 public:
  void AnnounceChange() { NotifyValueChanged(); }
};

TEST(GridWidgets, CurveGridUsesTheCurveAxesButNotItsValues) {
  CAnnouncingCurve curve;
  curve.GetCurveInfo().SetXInfo(RealAxis(0, 0, 10));
  curve.GetCurveInfo().SetYInfo(RealAxis(5, 0, 10));
  CGUICurveGridViewer widget(curve);
  EXPECT_FALSE(widget.IsMouseSensitive());
  CGridGraphics& grid = widget.GetGridGraphics();
  widget.SetSize(C2DSize(101, 101));
  widget.GetCurveViewer().GetXAxis().SetPositionsCount(3);
  widget.GetCurveViewer().GetYAxis().SetPositionsCount(3);
  CRecordingDrawSurface surface(101, 101);
  grid.Draw(surface, nullptr);
  EXPECT_EQ(surface.Columns(), (Ints{50, 100, 0}));
  EXPECT_EQ(surface.Rows(), (Ints{50, 0, 100}));

  // X lines stay vertical whatever the viewer's orientation, and a new
  // curve value asks for no redraw.
  CRedrawCounter redraws(grid);
  widget.GetCurveViewer().SetVertical(true);
  CRecordingDrawSurface vertical(101, 101);
  grid.Draw(vertical, nullptr);
  EXPECT_EQ(vertical.Columns(), (Ints{50, 100, 0}));
  const int afterOrientation = redraws.count;
  curve.AnnounceChange();
  EXPECT_EQ(redraws.count, afterOrientation);
  widget.GetCurveViewer().GetXAxis().SetZoom(2.0);
  EXPECT_GT(redraws.count, afterOrientation);
}

}  // namespace
