// The curve graph: how it samples a curve (rate, axis positions, closing
// line), its eight drawing variants, its settings and extra pixels, the
// offscreen path, samples that are not finite, the hit test and the widget.

#include "gui/skinwidgets/displays/CurveGraph.h"

#include "graphics/bitmaps/Region.h"
#include "graphics/images/PictureBudget.h"

#include "tests/gui/skinwidgets/displays/support/DisplayTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace DisplayTest;
using DrawersTest::CDrawCall;
using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CCurveViewer;
using Pollux::DataModel::GUIWidgets::CCurveGraphics;
using Pollux::DataModel::GUIWidgets::CGUICurveViewer;

// Fed to curves as a sample value and to the rate setter. NaN compares unequal to itself, which
// decides how a repeated setting behaves further down.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// A graph of f over x in 0..1 and y in yMin..yMax (default yDefault).
struct Graph {
  Graph(std::function<double(double)> f, int width, int height, double yMin = 0, double yMax = 1,
        double yDefault = 0)
      : curve(std::move(f), 0, 1, yMin, yMax, yDefault), viewer(curve.curve), graphics(viewer) {
    // Sized before a test can append a listener, so the counters below start from 0 and never see
    // this change.
    graphics.SetSize(C2DSize(width, height));
  }
  // These three are built in the order they are declared, whatever the initialiser list says: the
  // viewer is built from the curve and the graphics from the viewer. Reordering them would hand a
  // constructor an object that does not exist yet. They are destroyed in reverse, so the graphics
  // go while the curve still stands.
  CTestCurve curve;
  CCurveViewer viewer;
  CCurveGraphics graphics;
};

double Identity(double x) { return x; }

// Counts the notifications of an event without argument, or of a redraw
// event.
struct CCounter : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};
struct CRedrawCounter : Pollux::Core::TIArgCommand<const C2DRectangle&> {
  void Execute(const C2DRectangle& rectangle) override {
    ++count;
    last = rectangle;
  }
  int count = 0;
  // A copy, so a test can still compare the rectangle after the call that passed it by reference
  // has returned.
  C2DRectangle last;
};

// Casting to int cuts the fraction towards zero, so 24.9 would read as 24. The tests use it where
// samples should land on whole columns.
std::vector<int> Xs(const CDrawCall& call) {
  std::vector<int> xs;
  for (const C2DFloatPoint& p : call.points) xs.push_back(int(p.x));
  return xs;
}

TEST(CurveGraphPixels, TheIdentityFillsTheDiagonalAndNothingElse) {
  Graph graph(Identity, 101, 101);
  graph.graphics.SetColor(CRGBColor(255, 0, 0));
  CPicture picture(101, 101);
  graph.graphics.Draw(*picture.surface, nullptr);
  std::vector<std::string> expected;
  // The list runs row by row from the top. The curve's value 1 is on row 0, so the first entry is
  // "100,0" and the last "0,100".
  for (int y = 0; y <= 100; ++y) expected.push_back(std::to_string(100 - y) + "," + std::to_string(y));
  EXPECT_EQ(picture.Drawn(), expected);
  // The mask drops the top byte, so the colour alone is compared.
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(picture.Pixel(k, 100 - k) & 0xFFFFFFu, Rgb(255, 0, 0)) << k;
}

TEST(CurveGraphSampling, OneSamplePerColumnAtRateOne) {
  Graph graph(Identity, 200, 101);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  const CDrawCall& polyline = surface.calls[0];
  EXPECT_EQ(polyline.op, "polyline");
  EXPECT_FALSE(polyline.antiAliased);
  ASSERT_EQ(polyline.points.size(), 200u);
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(polyline.points[k].x, k);
    // The height is rounded to a whole pixel and counted up from the bottom row, 100. At k = 1, 1
    // / 199 * 100 + 0.5 is about 1.003, cut to 1, so row 99; at k = 199 it is 100.5, cut to 100,
    // so row 0.
    EXPECT_EQ(polyline.points[k].y, 100 - std::trunc(k / 199.0 * 100 + 0.5)) << k;
  }
  // No setting was touched, so these are the values a draw hands to the surface by default: black,
  // style 0, and gaps in a pen pattern left unpainted.
  EXPECT_EQ(surface.color, CRGBColor(0, 0, 0));
  EXPECT_EQ(surface.lineStyle, 0);
  EXPECT_TRUE(surface.transparentBackground);
}

TEST(CurveGraphSampling, ALastSampleBeforeTheLastColumnIsJoinedToTheCurvesEnd) {
  Graph graph([](double x) { return 1 - x; }, 200, 101);
  graph.graphics.SetSampleRate(0.5f);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 2u);
  // trunc(200 * 0.5 + 0.5) = 100 samples, 2 pixels apart, end on column 198. Column 199 gets no
  // sample of its own, so a separate line has to cover it.
  ASSERT_EQ(surface.calls[0].points.size(), 100u);
  EXPECT_EQ(surface.calls[0].points[1].x, 2);
  EXPECT_EQ(surface.calls[0].points.back().x, 198);
  EXPECT_EQ(surface.calls[1].op, "line");
  // The closing line starts on the polyline's last point, so no gap shows between the two.
  EXPECT_EQ(surface.calls[1].points[0].x, 198);
  EXPECT_EQ(surface.calls[1].points[0].y, surface.calls[0].points.back().y);
  // The curve at x position 1: 1 - 1 = 0, the bottom row.
  EXPECT_EQ(surface.calls[1].points[1].x, 199);
  EXPECT_EQ(surface.calls[1].points[1].y, 100);
}

