// The XY curves graph: where its points go, its two styles, its settings
// and extra pixels, the offscreen path, points that are not finite, the
// count's cap and the cost of a draw.

#include "gui/skinwidgets/displays/XYCurvesGraph.h"

#include "tests/gui/skinwidgets/displays/support/DisplayTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace DisplayTest;
using DrawersTest::CDrawCall;
using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CCurveViewer;
using Pollux::DataModel::GUIWidgets::CXYCurvesGraphics;
using Pollux::DataModel::GUIWidgets::CXYCurvesViewer;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// x(t) and y(t) over t in 0..1, both valued in 0..1.
struct Plot {
  Plot(std::function<double(double)> fx, std::function<double(double)> fy, int width, int height)
      : xCurve(std::move(fx)), yCurve(std::move(fy)), xViewer(xCurve.curve), yViewer(yCurve.curve),
        graphics(xViewer, yViewer) {
    graphics.SetSize(C2DSize(width, height));
  }
  // Members are built in this order: the viewers take the curves by reference and the graphics
  // takes the viewers, so the curves must come first. Destruction runs in reverse, which takes the
  // graphics down before what it refers to.
  CTestCurve xCurve;
  CTestCurve yCurve;
  CCurveViewer xViewer;
  CCurveViewer yViewer;
  CXYCurvesGraphics graphics;
};

double Identity(double t) { return t; }

// Counts notifications of events that carry no argument, such as the change of the extra pixels.
struct CCounter : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};
// Counts redraw requests whatever their rectangle, so a test sees how many were raised but not the
// area asked for.
struct CRedrawCounter : Pollux::Core::TIArgCommand<const C2DRectangle&> {
  void Execute(const C2DRectangle&) override { ++count; }
  int count = 0;
};

// Turns a call's points into pairs, which vectors can compare with == against a literal list.
std::vector<std::pair<float, float>> Points(const CDrawCall& call) {
  std::vector<std::pair<float, float>> points;
  for (const C2DFloatPoint& p : call.points) points.emplace_back(p.x, p.y);
  return points;
}

// A size of 51 x 21 spans 50 columns and 20 rows between the outer pixels. At t = 0 the value y =
// 1 lands on row 0, and at t = 1 the value y = 0 lands on row 20, so y grows upwards.
TEST(XYCurvesGraphPoints, TwoPositionsAreTheEndsOfTheParameter) {
  Plot plot(Identity, [](double t) { return 1 - t; }, 51, 21);
  plot.graphics.SetPositionsCount(2);
  CRecordingDrawSurface surface;
  plot.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].op, "points");
  EXPECT_EQ(Points(surface.calls[0]), (std::vector<std::pair<float, float>>{{0, 0}, {50, 20}}));
  // The comparison is exact: the last evaluation must be at 1.0 itself, not at a sum of steps that
  // comes close to it.
  EXPECT_EQ(plot.xCurve.function.lastX, 1.0);
}

// Five positions give t = 0, 0.25, 0.5, 0.75 and 1, so x = 100t and the row is 50(1 - t).
// Antialiased points keep their fractions. Otherwise they are whole pixels, and a half row goes to
// the smaller number: 37.5 becomes 37 and 12.5 becomes 12.
TEST(XYCurvesGraphPoints, IdentitiesOnEqualAxesLieOnTheDiagonal) {
  for (bool antiAlias : {false, true}) {
    Plot plot(Identity, Identity, 101, 51);
    plot.graphics.SetPositionsCount(5);
    plot.graphics.SetAntiAlias(antiAlias);
    CRecordingDrawSurface surface;
    plot.graphics.Draw(surface, nullptr);
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].antiAliased, antiAlias);
    const std::vector<std::pair<float, float>> expected =
        antiAlias ? std::vector<std::pair<float, float>>{{0, 50}, {25, 37.5f}, {50, 25}, {75, 12.5f}, {100, 0}}
                  : std::vector<std::pair<float, float>>{{0, 50}, {25, 37}, {50, 25}, {75, 12}, {100, 0}};
    EXPECT_EQ(Points(surface.calls[0]), expected);
  }
}

