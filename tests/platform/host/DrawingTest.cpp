/*
 * Checks the drawing calls offered to a plug-in: regions, mouse, pen, scrolling, angles and native
 * windows. Each DigiExt accessor returns a function, which the second pair of parentheses calls.
 * Most calls act on the port last given to SetPort, and the tests read the effect back as a clip,
 * a coordinate or a line in the call log. Ports, log and mouse path are global, so the fixture
 * resets them before and after each test.
 */
#include "DigiExtDrawing.h"
#include "hostdriver/Drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

// This stays outside the unnamed namespace because the test macros and matchers find it by
// argument-dependent lookup, which for the global type Rect searches the global namespace.
inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

namespace {

class HostDrawing : public ::testing::Test {
 protected:
  void SetUp() override { HostTestDriver::ResetDrawing(); }
  void TearDown() override { HostTestDriver::ResetDrawing(); }
};

}  // namespace

TEST_F(HostDrawing, ARegionDifferenceClipsToWhatIsLeft) {
  GrafPtr port = HostTestDriver::NewPort();
  DigiExt::SetPort()(port);
  RgnHandle open = DigiExt::NewRgn()(), cover = DigiExt::NewRgn()();
  const Rect whole = {0, 0, 100, 100}, middle = {40, 40, 60, 60};
  DigiExt::RectRgn()(open, &whole);
  DigiExt::RectRgn()(cover, &middle);
  // The destination is also the first operand, so the call has to cope with overwriting its own
  // input.
  DigiExt::DiffRgn()(open, cover, open);
  DigiExt::SetClip()(open);
  // Rect lists top, left, bottom, right. The pieces are the bands above and below the hole, then
  // those to its left and right, and ElementsAre requires this order.
  EXPECT_THAT(HostTestDriver::ClipOf(port),
              ElementsAre(Rect{0, 0, 40, 100}, Rect{60, 0, 100, 100}, Rect{40, 0, 60, 40}, Rect{40, 60, 60, 100}));
  DigiExt::DisposeRgn()(open);
  DigiExt::DisposeRgn()(cover);
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
}

TEST_F(HostDrawing, MousePositionsArriveInTheCurrentPortsCoordinates) {
  GrafPtr port = HostTestDriver::NewPort({10, 20}, {100, 200});  // origin v 10, h 20; on screen at v 100, h 200
  DigiExt::SetPort()(port);
  HostTestDriver::SetMousePath({{105, 210}});
  EXPECT_TRUE(DigiExt::StillDown()());
  Point mouse;
  DigiExt::GetMouse()(&mouse);
  // Local is global less the screen position plus the origin: 105 - 100 + 10 = 15 down and 210 -
  // 200 + 20 = 30 across.
  EXPECT_EQ(mouse.v, 15);
  EXPECT_EQ(mouse.h, 30);
  EXPECT_FALSE(DigiExt::StillDown()());  // the button went up after the last point

  Point corner = {15, 30};
  DigiExt::LocalToGlobal()(&corner);
  EXPECT_EQ(corner.v, 105);
  EXPECT_EQ(corner.h, 210);
}

TEST_F(HostDrawing, PenCallsAreRecordedAsAbsoluteLines) {
  GrafPtr port = HostTestDriver::NewPort();
  DigiExt::SetPort()(port);
  DigiExt::MoveTo()(1, 2);
  DigiExt::Line()(5, 0);
  DigiExt::Move()(0, 3);
  DigiExt::LineTo()(1, 5);
  // Relative calls are logged with their end points: from 1,2 the line by 5,0 ends at 6,2, and the
  // move by 0,3 reaches 6,5.
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("port 1", "move 1,2", "line 1,2 6,2", "move 6,5", "line 6,5 1,5"));
}

TEST_F(HostDrawing, ScrollingARectangleLeavesTheUncoveredPartInTheRegion) {
  GrafPtr port = HostTestDriver::NewPort();
  DigiExt::SetPort()(port);
  RgnHandle uncovered = DigiExt::NewRgn()();
  const Rect area = {0, 0, 100, 200};
  struct Case {
    int16_t dh, dv;
    Rect bounds;
  } cases[] = {{0, -10, {90, 0, 100, 200}},  // up: a strip at the bottom
               {5, 0, {0, 0, 100, 5}},       // right: a strip at the left
               {0, 300, {0, 0, 100, 200}},   // further than the rectangle: all of it
               {0, 0, {0, 0, 0, 0}}};        // not at all: nothing
  for (const Case& c : cases) {
    DigiExt::ScrollRect()(&area, c.dh, c.dv, uncovered);
    // Starting from ones shows that the bounds are really written, even when the expected result
    // is all zeros.
    Rect bounds{1, 1, 1, 1};
    EXPECT_EQ(DigiExt::GetRegionBounds()(uncovered, &bounds), &bounds);
    EXPECT_EQ(bounds, c.bounds) << c.dh << "," << c.dv;
  }
  // A diagonal move uncovers an L of two bands; the bounds hold both.
  DigiExt::ScrollRect()(&area, -4, 6, uncovered);
  // Moving left by 4 opens a strip at the right, and moving down by 6 opens one at the top.
  // Together they touch all four sides.
  Rect bounds;
  DigiExt::GetRegionBounds()(uncovered, &bounds);
  EXPECT_EQ(bounds, (Rect{0, 0, 100, 200}));
  // Entry 0 is the SetPort call, so entry 1 is the first scroll of the table.
  EXPECT_EQ(HostTestDriver::DrawingCalls().at(1), "scroll 0,0,100,200 by 0,-10");
  DigiExt::DisposeRgn()(uncovered);
}