TEST(CurveGraphSampling, AxisPositionsSetTheSamplesWhateverTheRate) {
  for (float rate : {0.5f, 1.0f, 4.0f}) {
    for (bool antiAlias : {false, true}) {
      Graph graph(Identity, 101, 51);
      // Five positions make four steps over 100 pixels, 25 columns each. The last one falls on the
      // last column, so there is a single call and no closing line.
      graph.viewer.GetXAxis().SetPositionsCount(5);
      graph.graphics.SetSampleRate(rate);
      graph.graphics.SetAntiAlias(antiAlias);
      CRecordingDrawSurface surface;
      graph.graphics.Draw(surface, nullptr);
      ASSERT_EQ(surface.calls.size(), 1u) << rate;
      EXPECT_EQ(Xs(surface.calls[0]), (std::vector<int>{0, 25, 50, 75, 100})) << rate;
      // Position 2 lies at u = 0.5: 50 - 0.5 * 50 = 25. The value is a whole row, so the rounded
      // and the anti-aliased drawing agree and one check serves both.
      EXPECT_EQ(surface.calls[0].points[2].y, 25.0f) << rate;
    }
  }
}

TEST(CurveGraphSampling, NothingIsDrawnWithoutSamplesOrSize) {
  struct Case {
    const char* name;
    float rate;
    int positions;  // 0: continuous
    int width;
    int height;
  };
  // For the rate that gives one sample, trunc(100 * 0.01 + 0.5) = trunc(1.5) = 1, and one point
  // makes no curve. The NaN rate matters because comparisons such as rate <= 0 are false for it.
  const Case cases[] = {{"rate 0", 0.0f, 0, 100, 50},
                        {"negative rate", -1.0f, 0, 100, 50},
                        {"NaN rate", std::numeric_limits<float>::quiet_NaN(), 0, 100, 50},
                        {"rate giving one sample", 0.01f, 0, 100, 50},
                        {"0 positions", 1.0f, -2, 100, 50},
                        {"1 position", 1.0f, 1, 100, 50},
                        {"width 0", 1.0f, 0, 0, 50},
                        {"height 0", 1.0f, 0, 100, 0}};
  for (const Case& c : cases) {
    for (bool bars : {false, true}) {
      // A surface without pixels is served through an offscreen picture. That path has to end
      // early as well, without blending an empty picture.
      for (bool pixels : {true, false}) {
        Graph graph(Identity, c.width, c.height, -1, 1);
        // In the table 0 means "leave the axis continuous", so -2 stands for a real count of 0.
        if (c.positions == -2) graph.viewer.GetXAxis().SetPositionsCount(0);
        if (c.positions > 0) graph.viewer.GetXAxis().SetPositionsCount(c.positions);
        graph.graphics.SetSampleRate(c.rate);
        graph.graphics.SetBarGraph(bars);
        CRecordingDrawSurface surface(pixels);
        graph.graphics.Draw(surface, nullptr);
        EXPECT_EQ(surface.DrawingCalls(), 0) << c.name << (bars ? " bars" : "");
      }
    }
  }
}

TEST(CurveGraphSampling, AnEmptyAreaDrawsNothing) {
  Graph graph(Identity, 100, 50);
  // A null region stands for the whole graph. A region that holds nothing is a different case and
  // must not be taken for it.
  Pollux::Graphics::CSimple2DRegion empty(C2DRectangle(0, 0, 0, 0));
  for (bool pixels : {true, false}) {
    CRecordingDrawSurface surface(pixels);
    graph.graphics.Draw(surface, &empty);
    EXPECT_EQ(surface.DrawingCalls(), 0);
  }
}

TEST(CurveGraphVariants, AntiAliasedPointsKeepTheirFractions) {
  Graph graph(Identity, 4, 11);
  graph.graphics.SetAntiAlias(true);
  graph.graphics.SetSampleRate(0.75f);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  // n = trunc(4 * 0.75 + 0.5) = 3 samples 4/3 apart, then a closing line.
  ASSERT_EQ(surface.calls.size(), 2u);
  const CDrawCall& polyline = surface.calls[0];
  ASSERT_EQ(polyline.points.size(), 3u);
  EXPECT_TRUE(polyline.antiAliased);
  // Divided in float and then widened, because 4/3 in float differs slightly from 4/3 in double
  // and the expected positions should carry the same rounding.
  const double step = double(1.0f / 0.75f);
  for (int k = 0; k < 3; ++k) {
    const double q = k == 2 ? step + step : k * step;
    EXPECT_FLOAT_EQ(polyline.points[k].x, float(q));
    // For k = 1 the position is 1.333, so the row is 10 - 1.333 / 3 * 10 = 5.556; for k = 2 it is
    // 1.111. Rounding to pixels would give whole rows here.
    EXPECT_FLOAT_EQ(polyline.points[k].y, float(10 - q / 3 * 10));
  }
  EXPECT_TRUE(surface.calls[1].antiAliased);
  // The samples stop at 2.667. The closing line goes on to column 3, where u = 1 and the value 1
  // is on row 0.
  EXPECT_EQ(surface.calls[1].points[1].x, 3.0f);
  EXPECT_EQ(surface.calls[1].points[1].y, 0.0f);
}

