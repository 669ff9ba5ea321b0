#include "host/views/popups/PopupMenuGeometry.h"

#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The default screen less its margin.
const Rect kBounds = R(5, 5, 1075, 1915);

class PopupGeometry : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    DigiExt::SetPort()(port_);
  }
};

}  // namespace

TEST_F(PopupGeometry, AMenuIsFittedOntoTheEdgeItCrossesUnlessTheBoundsAreTooSmall) {
  struct Case {
    const char* what;
    Rect bounds;
    Rect menu;
    int16_t axes;
    Rect text;  // FitRectIntoBounds
    Rect view;  // FitViewMenuIntoBounds
  } cases[] = {
      {"right edge", kBounds, R(100, 1900, 190, 1950), 3, R(100, 1865, 190, 1915), R(100, 1865, 190, 1915)},
      {"left edge", kBounds, R(100, -10, 190, 40), 3, R(100, 5, 190, 55), R(100, 5, 190, 55)},
      {"bottom edge", kBounds, R(1000, 100, 1100, 150), 3, R(975, 100, 1075, 150), R(975, 100, 1075, 150)},
      {"top edge, horizontally only", kBounds, R(0, 100, 90, 150), 1, R(0, 100, 90, 150), R(0, 100, 90, 150)},
      {"no axes", kBounds, R(1000, 1900, 1100, 1950), 0, R(1000, 1900, 1100, 1950), R(1000, 1900, 1100, 1950)},
      // Narrower bounds move nothing at all in the text pop-up's form; the
      // view pop-up's moves onto the one edge crossed.
      {"narrow bounds", R(0, 0, 500, 100), R(450, 50, 550, 250), 3, R(450, 50, 550, 250), R(400, -100, 500, 100)},
      // Across both side edges the view pop-up's form ends its fitting.
      {"across both sides", R(0, 0, 500, 100), R(450, -50, 550, 250), 3, R(450, -50, 550, 250), R(450, -50, 550, 250)},
      {"lower bounds", R(0, 0, 50, 500), R(20, 450, 120, 550), 3, R(20, 400, 120, 500), R(-50, 400, 50, 500)},
  };
  for (const Case& c : cases) {
    Rect text = c.menu, view = c.menu;
    FitRectIntoBounds(&text, c.bounds, c.axes);
    FitViewMenuIntoBounds(&view, c.bounds, c.axes);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(view, c.view) << c.what;
  }
}

TEST_F(PopupGeometry, TheVisiblePartIsWhatTheScreenShowsAtTheMenusSize) {
  struct Case {
    const char* what;
    Rect menu;
    Rect movedMenu;  // the text pop-up's menu afterwards
    Rect text;       // ClipMenuToScreen
    Rect view;       // ClipViewMenuToScreen
  } cases[] = {
      {"inside", R(100, 100, 200, 150), R(100, 100, 200, 150), R(100, 100, 200, 150), R(100, 100, 200, 150)},
      // Not meeting the bounds: the menu moved into them shows.
      {"beyond the right", R(100, 2000, 200, 2050), R(100, 2000, 200, 2050), R(100, 1865, 200, 1915),
       R(100, 1865, 200, 1915)},
      // Its top in the lowest quarter with no room below: the text pop-up's
      // menu moves up by a quarter of the bounds (1070 / 4); the view
      // pop-up's visible part takes the menu's height up from the bottom.
      {"by the bottom", R(1000, 100, 1300, 150), R(733, 100, 1033, 150), R(733, 100, 1075, 150),
       R(775, 100, 1075, 150)},
      // Crossing the top: the visible part runs down from the bounds' top.
      {"across the top", R(-50, 100, 150, 150), R(-50, 100, 150, 150), R(5, 100, 150, 150), R(5, 100, 205, 150)},
      // Crossing the right: the visible part takes the menu's width leftwards.
      {"across the right", R(100, 1890, 200, 1990), R(100, 1890, 200, 1990), R(100, 1815, 200, 1915),
       R(100, 1815, 200, 1915)},
  };
  for (const Case& c : cases) {
    Rect menu = c.menu, text, view;
    ClipMenuToScreen(&menu, kBounds, &text);
    ClipViewMenuToScreen(c.menu, kBounds, &view);
    EXPECT_EQ(menu, c.movedMenu) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(view, c.view) << c.what;
  }
}

TEST_F(PopupGeometry, EachSideWhereTheMenuHidesGetsAnArrowAndPullsTheRowsIn) {
  const Rect visible = R(100, 100, 300, 200);
  struct Case {
    Rect menu;
    int16_t flags;
    Rect rows;
  } cases[] = {
      {R(100, 100, 300, 200), 0, visible},
      {R(100, 100, 400, 200), kPopupArrowDown, R(100, 100, 288, 200)},
      {R(50, 100, 300, 200), kPopupArrowUp, R(112, 100, 300, 200)},
      {R(50, 100, 400, 200), kPopupArrowUp | kPopupArrowDown, R(112, 100, 288, 200)},
      {R(100, 50, 300, 250), kPopupArrowLeft | kPopupArrowRight, R(100, 112, 300, 188)},
      {R(150, 120, 250, 180), 0, visible},  // smaller than the visible part
  };
  for (const Case& c : cases) {
    Rect rows;
    int16_t flags = -1;
    ComputeScrollFlags(c.menu, visible, &rows, &flags);
    EXPECT_EQ(flags, c.flags) << Text(c.menu);
    EXPECT_EQ(rows, c.rows) << Text(c.menu);
  }
}