TEST(XYCurvesGraphPoints, OnlyTheCurveStyleJoinsThePoints) {
  // The cast value 2 is neither of the two styles named here. It must draw as dots, so only the
  // test for the curve style may lead to a polyline.
  const CXYCurvesGraphics::EGraphStyle styles[] = {CXYCurvesGraphics::kGraphDots, CXYCurvesGraphics::kGraphCurve,
                                                   CXYCurvesGraphics::EGraphStyle(2)};
  for (CXYCurvesGraphics::EGraphStyle style : styles) {
    Plot plot(Identity, [](double t) { return t * t; }, 30, 30);
    plot.graphics.SetGraphStyle(style);
    plot.graphics.SetColor(CRGBColor(1, 2, 3));
    plot.graphics.SetPenStyle(4);
    CRecordingDrawSurface surface;
    plot.graphics.Draw(surface, nullptr);
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].op, style == CXYCurvesGraphics::kGraphCurve ? "polyline" : "points");
    // The count is not set here, so this is the default. All 1,024 points arrive although the plot
    // has only 30 columns: points that share a pixel are not merged.
    EXPECT_EQ(surface.calls[0].points.size(), 1024u);
    EXPECT_EQ(surface.color, CRGBColor(1, 2, 3));
    EXPECT_EQ(surface.lineStyle, 4);
    EXPECT_TRUE(surface.transparentBackground);
    // One save paired with one restore keeps the pen and background settings of the draw from
    // staying on the caller's surface.
    EXPECT_EQ(surface.saves, 1);
    EXPECT_EQ(surface.restores, 1);
  }
}

TEST(XYCurvesGraphPoints, TheValueAxesSpanThePlot) {
  // x from the X curve's value axis, y from the Y curve's; their x axes only
  // carry t.
  Plot plot([](double t) { return 5 * t; }, [](double t) { return -t; }, 11, 11);
  // The ranges become 0 to 5 for x and -1 to 0 for y. At t = 0.5, x = 2.5 is half of its range and
  // gives column 5, and y = -0.5 is half of its range and gives row 5. At t = 1, y = -1 is the low
  // end and gives row 10.
  plot.xCurve.curve.GetCurveInfo().SetYInfo(
      Pollux::DataModel::Objects::CParamInfo(2, 0, 5, 0, "x", "", "", nullptr, nullptr));
  plot.yCurve.curve.GetCurveInfo().SetYInfo(
      Pollux::DataModel::Objects::CParamInfo(2, -1, 0, 0, "y", "", "", nullptr, nullptr));
  plot.graphics.SetPositionsCount(3);
  CRecordingDrawSurface surface;
  plot.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(Points(surface.calls[0]), (std::vector<std::pair<float, float>>{{0, 0}, {5, 5}, {10, 10}}));
}

TEST(XYCurvesGraphPoints, FewerThanTwoPositionsOrNoSizeDrawNothing) {
  struct Case {
    int count;
    int width;
    int height;
  };
  const Case cases[] = {{0, 20, 20}, {1, 20, 20}, {-5, 20, 20}, {10, 0, 20}, {10, 20, 0}, {10, 0, 0}};
  for (const Case& c : cases) {
    // A surface without pixels sends the draw down the offscreen path, so both paths must stop
    // before they evaluate a curve or make a bitmap.
    for (bool pixels : {true, false}) {
      Plot plot(Identity, Identity, c.width, c.height);
      plot.graphics.SetPositionsCount(c.count);
      // Taken before the recording surface exists, hence the one extra bitmap allowed below when
      // that surface has pixels.
      const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
      CRecordingDrawSurface surface(pixels);
      plot.graphics.Draw(surface, nullptr);
      EXPECT_EQ(surface.DrawingCalls() + surface.copies, 0) << c.count << " " << c.width << "x" << c.height;
      EXPECT_EQ(plot.xCurve.function.calls, 0);
      // No offscreen was made (the recording surface's own bitmap is counted).
      EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps + (pixels ? 1 : 0));
    }
  }
}

TEST(XYCurvesGraphSettings, OnlyChangesRedraw) {
  Plot plot(Identity, Identity, 20, 20);
  CRedrawCounter redraws;
  CXYCurvesGraphics& g = plot.graphics;
  g.GetRedrawEvent().AppendListener(redraws);
  // These five calls set the values a new graphics already has, so they fix the defaults as well
  // as the rule that an equal value raises nothing.
  g.SetColor(CRGBColor(0, 0, 0));
  g.SetPenStyle(0);
  g.SetGraphStyle(CXYCurvesGraphics::kGraphDots);
  g.SetAntiAlias(false);
  g.SetPositionsCount(1024);
  EXPECT_EQ(redraws.count, 0);
  g.SetColor(CRGBColor(9, 0, 0));
  g.SetPenStyle(1);
  g.SetGraphStyle(CXYCurvesGraphics::kGraphCurve);
  g.SetAntiAlias(true);
  g.SetPositionsCount(16);
  EXPECT_EQ(redraws.count, 5);
  EXPECT_EQ(g.GetGraphStyle(), CXYCurvesGraphics::kGraphCurve);
  EXPECT_TRUE(g.IsAntiAlias());
  EXPECT_EQ(g.GetPositionsCount(), 16);
  // A change of either curve redraws.
  plot.xCurve.curve.AnnounceChange();
  plot.yCurve.curve.AnnounceChange();
  // Five from the setters above and one from each curve.
  EXPECT_EQ(redraws.count, 7);
  // The counter is declared after the plot and is destroyed before it, so it has to leave the
  // event first.
  g.GetRedrawEvent().RemoveListener(redraws);
}