TEST(CurveGraphVariants, BarsRiseFromTheYDefault) {
  for (bool antiAlias : {false, true}) {
    // With y from -1 to 1 the default 0 sits halfway up, on row 50, so a bar starts in the middle
    // of the graph and not at its bottom edge.
    Graph graph(Identity, 11, 101, -1, 1, 0);
    graph.graphics.SetBarGraph(true);
    graph.graphics.SetAntiAlias(antiAlias);
    CRecordingDrawSurface surface;
    graph.graphics.Draw(surface, nullptr);
    // Sample 0 lies on the default: no bar there.
    ASSERT_EQ(surface.calls.size(), 10u);
    for (int c = 1; c <= 10; ++c) {
      // Column 0 has no call, so column c is call c - 1.
      const CDrawCall& bar = surface.calls[c - 1];
      EXPECT_EQ(bar.op, "line");
      EXPECT_EQ(bar.antiAliased, antiAlias);
      EXPECT_EQ(bar.points[0].x, c);
      EXPECT_EQ(bar.points[0].y, 50.0f);
      EXPECT_EQ(bar.points[1].x, c);
      // The value's place in the range -1 to 1. At column 1 it is (0.1 + 1) / 2 = 0.55, so the bar
      // ends on row 45; at column 10 it is 1, row 0.
      const double v = (c / 10.0 + 1) / 2;
      EXPECT_FLOAT_EQ(bar.points[1].y, antiAlias ? float(100 - v * 100) : float(100 - std::trunc(v * 100 + 0.5)));
    }
  }
}

TEST(CurveGraphVariants, BarsOnTheDefaultDrawNoLine) {
  for (bool antiAlias : {false, true}) {
    for (bool vertical : {false, true}) {
      // 0.25 is exact in binary, so the curve's value and the default are equal without any
      // rounding between them.
      Graph graph([](double) { return 0.25; }, 40, 30, -1, 1, 0.25);
      graph.graphics.SetBarGraph(true);
      graph.graphics.SetAntiAlias(antiAlias);
      graph.viewer.SetVertical(vertical);
      CRecordingDrawSurface surface;
      graph.graphics.Draw(surface, nullptr);
      EXPECT_EQ(surface.DrawingCalls(), 0);
      // The curve is still asked once per column, or per row when vertical. This shows that the
      // draw really ran and dropped the bars after sampling, rather than returning early.
      EXPECT_EQ(graph.curve.function.calls, vertical ? 30 : 40);
    }
  }
}

TEST(CurveGraphVariants, IntegerBarsAskTheCurveAtTheRoundedColumn) {
  Graph graph(Identity, 11, 101);
  graph.graphics.SetBarGraph(true);
  // trunc(11 * 2.5 + 0.5) = 28 samples, 0.4 pixels apart, so several share a column once rounded.
  graph.graphics.SetSampleRate(2.5f);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  // q = 0, 0.4, 0.8, 1.2 ... < 11: 28 samples on columns 0, 0, 1, 1, 2 ...
  std::vector<int> columns;
  for (const CDrawCall& bar : surface.calls) {
    columns.push_back(int(bar.points[0].x));
    // The row follows from the rounded column. The sample at 0.8 is drawn on column 1 with that
    // column's value, row 90; asked at 0.8 itself the curve would give row 92. For column 11 the
    // same rule gives row -10, above the graph.
    EXPECT_EQ(bar.points[1].y, 100 - bar.points[0].x * 10);
  }
  ASSERT_FALSE(columns.empty());
  // The samples that round to column 0 have the value 0, which is the default, so they leave no
  // bar and the first call is for column 1.
  EXPECT_EQ(columns.front(), 1);
  // The last sample, at 10.8, rounds to column 11: drawn there and clipped.
  EXPECT_EQ(columns.back(), 11);
  // Counts the samples on column 0 too: they are evaluated even though they draw nothing.
  EXPECT_EQ(graph.curve.function.calls, 28);
}

TEST(CurveGraphVariants, VerticalGraphsRunDownwardsWithValuesToTheRight) {
  for (bool antiAlias : {false, true}) {
    Graph graph(Identity, 51, 101);
    graph.viewer.SetVertical(true);
    graph.graphics.SetAntiAlias(antiAlias);
    CRecordingDrawSurface surface;
    graph.graphics.Draw(surface, nullptr);
    ASSERT_EQ(surface.calls.size(), 1u);
    const CDrawCall& polyline = surface.calls[0];
    ASSERT_EQ(polyline.points.size(), 101u);
    EXPECT_EQ(polyline.points[0].x, 0.0f);
    EXPECT_EQ(polyline.points[0].y, 0.0f);
    EXPECT_EQ(polyline.points[100].x, 50.0f);
    EXPECT_EQ(polyline.points[100].y, 100.0f);
    // Row 30 of 0 to 100 is u = 0.3, and 0.3 of the 50 pixels across is 15.
    EXPECT_FLOAT_EQ(polyline.points[30].x, 15.0f);
    EXPECT_EQ(polyline.points[30].y, 30.0f);
  }
}

TEST(CurveGraphVariants, VerticalGraphsCloseAtTheBottomRowAndDrawBarsFromTheLeft) {
  Graph graph([](double x) { return x / 2; }, 21, 10);
  graph.viewer.SetVertical(true);
  graph.graphics.SetSampleRate(0.5f);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  // n = 5 rows 0, 2 ... 8, then a line to the bottom row at u = 1.
  ASSERT_EQ(surface.calls.size(), 2u);
  EXPECT_EQ(surface.calls[0].points.back().y, 8.0f);
  // At the curve's end the value is 1 / 2, and half of the 20 pixels across is column 10.
  EXPECT_EQ(surface.calls[1].points[1].x, 10.0f);
  EXPECT_EQ(surface.calls[1].points[1].y, 9.0f);

  for (bool antiAlias : {false, true}) {
    graph.graphics.SetBarGraph(true);
    graph.graphics.SetAntiAlias(antiAlias);
    // The same graph is used again and still holds the rate 0.5 from above. At rate 1 there are 10
    // rows of samples; row 0 has the default value 0, which leaves 9 bars.
    graph.graphics.SetSampleRate(1.0f);
    CRecordingDrawSurface bars;
    graph.graphics.Draw(bars, nullptr);
    ASSERT_EQ(bars.calls.size(), 9u);
    for (int r = 1; r < 10; ++r) {
      const CDrawCall& bar = bars.calls[r - 1];
      EXPECT_EQ(bar.points[0].x, 0.0f);
      EXPECT_EQ(bar.points[0].y, r);
      EXPECT_EQ(bar.points[1].y, r);
      // Row 9 reaches 1 / 2 * 20 = 10 in both variants; row 1 reaches 1.11, cut to column 1 when
      // not anti-aliased.
      EXPECT_FLOAT_EQ(bar.points[1].x, antiAlias ? float(r / 9.0 / 2 * 20) : std::trunc(r / 9.0 / 2 * 20 + 0.5));
    }
  }
}