TEST_F(PopupGeometry, APointBeyondTheRowsScrollsAStepAtMostWithAPauseNearThem) {
  // 50 pixels hidden above, 150 below; the rows pulled in by 12 at both.
  PopupMenuLayout layout;
  layout.content = R(50, 100, 450, 200);
  layout.visible = R(100, 100, 300, 200);
  layout.rows = R(112, 100, 288, 200);
  layout.arrows = kPopupArrowUp | kPopupArrowDown;
  const Rect test = R(0, 0, 1000, 1000);
  struct Case {
    Point point;
    bool moves;
    int16_t dh, dv;
    bool pause;
  } cases[] = {
      {At(150, 288), true, 0, -16, true},   // the first pixel below the rows
      {At(150, 299), true, 0, -16, true},   // 12 beyond
      {At(150, 300), true, 0, -16, false},  // 13 beyond
      {At(150, 111), true, 0, 16, true},    // above
      {At(150, 50), true, 0, 16, false},    // far above
      {At(150, 200), false, 0, 0, true},    // on the rows
      {At(150, 1000), false, 0, 0, true},   // outside the test rectangle
  };
  for (const Case& c : cases) {
    int16_t dh = -1, dv = -1;
    bool pause = !c.pause;
    EXPECT_EQ(ComputeMenuScroll(layout, test, c.point, &dh, &dv, &pause), c.moves) << c.point.v;
    EXPECT_EQ(dh, c.dh) << c.point.v;
    EXPECT_EQ(dv, c.dv) << c.point.v;
    EXPECT_EQ(pause, c.pause) << c.point.v;
  }
  // No further than the content reaches past the visible menu.
  layout.content = R(95, 100, 305, 200);
  int16_t dh = 0, dv = 0;
  EXPECT_TRUE(ComputeMenuScroll(layout, test, At(150, 111), &dh, &dv, nullptr));
  EXPECT_EQ(dv, 5);
  EXPECT_TRUE(ComputeMenuScroll(layout, test, At(150, 290), &dh, &dv, nullptr));
  EXPECT_EQ(dv, -5);
  // Sideways the same.
  layout.content = R(100, 60, 300, 260);
  layout.visible = R(100, 100, 300, 200);
  layout.rows = R(100, 112, 300, 188);
  EXPECT_TRUE(ComputeMenuScroll(layout, test, At(190, 150), &dh, &dv, nullptr));
  EXPECT_EQ(dh, -16);
  EXPECT_EQ(dv, 0);
}

TEST_F(PopupGeometry, ArrowsAreDrawnWhereTheirStripsMeetTheUpdate) {
  const Rect visible = R(100, 100, 300, 200);
  const RGBColor grey = {0xF5F5, 0xF7F7, 0xFBFB};
  // Both arrows set; only the bottom strip is to be drawn.
  DrawScrollArrows(visible, R(290, 100, 300, 200), kPopupArrowUp | kPopupArrowDown, &grey);
  EXPECT_THAT(Calls("erase"), ElementsAre("erase 288,100,300,200"));
  EXPECT_THAT(Calls("fill poly"), ElementsAre("fill poly 150,297 156,291 144,291 150,297 pattern black"));
  EXPECT_THAT(Calls("back"), ElementsAre("back F5F5 F7F7 FBFB", "back FFFF FFFF FFFF"));
  EXPECT_EQ(HostTestDriver::LivePolygonCount(), 0);

  struct Case {
    int16_t flag;
    std::string polygon;
  } cases[] = {
      {kPopupArrowUp, "fill poly 150,103 156,109 144,109 150,103 pattern black"},
      {kPopupArrowLeft, "fill poly 103,200 109,206 109,194 103,200 pattern black"},
      {kPopupArrowRight, "fill poly 197,200 191,206 191,194 197,200 pattern black"},
  };
  for (const Case& c : cases) {
    HostTestDriver::ClearDrawingCalls();
    DrawScrollArrows(visible, visible, c.flag, nullptr);
    EXPECT_THAT(Calls("fill poly"), ElementsAre(c.polygon)) << c.flag;
    EXPECT_THAT(Calls("back"), IsEmpty());
  }
  HostTestDriver::ClearDrawingCalls();
  DrawScrollArrows(visible, visible, 0, &grey);
  EXPECT_THAT(HostTestDriver::DrawingCalls(), IsEmpty());
}

TEST_F(PopupGeometry, TheScreenUnderAPointIsTheFirstDeviceHoldingIt) {
  HostTestDriver::SetScreenDevices({R(0, 0, 1080, 1920), R(0, 1920, 1200, 3840)});
  Rect screen;
  ASSERT_TRUE(GetScreenRectAt(At(2000, 1100), &screen));
  EXPECT_EQ(screen, R(0, 1920, 1200, 3840));
  ASSERT_TRUE(GetScreenRectAt(At(1919, 0), &screen));
  EXPECT_EQ(screen, R(0, 0, 1080, 1920));
  EXPECT_FALSE(GetScreenRectAt(At(100, 1100), &screen));  // below the first, left of the second
  EXPECT_FALSE(GetScreenRectAt(At(-1, 0), nullptr));
}
