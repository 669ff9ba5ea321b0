// The 3-D objects: the scene tree's visibility, opacity, position and change
// announcements, and what the colour surface, the curves in space and the
// grid draw, recorded in GL's feedback mode.
#include "gui/opengl/ColorSurface3D.h"
#include "gui/opengl/Grid3D.h"
#include "gui/opengl/XYZCurves3D.h"
#include "tests/gui/opengl/support/GLTestSupport.h"

#include "datamodel/capture/CaptureFunction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace Pollux;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::Objects::CConstCaptureCurve;
using DataModel::Objects::CConstCaptureSurface;
using DataModel::Objects::CParamInfo;
using GLTest::Primitive;
using GLTest::Recording;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::I3DObject;
using Graphics::CRGBColor;

// As an axis limit, NaN leaves no range to step through; the tests below expect an axis holding it
// to draw nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the notifications of a provider.
struct Counter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Draws one point at its origin; counts its destruction.
class CPointObject : public C3DObjectBase {
 public:
  // The counter is optional. When given, it must outlive the object, because the destructor writes
  // through the pointer.
  explicit CPointObject(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CPointObject() override {
    if (m_destroyed) ++*m_destroyed;
  }

 protected:
  // The vertex stays at the local origin, so a recorded position shows nothing but the
  // translations applied by the object and its parents.
  void DrawContent() override {
    glBegin(GL_POINTS);
    glColor4f(1, 1, 1, GetOpacity());
    glVertex3f(0, 0, 0);
    glEnd();
  }

 private:
  int* m_destroyed;
};

// The default value is more than a formality: the curves hang their curtain down to it, and the
// grid takes it as its origin.
void SetRange(CParamInfo& info, double min, double max, double defaultValue = 0.0) {
  info.SetMin(min);
  info.SetMax(max);
  info.SetDefault(defaultValue);
}

// --- Scene tree --------------------------------------------------------------

using ObjectsTest = GLTest::GLContextFixture;

TEST_F(ObjectsTest, ChangesAreAnnouncedOnlyWhileVisible) {
  CPointObject object;
  Counter changed;
  object.GetChangedEvent().AppendListener(changed);

  object.SetOpacity(0.5f);
  object.SetOpacity(0.5f);
  EXPECT_EQ(changed.count, 1);
  // Unlike the opacity, an equal position is announced again: one announcement from the opacity
  // plus two from here make 3.
  object.SetPosition(1, 0, 0);
  object.SetPosition(1, 0, 0);  // stored without comparison
  EXPECT_EQ(changed.count, 3);

  object.SetVisible(false);  // hiding is announced
  EXPECT_EQ(changed.count, 4);
  // Neither repeating the hidden state nor changing a value while hidden is announced, so the
  // count stays at 4.
  object.SetVisible(false);
  object.SetOpacity(0.25f);
  object.SetPosition(2, 0, 0);
  EXPECT_EQ(changed.count, 4);
  EXPECT_EQ(object.GetOpacity(), 0.25f);  // stored all the same
  // Showing the object again is announced once, however many values changed while it was hidden: 4
  // becomes 5.
  object.SetVisible(true);
  EXPECT_EQ(changed.count, 5);
}

TEST_F(ObjectsTest, ChildrenAreOwnedDrawnInOrderAndRelayedWhileTheParentIsVisible) {
  // Declared outside the inner block, so that it is still alive when the group's destruction
  // deletes the children that count into it.
  int destroyed = 0;
  {
    C3DCompositeObject group;
    Counter changed;
    group.GetChangedEvent().AppendListener(changed);
    // The children come from the heap and are not deleted here: AddChild hands them to the group.
    auto* first = new CPointObject(&destroyed);
    auto* second = new CPointObject(&destroyed);
    auto* hidden = new CPointObject(&destroyed);
    first->SetPosition(1, 0, 0);
    second->SetPosition(0, 2, 0);
    hidden->SetVisible(false);
    group.AddChild(first);
    group.AddChild(second);
    group.AddChild(hidden);
    // One announcement for each added child, the hidden one included. The children's own setters
    // ran before they were added, so they do not count.
    EXPECT_EQ(changed.count, 3);
    group.SetPosition(0, 0, 1);
    changed.count = 0;

    // The parent's position adds to the child's: the first point is at (1, 0, 0) + (0, 0, 1) = (1,
    // 0, 1). The hidden child records nothing, which leaves two points.
    const Recording drawn = GLTest::Record([&] { group.Draw(); });
    ASSERT_EQ(drawn.Points(), 2);
    EXPECT_NEAR(drawn.primitives[0].vertices[0].x, 1.0, 1e-3);
    EXPECT_NEAR(drawn.primitives[0].vertices[0].z, 1.0, 1e-3);
    EXPECT_NEAR(drawn.primitives[1].vertices[0].y, 2.0, 1e-3);

    // The listener is attached to the group alone, so this count shows that the group passes on
    // its child's change.
    second->SetOpacity(0.5f);
    EXPECT_EQ(changed.count, 1);
    group.SetVisible(false);
    // Hiding the group was itself announced; without the reset that announcement would be mistaken
    // for one of the child's.
    changed.count = 0;
    second->SetOpacity(0.25f);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(GLTest::Record([&] { group.Draw(); }).primitives.size(), 0u);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 3);
}

// --- Colour surface ----------------------------------------------------------

// z = x + y, counting its evaluations and the largest arguments seen.
class CSumSurface : public Math::IBinaryFunction {
 public:
  double Evaluate(double x, double y) const override {
    ++calls;
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    return x + y;
  }
  // A clone takes over the counts so far and then counts for itself; its evaluations do not show
  // in the original.
  IBinaryFunction* Clone() const override { return new CSumSurface(*this); }
  const char* GetClassId() const override { return "{test-sum-surface}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

  mutable long calls = 0;
  // Both start below the 0..1 range of the axes, so a maximum of 1 can only come from a real
  // evaluation.
  mutable double maxX = -1, maxY = -1;
};

class ColorSurfaceTest : public GLTest::GLContextFixture {
 protected:
  // The surface holds a pointer to function_, which must therefore be declared before it: it is
  // then built first and destroyed last. The z range ends at 2, the largest sum, reached at (1,
  // 1).
  ColorSurfaceTest() : surface_(&function_, false) {
    SetRange(surface_.GetSurfaceInfo().GetWritableXInfo(), 0, 1);
    SetRange(surface_.GetSurfaceInfo().GetWritableYInfo(), 0, 1);
    SetRange(surface_.GetSurfaceInfo().GetWritableZInfo(), 0, 2);
  }
  CSumSurface function_;
  CConstCaptureSurface surface_;
};

TEST_F(ColorSurfaceTest, AxesWithoutPointCountsGive128By128Points) {
  C3DColorSurface object(surface_);
  const Recording drawn = GLTest::Record([&] { object.Draw(); }, 1 << 23);
  // 128 points leave 127 steps on each axis, and a quad is two triangles: 2 * 127 * 127 = 32,258.
  EXPECT_EQ(drawn.Triangles(), 2 * 127 * 127);
  // One evaluation for each grid point, 16,384 in all, although neighbouring triangles share their
  // corners.
  EXPECT_EQ(function_.calls, 128 * 128);
  // The last point must fall on the end of the axis, not one step before it.
  EXPECT_DOUBLE_EQ(function_.maxX, 1.0);
  EXPECT_DOUBLE_EQ(function_.maxY, 1.0);
}

TEST_F(ColorSurfaceTest, EveryCornerLiesOnTheSurfaceInItsColour) {
  // Three points on each axis: four quads, z = (x + y) / 2 as a position.
  C3DColorSurface object(surface_);
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(3);
  object.GetSurfaceViewer().GetYAxis().SetPositionsCount(4);
  object.SetLowColor(CRGBColor(0, 0, 255));
  object.SetHighColor(CRGBColor(255, 0, 0));
  object.SetOpacity(0.5f);
  const Recording drawn = GLTest::Record([&] { object.Draw(); });
  // 3 points along x and 4 along y leave 2 x 3 quads, hence 12 triangles.
  ASSERT_EQ(drawn.Triangles(), 2 * 2 * 3);
  std::set<std::pair<int, int>> corners;
  for (const Primitive& triangle : drawn.primitives) {
    for (const GLTest::Vertex& v : triangle.vertices) {
      // Positions are values scaled by their axis range. The value x + y lies in 0..2, so its
      // height is half the sum: at (1, 1) the value 2 is drawn at height 1.
      EXPECT_NEAR(v.z, (v.x + v.y) / 2, 1e-3) << v.x << "," << v.y;
      EXPECT_NEAR(v.alpha, 0.5, 1e-3);
      // Blue (hue 4) to red (hue 0) through cyan, green and yellow.
      double red, green, blue;
      Pollux::DataModel::GUIWidgets::CHSVGradient gradient;
      gradient.SetLowColor(CRGBColor(0, 0, 255));
      gradient.SetHighColor(CRGBColor(255, 0, 0));
      // The height doubles as the place in the gradient, 0 for the low colour and 1 for the high
      // one.
      gradient.GetColorAt(v.z, red, green, blue);
      EXPECT_NEAR(v.red, red, 2e-3);
      EXPECT_NEAR(v.green, green, 2e-3);
      EXPECT_NEAR(v.blue, blue, 2e-3);
      // x comes in halves and y in thirds, so the factors 2 and 3 give whole numbers: (0.5, 0.667)
      // becomes (1, 2). Rounding absorbs the float error, and the set merges corners shared by
      // several triangles, leaving 3 * 4 = 12.
      corners.emplace(static_cast<int>(std::lround(v.x * 2)), static_cast<int>(std::lround(v.y * 3)));
    }
  }
  EXPECT_EQ(corners.size(), 12u);
}

TEST_F(ColorSurfaceTest, AValueAboveTheRangeIsDrawnAboveInTheHighColour) {
  // Half the fixture's range: the value 2 at (1, 1) now lies one full range above the maximum. The
  // height is not limited, but the colour stops at the high one.
  SetRange(surface_.GetSurfaceInfo().GetWritableZInfo(), 0, 1);
  C3DColorSurface object(surface_);
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(2);
  object.GetSurfaceViewer().GetYAxis().SetPositionsCount(2);
  object.SetHighColor(CRGBColor(0, 255, 0));
  const Recording drawn = GLTest::Record([&] { object.Draw(); });
  ASSERT_EQ(drawn.Triangles(), 2);
  // Without this flag the test would pass even if no vertex met the condition in the loop.
  bool sawTop = false;
  for (const Primitive& triangle : drawn.primitives) {
    for (const GLTest::Vertex& v : triangle.vertices) {
      if (v.x > 0.5 && v.y > 0.5) {
        sawTop = true;
        EXPECT_NEAR(v.z, 2.0, 1e-3);  // value 2 at the far corner, position 2
        EXPECT_NEAR(v.green, 1.0, 1e-3);
        EXPECT_NEAR(v.red, 0.0, 1e-3);
      }
    }
  }
  EXPECT_TRUE(sawTop);
}

TEST_F(ColorSurfaceTest, DegenerateAxesDrawNothing) {
  C3DColorSurface object(surface_);
  // A single point leaves no step to the next one and so no quad.
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(1);
  EXPECT_EQ(GLTest::Record([&] { object.Draw(); }).primitives.size(), 0u);
  // -1 takes back the explicit count, so that only the NaN limit of y can stop the next drawing.
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(-1);
  surface_.GetSurfaceInfo().GetWritableYInfo().SetMin(kNaN);
  function_.calls = 0;
  EXPECT_EQ(GLTest::Record([&] { object.Draw(); }).primitives.size(), 0u);
  // The range is rejected before the function is asked for a single value.
  EXPECT_EQ(function_.calls, 0);
}

TEST_F(ColorSurfaceTest, HugePointCountsAreCappedAcrossTheWholeAxis) {
  C3DColorSurface object(surface_);
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(100000);
  object.GetSurfaceViewer().GetYAxis().SetPositionsCount(100000);
  // Drawn without recording, as the capped surface still has 2 * 1023 * 1023, over two million,
  // triangles. The evaluation count tells enough.
  object.Draw();
  EXPECT_EQ(function_.calls, 1024L * 1024L);
  // The cap widens the step instead of cutting the axis short. The first 1024 of 100,000 points
  // would reach only 1023 / 99,999, about 0.01.
  EXPECT_NEAR(function_.maxX, 1.0, 1e-9);
  EXPECT_NEAR(function_.maxY, 1.0, 1e-9);
}

TEST_F(ColorSurfaceTest, TheDrawStyleChoosesThePolygonMode) {
  C3DColorSurface object(surface_);
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(2);
  object.GetSurfaceViewer().GetYAxis().SetPositionsCount(2);
  Counter changed;
  object.GetChangedEvent().AppendListener(changed);
  object.SetDrawStyle(DataModel::GUIWidgets::k3DDrawLines);
  object.SetDrawStyle(DataModel::GUIWidgets::k3DDrawLines);
  EXPECT_EQ(changed.count, 1);
  Recording drawn = GLTest::Record([&] { object.Draw(); });
  // A lower bound: the quad's four sides must appear, while the diagonal between its two triangles
  // may add lines.
  EXPECT_GE(drawn.Lines(), 4);
  EXPECT_EQ(drawn.Triangles(), 0);
  object.SetDrawStyle(DataModel::GUIWidgets::k3DDrawPoints);
  drawn = GLTest::Record([&] { object.Draw(); });
  EXPECT_GE(drawn.Points(), 4);
  EXPECT_EQ(drawn.Lines(), 0);
  // The polygon mode is state of the GL context, not of the object, so it is set back to filled
  // for whatever draws next.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(ColorSurfaceTest, SurfaceAndAxisChangesAskForARedraw) {
  C3DColorSurface object(surface_);
  Counter changed;
  object.GetChangedEvent().AppendListener(changed);
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(5);
  // Only the arrival of an announcement matters here, not how many one axis change causes.
  EXPECT_GE(changed.count, 1);
  changed.count = 0;
  object.SetVisible(false);
  changed.count = 0;
  object.GetSurfaceViewer().GetXAxis().SetPositionsCount(6);
  object.SetLowColor(CRGBColor(1, 2, 3));
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(object.GetLowColor(), CRGBColor(1, 2, 3));
}

// --- Curves in space ---------------------------------------------------------

// y = slope x + intercept, counting its evaluations.
class CLine : public Math::IFunction {
 public:
  CLine(double slope, double intercept) : m_slope(slope), m_intercept(intercept) {}
  double Evaluate(double x) const override {
    ++calls;
    return m_slope * x + m_intercept;
  }
  IFunction* Clone() const override { return new CLine(*this); }
  const char* GetClassId() const override { return "{test-line}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }
  mutable long calls = 0;

 private:
  double m_slope, m_intercept;
};

class XYZCurvesTest : public GLTest::GLContextFixture {
 protected:
  // Both curves share one parameter t: X(t) = t and Y(t) = 1 - t, so the path runs from (0, 1) to
  // (1, 0) as t rises along z. The lines are declared before the curves that point to them.
  XYZCurvesTest() : xLine_(1, 0), yLine_(-1, 1), xCurve_(&xLine_, false), yCurve_(&yLine_, false) {
    for (CConstCaptureCurve* curve : {&xCurve_, &yCurve_}) {
      SetRange(curve->GetCurveInfo().GetWritableXInfo(), 0, 1);
      SetRange(curve->GetCurveInfo().GetWritableYInfo(), 0, 1, 0.25);
    }
  }
  CLine xLine_, yLine_;
  CConstCaptureCurve xCurve_, yCurve_;
};

TEST_F(XYZCurvesTest, TwoPointsGiveOneSegmentAndOneCurtainQuad) {
  C3DXYZCurves object(xCurve_, yCurve_);
  object.SetPointsCount(2);
  object.SetColor(CRGBColor(255, 0, 51));
  object.SetOpacity(0.8f);
  const Recording drawn = GLTest::Record([&] { object.Draw(); });
  ASSERT_EQ(drawn.Lines(), 1);
  EXPECT_EQ(drawn.Triangles(), 2);
  // The curve's segment is recorded ahead of its curtain.
  const Primitive& segment = drawn.primitives[0];
  ASSERT_EQ(segment.kind, Primitive::kLine);
  // Point 0: (X(0), Y(0), 0) = (0, 1, 0); point 1: (1, 0, 1).
  EXPECT_NEAR(segment.vertices[0].x, 0, 1e-3);
  EXPECT_NEAR(segment.vertices[0].y, 1, 1e-3);
  EXPECT_NEAR(segment.vertices[1].x, 1, 1e-3);
  EXPECT_NEAR(segment.vertices[1].z, 1, 1e-3);
  EXPECT_NEAR(segment.vertices[0].red, 1.0, 1e-3);
  EXPECT_NEAR(segment.vertices[0].blue, 0.2, 1e-3);
  EXPECT_NEAR(segment.vertices[0].alpha, 0.8, 1e-3);
  // The curtain hangs down to the base line through the y defaults (0.25).
  bool sawBase = false;
  for (const Primitive& triangle : drawn.primitives) {
    if (triangle.kind != Primitive::kPolygon) continue;
    for (const GLTest::Vertex& v : triangle.vertices) {
      // The curtain has half the curve's opacity: 0.8 / 2 = 0.4.
      EXPECT_NEAR(v.alpha, 0.4, 1e-3);
      if (std::fabs(v.x - 0.25) < 1e-3 && std::fabs(v.y - 0.25) < 1e-3) sawBase = true;
    }
  }
  EXPECT_TRUE(sawBase);
}

TEST_F(XYZCurvesTest, PointCountsAreCappedAndTooFewDrawNothing) {
  C3DXYZCurves object(xCurve_, yCurve_);
  EXPECT_EQ(object.GetPointsCount(), 1024);
  object.SetPointsCount(INT_MAX);
  // The setter stores the count as given; the cap of 65,536 points applies only when drawing.
  EXPECT_EQ(object.GetPointsCount(), INT_MAX);
  const Recording drawn = GLTest::Record([&] { object.Draw(); }, 1 << 24);
  EXPECT_EQ(drawn.Lines(), 65535);
  EXPECT_EQ(xLine_.calls, 65536);
  EXPECT_EQ(yLine_.calls, 65536);
  for (int count : {1, 0, -5}) {
    object.SetPointsCount(count);
    EXPECT_EQ(GLTest::Record([&] { object.Draw(); }).primitives.size(), 0u) << count;
  }
  // A count that can be drawn again, so that the NaN limit alone explains the empty picture. Only
  // the x curve is spoilt, yet nothing of the pair is drawn.
  object.SetPointsCount(10);
  xCurve_.GetCurveInfo().GetWritableXInfo().SetMax(kNaN);
  EXPECT_EQ(GLTest::Record([&] { object.Draw(); }).primitives.size(), 0u);
}

// --- Grid ---------------------------------------------------------------------

class GridTest : public GLTest::GLContextFixture {
 protected:
  GridTest() {
    SetRange(x_, 0, 1);
    SetRange(y_, 0, 1);
    SetRange(z_, 0, 1);
  }
  // The x positions of the lines stepped along x (drawn first, two segments
  // each: along y in the plane z = origin, then along z), in order.
  static std::vector<double> XLines(const Recording& drawn, size_t count, double zOrigin) {
    std::vector<double> lines;
    // The step of 2 skips the segment along z. The check against the recorded size makes a short
    // recording return fewer lines, which the callers' size assertions then report.
    for (size_t i = 0; i < 2 * count && i < drawn.primitives.size(); i += 2) {
      const GLTest::Vertex& a = drawn.primitives[i].vertices[0];
      const GLTest::Vertex& b = drawn.primitives[i].vertices[1];
      EXPECT_NEAR(a.x, b.x, 1e-6);
      EXPECT_NEAR(a.z, zOrigin, 1e-3);
      EXPECT_NEAR(std::fabs(b.y - a.y), 1.0, 1e-3);
      lines.push_back(a.x);
    }
    return lines;
  }
  CParamInfo x_, y_, z_;
};

TEST_F(GridTest, LinesStepFromTheOriginToBothEnds) {
  C3DGrid grid(x_, y_, z_);
  EXPECT_EQ(grid.GetColor(), CRGBColor(225, 225, 225));
  Recording drawn = GLTest::Record([&] { grid.Draw(); });
  // Three axes with 11 lines each, from 0 to 1 in steps of 0.1, and two segments to a line: 66.
  EXPECT_EQ(drawn.Lines(), 3 * 2 * 11);
  std::vector<double> lines = XLines(drawn, 11, 0.0);
  ASSERT_EQ(lines.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(lines[i], i / 10.0, 1e-3) << i;
  EXPECT_NEAR(drawn.primitives[0].vertices[0].red, 225 / 255.0, 1e-3);

  // From an origin in the middle, up to 1 and down to 0 alike.
  x_.SetDefault(0.5);
  // Moving the z origin as well shifts the plane that the y segments lie in, which XLines checks
  // against 0.5. The grid, built earlier, must follow both changes.
  z_.SetDefault(0.5);
  drawn = GLTest::Record([&] { grid.Draw(); });
  lines = XLines(drawn, 11, 0.5);
  // 0.5 up to 1.0, then 0.4 down to 0.0.
  const double expected[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 0.4, 0.3, 0.2, 0.1, 0.0};
  ASSERT_EQ(lines.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(lines[i], expected[i], 1e-3) << i;
}

TEST_F(GridTest, DegenerateAxesDrawNothingAndHugeCountsStayBounded) {
  C3DGrid grid(x_, y_, z_);
  // One axis that cannot be stepped empties the whole grid, not just its own lines.
  grid.GetYAxis().SetPositionsCount(1);
  EXPECT_EQ(GLTest::Record([&] { grid.Draw(); }).primitives.size(), 0u);
  grid.GetYAxis().SetPositionsCount(-1);
  z_.SetMax(kNaN);
  EXPECT_EQ(GLTest::Record([&] { grid.Draw(); }).primitives.size(), 0u);
  // Valid again, so that the huge count on x is the only thing out of the ordinary.
  z_.SetMax(1);
  grid.GetXAxis().SetPositionsCount(INT_MAX);
  const Recording drawn = GLTest::Record([&] { grid.Draw(); });
  // Only x is capped: kMaxLines lines of two segments, plus 11 lines of two segments each for y
  // and z.
  EXPECT_EQ(drawn.Lines(), 2 * C3DGrid::kMaxLines + 2 * 2 * 11);
  const std::vector<double> lines = XLines(drawn, C3DGrid::kMaxLines, 0.0);
  ASSERT_EQ(lines.size(), size_t(C3DGrid::kMaxLines));
  // As the origin is 0, the lines run upwards only, and the last must reach the end of the axis
  // despite the cap.
  EXPECT_NEAR(lines.back(), 1.0, 1e-3);
}

}  // namespace