TEST(CurveGraphSettings, OnlyChangesRedraw) {
  Graph graph(Identity, 100, 50);
  CRedrawCounter redraws;
  graph.graphics.GetRedrawEvent().AppendListener(redraws);
  CCurveGraphics& g = graph.graphics;
  // These are the values the graph starts with, so none of the five calls is a change.
  g.SetColor(CRGBColor(0, 0, 0));
  g.SetPenStyle(0);
  g.SetBarGraph(false);
  g.SetSampleRate(1.0f);
  g.SetAntiAlias(false);
  EXPECT_EQ(redraws.count, 0);

  g.SetColor(CRGBColor(0, 0, 1));
  g.SetPenStyle(2);
  g.SetBarGraph(true);
  g.SetSampleRate(2.0f);
  g.SetAntiAlias(true);
  EXPECT_EQ(redraws.count, 5);
  EXPECT_EQ(redraws.last, C2DRectangle(0, 0, 100, 50));
  // The same five values again: the comparison is with the current setting, not with the initial
  // one, so the count stays at 5.
  g.SetColor(CRGBColor(0, 0, 1));
  g.SetPenStyle(2);
  g.SetBarGraph(true);
  g.SetSampleRate(2.0f);
  g.SetAntiAlias(true);
  EXPECT_EQ(redraws.count, 5);
  // NaN is unequal to itself, so a plain comparison sees a change both times: two more redraws, 5
  // + 2 = 7.
  g.SetSampleRate(std::numeric_limits<float>::quiet_NaN());
  g.SetSampleRate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(redraws.count, 7);
  EXPECT_TRUE(g.IsAntiAlias());
  // The counter is declared after the graph and so is destroyed first; it is taken off the event
  // while both still exist.
  graph.graphics.GetRedrawEvent().RemoveListener(redraws);
}

TEST(CurveGraphSettings, TheColourAndPenStyleReachTheSurface) {
  Graph graph(Identity, 10, 10);
  graph.graphics.SetColor(CRGBColor(10, 20, 30));
  graph.graphics.SetPenStyle(3);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  EXPECT_EQ(surface.color, CRGBColor(10, 20, 30));
  EXPECT_EQ(surface.lineStyle, 3);
}

TEST(CurveGraphSettings, ACurveOrAxisChangeRedrawsTheWholeGraph) {
  Graph graph(Identity, 100, 50);
  CRedrawCounter redraws;
  graph.graphics.GetRedrawEvent().AppendListener(redraws);
  // Neither this announcement nor the axis change below passes through a setter of the graphics:
  // the redraws reach it through the viewer it was built on.
  graph.curve.curve.AnnounceChange();
  EXPECT_EQ(redraws.count, 1);
  graph.viewer.GetYAxis().SetReverse(true);
  EXPECT_EQ(redraws.count, 2);
  EXPECT_EQ(redraws.last, C2DRectangle(0, 0, 100, 50));
  graph.graphics.GetRedrawEvent().RemoveListener(redraws);
}

TEST(CurveGraphExtraPixels, ZoomAndSizeChangesAreAnnounced) {
  Graph graph(Identity, 100, 50);
  CCounter changes;
  graph.graphics.GetExtraPixelsChangedEvent().AppendListener(changes);
  EXPECT_EQ(graph.graphics.GetXExtraPixels(), 0.0);
  graph.viewer.GetXAxis().SetZoom(2);
  EXPECT_EQ(changes.count, 1);
  // The extra pixels are the part of the zoomed length that does not fit: 100 * (2 - 1) = 100
  // here, and 50 * (3 - 1) = 100 for the y axis below.
  EXPECT_EQ(graph.graphics.GetXExtraPixels(), 100.0);
  graph.viewer.GetYAxis().SetZoom(3);
  EXPECT_EQ(changes.count, 2);
  EXPECT_EQ(graph.graphics.GetYExtraPixels(), 100.0);
  // The zoom stays at 2, yet the extra pixels depend on the size as well: 200 * (2 - 1) = 200. One
  // size change makes one announcement.
  graph.graphics.SetSize(C2DSize(200, 50));
  EXPECT_EQ(changes.count, 3);
  EXPECT_EQ(graph.graphics.GetXExtraPixels(), 200.0);
  graph.graphics.GetExtraPixelsChangedEvent().RemoveListener(changes);
}

