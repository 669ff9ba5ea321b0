#include "DigiExtDrawing.h"
#include "hostdriver/Drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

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
  DigiExt::DiffRgn()(open, cover, open);
  DigiExt::SetClip()(open);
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
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("port 1", "move 1,2", "line 1,2 6,2", "move 6,5", "line 6,5 1,5"));
}
