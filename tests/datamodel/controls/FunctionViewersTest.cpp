/*
 * Checks how the curve and surface viewers turn positions on their input axes into a position on
 * the result axis, and which events they relay. A query runs from a position through an input axis
 * to a coordinate, through the function, and back through the result axis; the counting functions
 * record how they were called. The event tests attach named listeners to a viewer and compare one
 * shared log in order, clearing it between steps. Connecting to another curve or surface has to
 * move the listeners along with the view, which the listener counts confirm.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "tests/datamodel/support/ViewerFakes.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CCurveViewer;
using DataModel::Controls::CSurfaceViewer;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::CConstCaptureCurve;
using DataModel::Objects::CParamInfo;
using Testing::CCountingFunction;
using Testing::CEventLog;
using Testing::CLogListener;

// The two ends are set one after the other, so a listener already attached can see the new minimum
// together with the old maximum.
void SetRange(CParamInfo& axis, double min, double max) {
  axis.SetMin(min);
  axis.SetMax(max);
}

// Listeners on an axis description besides the curve's or surface's own.
int AxisListenerCount(const DataModel::Objects::IConstParamInfo& axis) {
  // The owner's own listener is taken off, so zero means that no viewer is left on the axis.
  return Testing::DescriptionListenerCount(axis) - 1;
}

// Every listener on a capture object's three events.
template <class Object>
int ListenerCount(const Object& object) {
  auto count = [](Core::IEventProvider& provider) {
    // Casting to a reference throws std::bad_cast for a provider of another class, so the test
    // fails instead of reporting a wrong count.
    return dynamic_cast<Core::CEventProvider&>(provider).GetListenerCount();
  };
  return count(object.GetValueChangedEvent()) + count(object.GetCapturedEvent()) + count(object.GetReleasedEvent());
}

// --- Curve positions --------------------------------------------------------

struct CurveCase {
  const char* label;
  double slope, intercept;  // the curve y = slope x + intercept
  double xZoom, xOffset;
  // The number of detents on the x axis, with -1 for a continuous axis.
  int xCount;
  bool yReverse;
  double x;
  bool clamp;
  // The x the function has to be called with, checked apart from the result so that an error in
  // the x axis cannot be hidden by one in the y axis.
  double expectedAbscissa;
  double expected;
};

// Both axes -1..1.
const CurveCase kCurveCases[] = {
    {"y = x", 1, 0, 1, 0, -1, false, 0.25, false, -0.5, 0.25},
    {"y = x, y reversed", 1, 0, 1, 0, -1, true, 0.25, false, -0.5, 0.75},
    {"x zoomed to the middle", 1, 0, 2, 0.5, -1, false, 0, false, -0.5, 0.25},
    {"x zoomed to the middle, end", 1, 0, 2, 0.5, -1, false, 1, false, 0.5, 0.75},
    {"above the y axis, clamped", 1, 5, 1, 0, -1, false, 0.5, true, 0, 1},
    {"above the y axis", 1, 5, 1, 0, -1, false, 0.5, false, 0, 3},
    {"below the y axis, clamped", -1, -5, 1, 0, -1, false, 0.5, true, 0, 0},
    {"x detents", 1, 0, 1, 0, 5, false, 0.3, false, -0.5, 0.25},
};

class CurveViewerPosition : public testing::TestWithParam<CurveCase> {};

// In the first row position 0.25 on -1..1 gives x = -0.5, and y = -0.5 lies at (-0.5 + 1) / 2 =
// 0.25. Zoom 2 with offset 0.5 shows the middle half of the axis, so positions 0 and 1 give x =
// -0.5 and 0.5. The line y = x + 5 reaches 5 at x = 0, which is position 3, or 1 when clamped.
// With five detents 0.3 snaps to 0.25 before the function is called.
TEST_P(CurveViewerPosition, MapsThroughBothAxes) {
  const CurveCase& c = GetParam();
  CCountingFunction function(c.slope, c.intercept);
  CConstCaptureCurve curve(&function, false);
  SetRange(curve.GetCurveInfo().GetWritableXInfo(), -1, 1);
  SetRange(curve.GetCurveInfo().GetWritableYInfo(), -1, 1);
  CCurveViewer viewer(curve);
  viewer.GetXAxis().SetZoom(c.xZoom);
  viewer.GetXAxis().SetOffset(c.xOffset);
  viewer.GetXAxis().SetPositionsCount(c.xCount);
  viewer.GetYAxis().SetReverse(c.yReverse);

  EXPECT_NEAR(viewer.GetYPositionAt(c.x, c.clamp), c.expected, 1e-12);
  // Reads the abscissa left by the query above, so this check has to follow it.
  EXPECT_NEAR(function.lastX, c.expectedAbscissa, 1e-12);
}

// Each row becomes a test of its own, so one failing row does not stop the rest.
INSTANTIATE_TEST_SUITE_P(Cases, CurveViewerPosition, testing::ValuesIn(kCurveCases));

TEST(CurveViewer, AnXAxisOfFivePositionsSamplesFiveAbscissas) {
  CCountingFunction function;
  CConstCaptureCurve curve(&function, false);
  SetRange(curve.GetCurveInfo().GetWritableXInfo(), -1, 1);
  CCurveViewer viewer(curve);
  viewer.GetXAxis().SetPositionsCount(5);
  std::set<double> abscissas;
  // Steps of 0.005 put many positions between neighbouring detents, and all of them have to
  // collapse onto the same five abscissas.
  for (int i = 0; i <= 200; ++i) {
    viewer.GetYPositionAt(i / 200.0, true);
    abscissas.insert(function.lastX);
  }
  // The set compares doubles exactly. The five values are exact in binary, so even a rounding
  // difference in a snapped position would show up as an extra entry.
  EXPECT_EQ(abscissas, (std::set<double>{-1, -0.5, 0, 0.5, 1}));
}

// The viewer must not keep results or a copy of the first function. On 0..10 position 0.3 gives x
// = 3 and y = 3, so 0.3; after the change to the constant 8 the same query gives 0.8.
TEST(CurveViewer, UsesTheCurveCurrentAtEachCall) {
  CCaptureCurve curve;  // y = x
  SetRange(curve.GetCurveInfo().GetWritableYInfo(), 0, 10);
  SetRange(curve.GetCurveInfo().GetWritableXInfo(), 0, 10);
  CCurveViewer viewer(curve);
  EXPECT_NEAR(viewer.GetYPositionAt(0.3, false), 0.3, 1e-12);
  curve.SetValue(CCountingFunction(0, 8));
  EXPECT_NEAR(viewer.GetYPositionAt(0.3, false), 0.8, 1e-12);
}

// --- Curve events -----------------------------------------------------------

class CurveViewerEvents : public testing::Test {
 protected:
  // Members are built in the order of their declaration, so the viewer and the log exist before
  // the listeners take them, and they are destroyed after the listeners.
  CurveViewerEvents()
      : changed(log, viewer.GetChangedEvent(), "changed"),
        axes(log, viewer.GetAxesChangedEvent(), "axes"),
        zoom(log, viewer.GetZoomChangedEvent(), "zoom"),
        captured(log, viewer.GetCapturedEvent(), "captured"),
        released(log, viewer.GetReleasedEvent(), "released") {}

  CCaptureCurve curve;
  CCaptureCurve other;
  CCurveViewer viewer{curve};
  CEventLog log;
  CLogListener changed, axes, zoom, captured, released;
};

// The second call sets the value already held and must stay silent. The axes event comes before
// the general one.
TEST_F(CurveViewerEvents, VerticalChangesNotifyOnce) {
  EXPECT_FALSE(viewer.IsVertical());
  viewer.SetVertical(true);
  viewer.SetVertical(true);
  EXPECT_TRUE(viewer.IsVertical());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"axes", "changed"}));
}

// Only a zoom raises the zoom event. A reversed axis and a new range on the curve's description
// both give the axes and changed pair without it.
TEST_F(CurveViewerEvents, AnAxisZoomNotifiesZoomThenAxesThenChanged) {
  viewer.GetYAxis().SetZoom(2);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"zoom", "axes", "changed"}));
  log.Clear();
  viewer.GetXAxis().SetReverse(true);
  curve.GetCurveInfo().GetWritableYInfo().SetMax(4);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"axes", "changed", "axes", "changed"}));
}

// A new value leaves the axes alone, so only the general event is raised, and a capture or release
// is relayed without a change.
TEST_F(CurveViewerEvents, RelaysTheCurveValueAndCapture) {
  curve.SetValue(CCountingFunction(2));
  curve.Capture();
  EXPECT_TRUE(viewer.IsCaptured());
  curve.Release();
  EXPECT_FALSE(viewer.IsCaptured());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"changed", "captured", "released"}));
}

TEST_F(CurveViewerEvents, ConnectionMovesEveryListenerToTheNewCurve) {
  SetRange(other.GetCurveInfo().GetWritableXInfo(), 0, 4);
  Core::TIConnect<DataModel::IConstCaptureCurve>& connect = viewer;
  connect.Connect(&other);
  // Each axis refresh, then the curve's own.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"axes", "changed", "axes", "changed", "changed"}));
  EXPECT_EQ(&viewer.GetCurve(), &other);
  EXPECT_EQ(&viewer.GetXAxis().GetParamInfo(), &other.GetInfo().GetXInfo());
  EXPECT_EQ(ListenerCount(curve), 0);
  // The listeners on the axis descriptions are separate from those on the curve's events and have
  // to be removed as well.
  EXPECT_EQ(AxisListenerCount(curve.GetInfo().GetXInfo()), 0);

  // The old curve is changed and captured after the move, and none of it may reach the log or the
  // viewer's captured state.
  log.Clear();
  curve.SetValue(CCountingFunction(2));
  curve.Capture();
  curve.GetCurveInfo().GetWritableXInfo().SetMax(9);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(viewer.IsCaptured());

  // Connecting the same curve again must not add second listeners, and a null pointer leaves the
  // current curve connected. The total of three stands for the value, captured and released
  // events.
  connect.Connect(&other);
  connect.Connect(nullptr);
  EXPECT_EQ(ListenerCount(other), 3);
  log.Clear();
  other.SetValue(CCountingFunction(2));
  // A doubled listener would log the change twice here.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"changed"}));
}

TEST(CurveViewer, ResetsRealAxesToNoDetentsAndLeavesNoListenerBehind) {
  CCaptureCurve curve;
  {
    CCurveViewer viewer(curve);
    viewer.GetXAxis().SetPositionsCount(5);
    viewer.GetYAxis().SetPositionsCount(7);
    viewer.ResetAxesPositionsCount();
    EXPECT_EQ(viewer.GetXAxis().GetPositionsCount(), -1);
    EXPECT_EQ(viewer.GetYAxis().GetPositionsCount(), -1);
    // Type 1 holds whole numbers, so an axis of 0..3 has four positions, and the reset restores
    // that count instead of -1.
    curve.GetCurveInfo().GetWritableXInfo().SetType(1);
    curve.GetCurveInfo().GetWritableXInfo().SetMax(3);
    viewer.ResetAxesPositionsCount();
    EXPECT_EQ(viewer.GetXAxis().GetPositionsCount(), 4);
  }
  EXPECT_EQ(ListenerCount(curve), 0);
  EXPECT_EQ(AxisListenerCount(curve.GetInfo().GetXInfo()), 0);
  EXPECT_EQ(AxisListenerCount(curve.GetInfo().GetYInfo()), 0);
  // The viewer is gone, so a listener left behind would be called on a destroyed object here.
  curve.SetValue(CCountingFunction());
}

// --- Surfaces ---------------------------------------------------------------

TEST(SurfaceViewer, MapsThroughThreeAxes) {
  Testing::CCountingSum sum;
  DataModel::Objects::CConstCaptureSurface surface(&sum, false);
  SetRange(surface.GetSurfaceInfo().GetWritableXInfo(), 0, 1);
  SetRange(surface.GetSurfaceInfo().GetWritableYInfo(), 0, 1);
  SetRange(surface.GetSurfaceInfo().GetWritableZInfo(), 0, 2);
  CSurfaceViewer viewer(surface);
  EXPECT_NEAR(viewer.GetZPositionAt(0.25, 0.5, false), 0.375, 1e-12);
  viewer.GetYAxis().SetReverse(true);
  EXPECT_NEAR(viewer.GetZPositionAt(0.25, 0.75, false), 0.25, 1e-12);
  SetRange(surface.GetSurfaceInfo().GetWritableZInfo(), 0, 0.5);
  EXPECT_EQ(viewer.GetZPositionAt(1, 0, true), 1.0);
  // One evaluation per query: changing an axis or a range does not call the function by itself.
  EXPECT_EQ(sum.calls, 3);
}

TEST(SurfaceViewer, EventsFollowTheSurfaceAndItsAxes) {
  CCaptureSurface surface;
  CCaptureSurface other;
  CSurfaceViewer viewer(surface);
  CEventLog log;
  CLogListener changed(log, viewer.GetChangedEvent(), "changed");
  CLogListener axes(log, viewer.GetAxesChangedEvent(), "axes");
  CLogListener zoom(log, viewer.GetZoomChangedEvent(), "zoom");
  CLogListener captured(log, viewer.GetCapturedEvent(), "captured");

  viewer.GetZAxis().SetZoom(3);
  // The surface stays captured from here on, so the viewer's released state after the move comes
  // from the new surface.
  surface.Capture();
  EXPECT_TRUE(viewer.IsCaptured());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"zoom", "axes", "changed", "captured"}));

  log.Clear();
  viewer.Connect(&other);  // only the three axis refreshes
  EXPECT_EQ(log.entries, (std::vector<std::string>{"axes", "changed", "axes", "changed", "axes", "changed"}));
  EXPECT_EQ(&viewer.GetSurface(), &other);
  EXPECT_EQ(&viewer.GetZAxis().GetParamInfo(), &other.GetInfo().GetZInfo());
  EXPECT_EQ(ListenerCount(surface), 0);
  EXPECT_FALSE(viewer.IsCaptured());

  log.Clear();
  // The old surface's value and z range change first, so the empty log covers both kinds of
  // listener.
  surface.SetValue(Testing::CCountingSum());
  surface.GetSurfaceInfo().GetWritableZInfo().SetMax(5);
  EXPECT_TRUE(log.entries.empty());
  other.SetValue(Testing::CCountingSum());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"changed"}));

  viewer.GetXAxis().SetPositionsCount(3);
  viewer.GetZAxis().SetPositionsCount(3);
  viewer.ResetAxesPositionsCount();
  EXPECT_EQ(viewer.GetXAxis().GetPositionsCount(), -1);
  EXPECT_EQ(viewer.GetZAxis().GetPositionsCount(), -1);
}

}  // namespace