TEST(CurveGraphOffscreen, ASurfaceWithoutPixelsGetsTheCurveBlendedFromAClearedOffscreen) {
  Graph graph(Identity, 11, 11);
  graph.graphics.SetColor(CRGBColor(255, 0, 0));
  CRecordingDrawSurface surface(false);
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  const CDrawCall& blend = surface.calls[0];
  EXPECT_EQ(blend.op, "bitmap");
  // The picture is blended at full opacity, so its own alpha decides what shows: opaque red on the
  // curve, and zero pixels elsewhere that leave the background alone.
  EXPECT_EQ(blend.opacity, 255);
  EXPECT_EQ(blend.points[0].x, 0.0f);
  EXPECT_EQ(blend.rectangle, C2DRectangle(0, 0, 11, 11));
  const std::vector<uint32_t>& pixels = surface.bitmapPixels[0];
  ASSERT_EQ(pixels.size(), 121u);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) EXPECT_EQ(pixels[y * 11 + x], x == 10 - y ? 0xFFFF0000u : 0u) << x << "," << y;
}

TEST(CurveGraphOffscreen, OnlyTheAreaIsBlendedAndTheRestStaysAsItWas) {
  Graph graph(Identity, 20, 20);
  graph.graphics.SetColor(CRGBColor(255, 0, 0));
  CPicture picture(20, 20, false);
  picture.Fill(0xFF0000FFu);
  // The region is taller than the graph, 30 rows against 20, so it also has to be cut to the
  // graph's own height.
  Pollux::Graphics::CSimple2DRegion area(C2DRectangle(0, 0, 10, 30));
  graph.graphics.Draw(*picture.surface, &area);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The curve runs from the bottom left to the top right. Within the first 10 columns that is
      // rows 10 to 19; the other half of the diagonal must keep the blue fill.
      const bool curve = x == 19 - y && x < 10;
      EXPECT_EQ(picture.Pixel(x, y), curve ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
    }
  }
}

TEST(CurveGraphOffscreen, AHugeGraphsOffscreenIsAsLargeAsWhatTheWindowShows) {
  // 10^8 pixels each way, drawn on a 400 x 300 window's device context.
  Graph graph(Identity, 100000000, 100000000);
  Pollux::Graphics::CDIBBitmap window(C2DSize(400, 300), 32);
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory device context has a bitmap of one pixel. Selecting the window's picture gives it
  // the 400 x 300 area that then bounds the offscreen; the graph's own size would ask for 10^16
  // pixels.
  HGDIOBJ previous = SelectObject(dc, window.GetHandle());
  auto* surface = new CRecordingDrawSurface(dc);
  graph.graphics.Draw(*surface, nullptr);
  ASSERT_EQ(surface->calls.size(), 1u);
  EXPECT_EQ(surface->calls[0].rectangle, C2DRectangle(0, 0, 400, 300));
  EXPECT_EQ(surface->bitmapPixels[0].size(), 400u * 300u);
  // GDI does not delete a bitmap while it is selected into a device context, so the earlier one
  // goes back before the window's picture reaches the end of its scope.
  SelectObject(dc, previous);
  delete surface;
}

TEST(CurveGraphOffscreen, AnOffscreenTheBudgetRefusesIsAScratchPictureMadeOnce) {
  // Graphs made in the scope of a budget that holds one 20 x 20 offscreen:
  // the first keeps its offscreen from draw to draw, the second draws the
  // same pixels through the budget's scratch picture, made at its first
  // draw alone.
  using Pollux::Graphics::PictureBytes;
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(PictureBytes(C2DSize(20, 20)));
  std::unique_ptr<Graph> first, second;
  {
    // The scope has ended before the first draw, yet the draws count against the budget: a graph
    // takes its budget when it is built, not when it draws.
    Pollux::Graphics::CPictureBudgetScope scope(budget);
    first.reset(new Graph(Identity, 20, 20));
    second.reset(new Graph(Identity, 20, 20));
  }
  CPicture kept(20, 20, false), refused(20, 20, false);
  // Counted after the two target pictures exist and before any draw, so the two extra bitmaps
  // expected below are the kept offscreen and the scratch picture.
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  uint64_t made = 0;
  for (int round = 0; round < 3; ++round) {
    // The order matters in the first round: the budget has room for one offscreen and the graph
    // that draws first gets it. Swapping the two would swap their roles.
    for (auto* drawn : {&kept, &refused}) {
      Graph& graph = drawn == &kept ? *first : *second;
      graph.graphics.SetColor(CRGBColor(255, 0, 0));
      // Painted over in each round, so a curve left from the round before cannot pass for this
      // one's.
      drawn->Fill(0xFF0000FFu);
      graph.graphics.Draw(*drawn->surface, nullptr);
    }
    EXPECT_EQ(refused.Drawn(0xFF0000FFu), kept.Drawn(0xFF0000FFu));
    // Two empty pictures would also be equal. The diagonal has 20 pixels, so this shows that
    // something was drawn.
    EXPECT_EQ(kept.Drawn(0xFF0000FFu).size(), 20u);
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps + 2);
    EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(20, 20)));
    EXPECT_EQ(budget->GetScratch(), PictureBytes(C2DSize(20, 20)));
    // This counts pictures ever made, not those alive. A picture made and destroyed within every
    // draw would leave the count above unchanged but would show up here.
    if (round == 0) made = Win32TestDriver::BitmapsMade();
  }
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "draws after the first make no picture";
  // Destroying the graph gives its share back to the budget.
  first.reset();
  EXPECT_EQ(budget->GetKept(), 0u);
}

TEST(CurveGraphOffscreen, TheOffscreenIsKeptWhileTheSizeStays) {
  Graph graph(Identity, 20, 10);
  CRecordingDrawSurface surface(false);
  graph.graphics.Draw(surface, nullptr);
  // Taken once the first offscreen exists. If the count is the same at the end, the new size has
  // replaced the old picture and not added one beside it.
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  const int contexts = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
  graph.graphics.Draw(surface, nullptr);
  graph.graphics.SetSize(C2DSize(30, 10));
  graph.graphics.Draw(surface, nullptr);
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.bitmapHandles.size(), 4u);
  EXPECT_EQ(surface.bitmapHandles[0], surface.bitmapHandles[1]);
  EXPECT_NE(surface.bitmapHandles[1], surface.bitmapHandles[2]);
  EXPECT_EQ(surface.bitmapHandles[2], surface.bitmapHandles[3]);
  EXPECT_EQ(surface.calls[3].rectangle, C2DRectangle(0, 0, 30, 10));
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), contexts);
}