TEST(XYCurvesGraphExtraPixels, EachCurvesValueAxisZoomCounts) {
  Plot plot(Identity, Identity, 50, 100);
  CCounter changes;
  plot.graphics.GetExtraPixelsChangedEvent().AppendListener(changes);
  plot.yViewer.GetYAxis().SetZoom(3);
  EXPECT_EQ(changes.count, 1);
  // The extra pixels are the size times (zoom - 1): 100 * (3 - 1) = 200 here, 50 * (2 - 1) = 50
  // for x below, and 60 after the resize.
  EXPECT_EQ(plot.graphics.GetYExtraPixels(), 200.0);
  plot.xViewer.GetYAxis().SetZoom(2);
  EXPECT_EQ(changes.count, 2);
  EXPECT_EQ(plot.graphics.GetXExtraPixels(), 50.0);
  // The curves' x axes carry t, not the plot's extent.
  plot.xViewer.GetXAxis().SetZoom(4);
  EXPECT_EQ(plot.graphics.GetXExtraPixels(), 50.0);
  plot.graphics.SetSize(C2DSize(60, 100));
  // Two more than at the last check, from the x axis zoom and the resize together. The count is
  // not read between them, so this does not show how they share the two.
  EXPECT_EQ(changes.count, 4);
  EXPECT_EQ(plot.graphics.GetXExtraPixels(), 60.0);
  plot.graphics.GetExtraPixelsChangedEvent().RemoveListener(changes);
}

TEST(XYCurvesGraphOffscreen, TheAreaIsCopiedPlottedAndPutBack) {
  Plot plot(Identity, Identity, 20, 20);
  // Twenty positions over twenty columns put one point in each column: column x has its point in
  // row 19 - x.
  plot.graphics.SetPositionsCount(20);
  plot.graphics.SetColor(CRGBColor(255, 0, 0));
  CPicture picture(20, 20, false);
  picture.Fill(0xFF0000FFu);
  Pollux::Graphics::CSimple2DRegion area(C2DRectangle(5, 0, 10, 20));
  plot.graphics.Draw(*picture.surface, &area);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The area covers columns 5 to 14. Inside it the pixels without a point keep the blue fill,
      // which shows that the background was copied before plotting; outside it even the points'
      // own pixels stay blue.
      const bool point = x == 19 - y && x >= 5 && x < 15;
      EXPECT_EQ(picture.Pixel(x, y), point ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
    }
  }

  CRecordingDrawSurface surface(false);
  plot.graphics.Draw(surface, &area);
  // The area comes back whole and opaque, from the offscreen's corner: the
  // form without opacity.
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].op, "bitmap");
  EXPECT_EQ(surface.calls[0].opacity, -1);
  EXPECT_EQ(surface.calls[0].points[0].x, 0.0f);
  EXPECT_EQ(surface.calls[0].rectangle, C2DRectangle(5, 0, 10, 20));
  // The offscreen is as large as the area, kept for areas it holds and
  // made anew for a larger one.
  EXPECT_EQ(surface.bitmapPixels[0].size(), 200u);
  // Taken while the first offscreen is alive. The same count after the larger one is made means
  // that the replaced bitmap was released.
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  Pollux::Graphics::CSimple2DRegion smaller(C2DRectangle(0, 0, 8, 8));
  // 8 x 8 fits within the 10 x 20 offscreen, so the handle stays. The null region after it means
  // the whole 20 x 20 plot, which is wider than 10 and needs a new bitmap of 400 pixels.
  plot.graphics.Draw(surface, &smaller);
  plot.graphics.Draw(surface, nullptr);
  EXPECT_EQ(surface.bitmapHandles[0], surface.bitmapHandles[1]);
  EXPECT_NE(surface.bitmapHandles[1], surface.bitmapHandles[2]);
  EXPECT_EQ(surface.bitmapPixels[2].size(), 400u);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps);
}