TEST_F(HostDrawing, AnglesAreWholeDegreesClockwiseFromTheTopOnTheRectanglesProportions) {
  // The corner of the wide rectangle is 100 across and 50 up from the centre, a true angle of
  // about 63 degrees. Scaled to the rectangle's proportions it counts as 45, as in the square.
  const Rect square = {0, 0, 100, 100}, wide = {0, 0, 100, 200};
  struct Case {
    const Rect* rect;
    Point point;
    int16_t angle;
  } cases[] = {{&square, {0, 50}, 0},   {&square, {50, 100}, 90}, {&square, {100, 50}, 180}, {&square, {50, 0}, 270},
               {&square, {0, 100}, 45}, {&wide, {0, 200}, 45},    {&square, {1, 49}, 359},   {&square, {50, 50}, 0}};
  for (const Case& c : cases) {
    int16_t angle = -1;
    DigiExt::PointToAngle()(c.rect, c.point, &angle);
    EXPECT_EQ(angle, c.angle) << c.point.h << "," << c.point.v;
  }
  EXPECT_TRUE(DigiExt::EqualPoints()(Point{3, 4}, Point{3, 4}));
  EXPECT_FALSE(DigiExt::EqualPoints()(Point{3, 4}, Point{4, 3}));
}

TEST_F(HostDrawing, TheButtonCanBeHeldForQueriesAfterThePathAndIsReleasedWhenNothingReadsIt) {
  HostTestDriver::SetMousePath({{1, 1}});
  // The two extra queries count only once GetMouse has taken the last point, hence true twice more
  // and then false.
  HostTestDriver::HoldMouseButton(2);
  Point mouse;
  EXPECT_TRUE(DigiExt::StillDown()());
  DigiExt::GetMouse()(&mouse);
  EXPECT_TRUE(DigiExt::StillDown()());
  EXPECT_TRUE(DigiExt::StillDown()());
  EXPECT_FALSE(DigiExt::StillDown()());

  // A loop that waits without reading the pointer ends all the same.
  HostTestDriver::SetMousePath({{1, 1}});
  int queries = 0;
  while (DigiExt::StillDown()()) ++queries;
  // The point is never taken here, so only a bound on unanswered queries ends the loop. The test
  // fixes it at exactly 1000.
  EXPECT_EQ(queries, 1000);
}

TEST_F(HostDrawing, ShapesAndThePenAreRecorded) {
  GrafPtr port = HostTestDriver::NewPort();
  DigiExt::SetPort()(port);
  const Rect r = {4, 4, 96, 96};
  DigiExt::PenSize()(2, 3);
  DigiExt::PenMode()(10);
  DigiExt::PenNormal()();
  DigiExt::FrameRect()(&r);
  DigiExt::EraseOval()(&r);
  DigiExt::FrameOval()(&r);
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("port 1", "pen size 2,3", "pen mode 10", "pen normal", "frame 4,4,96,96",
                          "erase oval 4,4,96,96", "frame oval 4,4,96,96"));
}

TEST_F(HostDrawing, OrdinalSevenAnswersThePortsNativeWindowOrNull) {
  // Static is a window class built into Windows, so nothing has to be registered first.
  HWND window = CreateWindowExA(0, "Static", "host window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const GrafPtr withWindow = HostTestDriver::NewPort({-20, -40}, {0, 0}, window);
  const GrafPtr without = HostTestDriver::NewPort();
  const auto nativeWindow = DigiExt::GetPortNativeWindow();
  ASSERT_NE(nativeWindow, nullptr);
  EXPECT_EQ(window, nativeWindow(withWindow));
  EXPECT_EQ(nullptr, nativeWindow(without));
  // A null port is a valid question and gets a null answer.
  EXPECT_EQ(nullptr, nativeWindow(nullptr));
  Point origin{};
  DigiExt::GetPortOrigin()(withWindow, &origin);
  EXPECT_EQ(-20, origin.v);
  EXPECT_EQ(-40, origin.h);
  // The test created the window and destroys it itself.
  DestroyWindow(window);
}