TEST(CurveGraphNonFinite, ASampleThatIsNotFiniteBreaksThePolyline) {
  for (double bad : {kNaN, kInfinity, -kInfinity}) {
    for (bool antiAlias : {false, true}) {
      // On 11 columns x = 0.5 is column 5. The tolerance is there because the position is computed
      // and may miss 0.5 by a rounding error.
      Graph graph([bad](double x) { return std::fabs(x - 0.5) < 1e-9 ? bad : x; }, 11, 11);
      graph.graphics.SetAntiAlias(antiAlias);
      CRecordingDrawSurface surface;
      graph.graphics.Draw(surface, nullptr);
      ASSERT_EQ(surface.calls.size(), 2u);
      EXPECT_EQ(Xs(surface.calls[0]), (std::vector<int>{0, 1, 2, 3, 4}));
      EXPECT_EQ(Xs(surface.calls[1]), (std::vector<int>{6, 7, 8, 9, 10}));
    }
  }
}

TEST(CurveGraphNonFinite, ALoneFiniteSampleIsAPointAndBarsSkipTheRest) {
  // Finite at columns 0, 2 and 3 of 5; NaN elsewhere.
  auto f = [](double x) { return (x < 0.1 || (x > 0.4 && x < 0.8)) ? x : kNaN; };
  // Five columns put the samples at 0, 0.25, 0.5, 0.75 and 1, so the function is finite at the
  // first, third and fourth. A polyline needs two points, hence the single point for column 0.
  Graph graph(f, 5, 5);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 2u);
  EXPECT_EQ(surface.calls[0].op, "point");
  EXPECT_EQ(Xs(surface.calls[0]), (std::vector<int>{0}));
  EXPECT_EQ(Xs(surface.calls[1]), (std::vector<int>{2, 3}));

  graph.graphics.SetBarGraph(true);
  CRecordingDrawSurface bars;
  graph.graphics.Draw(bars, nullptr);
  // Column 0 is finite but has the default value 0, so it gives no bar either; columns 2 and 3
  // remain.
  ASSERT_EQ(bars.calls.size(), 2u);
  EXPECT_EQ(bars.calls[0].points[0].x, 2.0f);
  EXPECT_EQ(bars.calls[1].points[0].x, 3.0f);
}

TEST(CurveGraphNonFinite, ACurveEndThatIsNotFiniteDrawsNoClosingLine) {
  // At rate 0.5 the samples are on columns 0, 2 ... 8, and 8 / 9 = 0.89 is still finite. The NaN
  // is met at x = 1 alone, where the closing line would end.
  Graph graph([](double x) { return x > 0.99 ? kNaN : x; }, 10, 10);
  graph.graphics.SetSampleRate(0.5f);
  CRecordingDrawSurface surface;
  graph.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].op, "polyline");
}

TEST(CurveGraphNonFinite, FarCoordinatesAreHeldWithinAMillionPixels) {
  for (bool antiAlias : {false, true}) {
    Graph graph([](double x) { return x < 0.5 ? 1e300 : -1e300; }, 4, 10);
    graph.graphics.SetAntiAlias(antiAlias);
    CRecordingDrawSurface surface;
    graph.graphics.Draw(surface, nullptr);
    ASSERT_EQ(surface.calls.size(), 1u);
    const std::vector<C2DFloatPoint>& points = surface.calls[0].points;
    // The anti-aliased drawing limits the finished coordinate, the other one the distance from the
    // bottom row, 9; hence the shift of 9 between the two. Near 10^6 a float still tells steps of
    // 1/16 apart, so the comparison can see it.
    EXPECT_FLOAT_EQ(points[0].y, antiAlias ? -1e6f : 9.0f - 1e6f);
    EXPECT_FLOAT_EQ(points[3].y, antiAlias ? 1e6f : 9.0f + 1e6f);
  }
  Graph zoomed(Identity, 100, 100);
  zoomed.viewer.GetYAxis().SetZoom(1e12);
  CRecordingDrawSurface surface;
  zoomed.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].points.back().y, 99.0f - 1e6f);
}