TEST(XYCurvesGraphNonFinite, DotsLeaveOutAndCurvesBreakAtPointsThatAreNotFinite) {
  // Only the third of the five positions, t = 0.5, has no value. The tolerance finds it even if t
  // is off by a rounding error.
  auto fy = [](double t) { return std::fabs(t - 0.5) < 1e-9 ? kNaN : t; };
  for (bool antiAlias : {false, true}) {
    Plot plot(Identity, fy, 11, 11);
    plot.graphics.SetPositionsCount(5);
    plot.graphics.SetAntiAlias(antiAlias);
    CRecordingDrawSurface dots;
    plot.graphics.Draw(dots, nullptr);
    ASSERT_EQ(dots.calls.size(), 1u);
    EXPECT_EQ(dots.calls[0].points.size(), 4u);

    plot.graphics.SetGraphStyle(CXYCurvesGraphics::kGraphCurve);
    CRecordingDrawSurface curve;
    plot.graphics.Draw(curve, nullptr);
    // The gap splits the curve into the points at t = 0 and 0.25 and those at 0.75 and 1. The
    // second run starts at x = 7.5, which becomes column 8 without antialiasing.
    ASSERT_EQ(curve.calls.size(), 2u);
    EXPECT_EQ(curve.calls[0].points.size(), 2u);
    EXPECT_EQ(curve.calls[1].points.size(), 2u);
    EXPECT_EQ(curve.calls[1].points[0].x, antiAlias ? 7.5f : 8.0f);
  }
  // With no finite point left there must be no call at all, not one with an empty array.
  Plot broken([](double) { return kNaN; }, Identity, 11, 11);
  CRecordingDrawSurface surface;
  broken.graphics.Draw(surface, nullptr);
  EXPECT_EQ(surface.DrawingCalls(), 0);
}

TEST(XYCurvesGraphLimits, TheCountIsCappedAndFarPointsAreHeld) {
  Plot plot(Identity, [](double t) { return t * 1e300; }, 20, 20);
  plot.graphics.SetPositionsCount(2147483647);
  CRecordingDrawSurface surface;
  plot.graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(int(surface.calls[0].points.size()), CXYCurvesGraphics::kMaxXYPoints);
  // The last point still reaches the right edge, so the steps are spread over the capped count
  // rather than the requested one.
  EXPECT_EQ(surface.calls[0].points.back().x, 19.0f);
  // The value 1e300 is far beyond what a float can hold. The point is held 1e6 pixels above the
  // bottom row, 19, instead.
  EXPECT_EQ(surface.calls[0].points.back().y, 19.0f - 1e6f);
}

TEST(XYCurvesGraphCost, ADrawIsOneArrayAndCountEvaluationsPerCurve) {
  Plot plot(Identity, Identity, 40, 30);
  plot.graphics.SetPositionsCount(300);
  CRecordingDrawSurface surface;
  surface.record = false;
  // A first draw outside the counts keeps anything made just once out of the allocations; the
  // evaluation counts are then reset.
  plot.graphics.Draw(surface, nullptr);
  plot.xCurve.function.calls = plot.yCurve.function.calls = 0;
  TestSupport::CAllocationCounter allocations;
  for (int i = 0; i < 10; ++i) {
    if (i == 5) plot.graphics.SetGraphStyle(CXYCurvesGraphics::kGraphCurve);
    plot.graphics.Draw(surface, nullptr);
  }
  // One allocation per draw, in either style: changing the style halfway adds none.
  EXPECT_EQ(allocations.GetCount(), 10);
  EXPECT_EQ(plot.xCurve.function.calls, 3000);
  EXPECT_EQ(plot.yCurve.function.calls, 3000);
  // The first draw and the five before the style change draw points; the other five draw
  // polylines.
  EXPECT_EQ(surface.pointCalls, 6);
  EXPECT_EQ(surface.polylines, 5);
}

TEST(XYCurvesGraphWidget, TheWidgetShowsItsGraphicsAndLetsThePointerThrough) {
  CTestCurve x(Identity), y(Identity);
  CRedrawCounter redraws;
  {
    CXYCurvesViewer widget(x.curve, y.curve);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetXYCurvesGraphics());
    // The point lies outside any plot area, so the hit test does not depend on position. It is the
    // widget's mouse setting that lets the pointer through.
    EXPECT_TRUE(widget.GetXYCurvesGraphics().HitTest(C2DPoint(-3, 1000)));
    EXPECT_TRUE(widget.GetXYCurvesGraphics().IsTransparent());
    EXPECT_EQ(&widget.GetXCurveViewer().GetCurve(), &x.curve);
    EXPECT_EQ(&widget.GetYCurveViewer().GetCurve(), &y.curve);
    widget.GetXYCurvesGraphics().GetRedrawEvent().AppendListener(redraws);
    y.curve.AnnounceChange();
    EXPECT_EQ(redraws.count, 1);
    widget.GetXYCurvesGraphics().GetRedrawEvent().RemoveListener(redraws);
  }
  // The curves outlive the widget. A registration it had left on them would now call into
  // destroyed objects. The count stays at 1 as the counter was already removed.
  x.curve.AnnounceChange();
  y.curve.AnnounceChange();
  EXPECT_EQ(redraws.count, 1);
}

}  // namespace