TEST(CurveGraphLimits, OnePixelGraphsAndHugeRatesDrawWithinTheCap) {
  for (bool vertical : {false, true}) {
    for (bool bars : {false, true}) {
      // With one pixel along the axis the distance between first and last pixel is 0. Dividing a
      // position by it would give infinity or NaN, so this length needs its own case.
      Graph graph(Identity, vertical ? 7 : 1, vertical ? 1 : 7);
      graph.viewer.SetVertical(vertical);
      graph.graphics.SetBarGraph(bars);
      graph.graphics.SetSampleRate(4.0f);
      CPicture picture(vertical ? 7 : 1, vertical ? 1 : 7);
      graph.graphics.Draw(*picture.surface, nullptr);
      // Every sample lies at u = 0: position 0.
      EXPECT_EQ(graph.curve.function.lastX, 0.0);
    }
  }

  for (bool bars : {false, true}) {
    for (bool antiAlias : {false, true}) {
      Graph graph(Identity, 300, 50);
      graph.graphics.SetBarGraph(bars);
      graph.graphics.SetAntiAlias(antiAlias);
      // 300 * 10^9 samples is beyond the range of an int, so the number has to be limited before
      // it is converted.
      graph.graphics.SetSampleRate(1e9f);
      CRecordingDrawSurface surface;
      // Bars make one call per sample. They are counted without being stored, which keeps the test
      // small at the cap.
      surface.record = !bars;
      graph.graphics.Draw(surface, nullptr);
      // The extra one leaves room for asking the curve at its end, as a closing line does.
      EXPECT_LE(graph.curve.function.calls, CCurveGraphics::kMaxCurveSamples + 1);
      if (bars) {
        EXPECT_GT(surface.lineCalls, 0);
        EXPECT_LE(surface.lineCalls, CCurveGraphics::kMaxCurveSamples + 1);
      } else {
        ASSERT_EQ(surface.calls.size(), 1u);
        EXPECT_EQ(int(surface.calls[0].points.size()), CCurveGraphics::kMaxCurveSamples);
        // The samples still span the graph.
        EXPECT_GE(surface.calls[0].points.back().x, 299.0f);
      }
    }
  }

  Graph positions(Identity, 300, 50);
  // The largest 32-bit int, so adding 1 to the count in int arithmetic would overflow.
  positions.viewer.GetXAxis().SetPositionsCount(2147483647);
  CRecordingDrawSurface surface;
  positions.graphics.Draw(surface, nullptr);
  // The sums of the steps may end a hair before the last column: then a
  // closing line joins it to the curve's end.
  ASSERT_GE(surface.calls.size(), 1u);
  ASSERT_LE(surface.calls.size(), 2u);
  EXPECT_EQ(int(surface.calls[0].points.size()), CCurveGraphics::kMaxCurveSamples);
  EXPECT_EQ(surface.calls[0].points.back().x, 299.0f);
}

TEST(CurveGraphHitTest, NearTheCurveOrOnItsBar) {
  struct Case {
    bool vertical;
    bool bars;
    int along;   // x, or y when vertical
    int across;  // y, or x when vertical
    bool hit;
  };
  // y = x on 101 x 101: at 50 the curve is on row (column) 50; the bars
  // start at the default, position 0 (row 100, column 0).
  const Case cases[] = {{false, false, 50, 47, false}, {false, false, 50, 48, true},  {false, false, 50, 51, true},
                        {false, false, 50, 52, false}, {false, true, 50, 49, false},  {false, true, 50, 50, true},
                        {false, true, 50, 99, true},   {false, true, 50, 100, false}, {true, false, 50, 47, false},
                        {true, false, 50, 48, true},   {true, false, 50, 51, true},   {true, false, 50, 52, false},
                        {true, true, 50, 0, true},     {true, true, 50, 50, true},    {true, true, 50, 51, false}};
  for (const Case& c : cases) {
    Graph graph(Identity, 101, 101);
    graph.viewer.SetVertical(c.vertical);
    graph.graphics.SetBarGraph(c.bars);
    // The table is written along and across the axis, so the coordinates change places for a
    // vertical graph.
    const C2DPoint point = c.vertical ? C2DPoint(c.across, c.along) : C2DPoint(c.along, c.across);
    EXPECT_EQ(graph.graphics.HitTest(point), c.hit)
        << (c.vertical ? "vertical " : "") << (c.bars ? "bars " : "") << c.along << "," << c.across;
  }
  Graph empty(Identity, 0, 0);
  EXPECT_FALSE(empty.graphics.HitTest(C2DPoint(0, 0)));
  // A sample that is not finite has no place on the graph, so no point can be near it.
  Graph broken([](double) { return kNaN; }, 10, 10);
  EXPECT_FALSE(broken.graphics.HitTest(C2DPoint(5, 5)));
}

TEST(CurveGraphCost, DrawsEvaluateOncePerSampleAndAllocateOneArray) {
  // Between 1 and 0.5: no bar lies on the default.
  CTestCurve curve([](double x) { return 1 - x / 2; });
  CCurveViewer viewer(curve.curve);
  CCurveGraphics graphics(viewer);
  graphics.SetSize(C2DSize(200, 50));
  CRecordingDrawSurface surface;
  // Storing the calls would allocate as well and spoil the count below.
  surface.record = false;
  // One draw before counting, so storage that is set up once and then kept does not count against
  // the ten draws measured.
  graphics.Draw(surface, nullptr);
  curve.function.calls = 0;
  surface.polylines = 0;

  TestSupport::CAllocationCounter allocations;
  for (int i = 0; i < 10; ++i) {
    // The size grows halfway through, and the draw after it still allocates once: the array is
    // made at the needed length and not grown step by step.
    if (i == 5) graphics.SetSize(C2DSize(300, 50));
    graphics.Draw(surface, nullptr);
  }
  EXPECT_EQ(allocations.GetCount(), 10);
  EXPECT_EQ(surface.polylines, 10);
  EXPECT_EQ(surface.lineCalls, 0);
  EXPECT_EQ(curve.function.calls, 5 * 200 + 5 * 300);

  graphics.SetBarGraph(true);
  TestSupport::CAllocationCounter barAllocations;
  for (int i = 0; i < 10; ++i) graphics.Draw(surface, nullptr);
  // A bar is drawn as soon as its sample is known, so no array of points is needed.
  EXPECT_EQ(barAllocations.GetCount(), 0);
  EXPECT_EQ(surface.lineCalls, 10 * 300);
}

TEST(CurveGraphCost, AHugeGraphEvaluatesTheSamplesOfWhatThePaintUpdates) {
  // 10^8 pixels wide (a million samples, a hundred pixels apart), or one
  // sample per pixel on 10^6 pixels, in a 400 x 300 window: the samples
  // that reach into it, and the one before and after.
  struct Case {
    int width;
    bool bars;
    int calls;
  };
  // Nothing lies before column 0, so the surplus is at the right edge: samples at about 0, 100 ...
  // 500 make 6, and 403 is the 400 columns shown plus 3 beyond them.
  const Case cases[] = {{100000000, false, 6}, {100000000, true, 6}, {1000000, false, 403}, {1000000, true, 403}};
  for (const Case& c : cases) {
    // The window shows the top 300 rows while the curve starts at the bottom, 10^8 rows further
    // down. The samples are still evaluated, as the choice goes by the position along the x axis
    // and not by the value.
    Graph graph(Identity, c.width, 100000000);
    graph.graphics.SetBarGraph(c.bars);
    CRecordingDrawSurface surface(400, 300);
    graph.graphics.Draw(surface, nullptr);
    EXPECT_EQ(graph.curve.function.calls, c.calls) << c.width << " " << c.bars;
  }
}

TEST(CurveGraphPieces, APieceTakesTheSamplesThatReachIntoIt) {
  // A draw through a region takes only the samples near it; what they paint
  // inside the region is what a whole draw paints there.
  CTestCurve curve([](double x) { return 0.5 + 0.45 * std::sin(x * 17.0); }, 0, 1, 0, 1, 0.5);
  // The curve stays between 0.05 and 0.95 and swings to both sides of the default 0.5, so bars run
  // up as well as down and none is cut off at an edge.
  CCurveViewer viewer(curve.curve);
  CCurveGraphics graphics(viewer);
  graphics.SetColor(CRGBColor(255, 255, 0));
  struct Case {
    bool antiAlias;
    bool bars;
    bool vertical;
    float rate;
  };
  // Rates below 1 put samples several pixels apart, so a line can cross a piece with no sample
  // inside it; at rate 3 several samples share a pixel.
  const Case cases[] = {{false, false, false, 1.0f}, {true, false, false, 0.3f}, {false, true, false, 0.7f},
                        {true, true, true, 1.0f},    {false, false, true, 3.0f}, {true, false, true, 0.45f}};
  const C2DSize size(97, 83);
  for (const Case& c : cases) {
    // One graphics object serves all the cases and keeps its settings, so each case sets every one
    // of them.
    graphics.SetAntiAlias(c.antiAlias);
    graphics.SetBarGraph(c.bars);
    viewer.SetVertical(c.vertical);
    graphics.SetSampleRate(c.rate);
    graphics.SetSize(size);
    CRecordingDrawSurface whole(size.width, size.height);
    const uint32_t background = whole.Pixel(0, 0);
    graphics.Draw(whole, nullptr);
    // Pieces that drew nothing would match a whole that drew nothing: the
    // curve crosses the whole graph, painting at least as many pixels as it
    // has columns (rows when vertical).
    int painted = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) painted += whole.Pixel(x, y) != background;
    EXPECT_GE(painted, c.vertical ? size.height : size.width) << c.antiAlias << c.bars << c.vertical << " " << c.rate;
    int pieces = 0, mismatches = 0;
    for (int top = 0; top < size.height; top += 13) {
      for (int left = 0; left < size.width; left += 11, ++pieces) {
        // Neither 11 nor 13 divides the size, so the last pieces stick out of the graph: 9 across
        // and 7 down, the comparison below stopping at the edge.
        const C2DRectangle piece(left, top, 11, 13);
        const Pollux::Graphics::CSimple2DRegion region(piece);
        // A new surface for each piece, so nothing an earlier piece painted can hide a gap.
        CRecordingDrawSurface part(size.width, size.height);
        graphics.Draw(part, &region);
        for (int y = top; y < std::min(top + 13, size.height); ++y)
          for (int x = left; x < std::min(left + 11, size.width); ++x) mismatches += part.Pixel(x, y) != whole.Pixel(x, y);
      }
    }
    EXPECT_EQ(mismatches, 0) << c.antiAlias << c.bars << c.vertical << " " << c.rate;
    EXPECT_GT(pieces, 1);
  }
}

TEST(CurveGraphWidget, TheWidgetShowsItsGraphicsAndLetsThePointerThrough) {
  CTestCurve curve(Identity);
  // Declared outside the widget's scope, like the curve, so the count can still be read when the
  // widget is gone.
  CRedrawCounter redraws;
  {
    CGUICurveViewer widget(curve.curve);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetCurveGraphics());
    EXPECT_TRUE(widget.GetOwnGraphics()->IsTransparent());
    widget.SetSize(C2DSize(40, 30));
    EXPECT_EQ(widget.GetCurveGraphics().GetSize(), C2DSize(40, 30));
    widget.GetCurveGraphics().GetRedrawEvent().AppendListener(redraws);
    curve.curve.AnnounceChange();
    EXPECT_EQ(redraws.count, 1);
    widget.GetCurveGraphics().GetRedrawEvent().RemoveListener(redraws);

    CTestCurve other([](double x) { return 1 - x; });
    widget.GetCurveViewer().Connect(&other.curve);
    CRecordingDrawSurface surface;
    widget.GetCurveGraphics().Draw(surface, nullptr);
    // One call per column of the 40 set above, all made to the newly connected curve.
    EXPECT_EQ(other.function.calls, 40);
    // The other curve is declared after the widget and is destroyed before it, so the viewer is
    // moved back to a curve that outlives it.
    widget.GetCurveViewer().Connect(&curve.curve);
  }
  // The widget listens to nothing any more.
  curve.curve.AnnounceChange();
  EXPECT_EQ(redraws.count, 1);
}

}  // namespace
