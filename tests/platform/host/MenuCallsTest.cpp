// The extension's operations for the pop-up editors: custom menus driven by
// their definition routine, polygons, the pause, counted strings, the screen
// and the host's system font.
#include "DigiExtDrawing.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Extension.h"
#include "testdriver/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

bool Same(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A routine for the tests: it places the menu at (v, h) of the point, 100 by
// 50; item n lies at v + 10 (n - 1) within it. What it was handed is kept.
struct Routine {
  // The message numbers in the order received, kept as text. They are static because the menu
  // calls the routine through a plain function pointer, with no object to reach.
  static std::vector<std::string> seen;
  static GrafPtr port;  // current while it ran

  // Plays the menu's definition routine. The size message answers through the menu's width and
  // height, the pop-up message through rect, and the choose and find messages through items. Other
  // messages, such as drawing (0), are just noted.
  static void Define(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items) {
    DigiExt::GetPort()(&port);
    seen.push_back(std::to_string(message));
    switch (message) {
      case kMenuSizeMessage:
        DigiExt::SetMenuWidth()(menu, 50);
        DigiExt::SetMenuHeight()(menu, 100);
        break;
      case kMenuPopUpMessage:
        *rect = {point.v, point.h, static_cast<int16_t>(point.v + 100), static_cast<int16_t>(point.h + 50)};
        // Remembered for the choose and find messages, which test their point against it.
        placed = *rect;
        break;
      case kMenuChooseMessage:
      case kMenuFindItemMessage: {
        // Top and left belong to the menu, bottom and right do not: placed at 150, it covers v 150
        // to 249.
        const bool inside =
            point.v >= placed.top && point.v < placed.bottom && point.h >= placed.left && point.h < placed.right;
        // With the top at 150, v 185 gives 35 / 10 + 1 = item 4; a point outside gives 0, no item.
        items->first = inside ? static_cast<int16_t>((point.v - placed.top) / 10 + 1) : int16_t{0};
        // A find fills both fields, while a choose leaves the second as it was handed in.
        if (message == kMenuFindItemMessage) items->second = items->first;
        break;
      }
      default:
        break;
    }
  }
  // SetUp does not reset this, so a choose or find message makes sense only after a pop-up
  // message.
  static Rect placed;
};
std::vector<std::string> Routine::seen;
GrafPtr Routine::port = nullptr;
Rect Routine::placed = {0, 0, 0, 0};

// Takes h first, as the tests write points, while Point stores v first.
Point At(int h, int v) { return {static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

class HostMenuCalls : public ::testing::Test {
 protected:
  // The call log is cleared last, so that making and selecting the port leave no lines in what a
  // test compares.
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    port_ = HostTestDriver::NewPort({0, 0}, {100, 200});
    DigiExt::SetPort()(port_);
    Routine::seen.clear();
    HostTestDriver::ClearDrawingCalls();
  }
  void TearDown() override {
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetExtension();
  }
  // Picks the recorded calls that begin with the prefix, in their order. The match is on text, so
  // "message 1" also finds "message 10" and "message 11".
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : HostTestDriver::DrawingCalls())
      if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
  }

  GrafPtr port_ = nullptr;
};

}  // namespace

TEST_F(HostMenuCalls, AMenuKeepsItsRoutineReferencesAndSizeUntilDisposed) {
  MenuRef menu = DigiExt::NewCustomMenu()(&Routine::Define, 1000);
  ASSERT_NE(menu, nullptr);
  DigiExt::SetMenuItemReference()(menu, 0, 1234);
  // other starts at 7, so the 0 expected below shows that reading a reference never set does write
  // to the variable.
  intptr_t reference = 0, other = 7;
  DigiExt::GetMenuItemReference()(menu, 0, &reference);
  DigiExt::GetMenuItemReference()(menu, 3, &other);
  EXPECT_EQ(reference, 1234);
  EXPECT_EQ(other, 0);  // never set

  DigiExt::InsertMenu()(menu, -1);
  DigiExt::CalcMenuSize()(menu);  // asks the routine (2)
  auto menus = HostTestDriver::LiveMenus();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE(menus[0].inserted);
  EXPECT_EQ(menus[0].width, 50);
  EXPECT_EQ(menus[0].height, 100);
  EXPECT_EQ(menus[0].reference, 1234);
  // Takes the menu's identifier, not its handle, and only takes the menu out of the inserted ones;
  // it lives on until DisposeMenu.
  DigiExt::DeleteMenu()(1000);
  EXPECT_FALSE(HostTestDriver::LiveMenus()[0].inserted);
  EXPECT_THAT(Routine::seen, ElementsAre("2"));

  DigiExt::DisposeMenu()(menu);
  EXPECT_THAT(HostTestDriver::LiveMenus(), IsEmpty());
  DigiExt::GetMenuItemReference()(menu, 0, &reference);  // a disposed menu has none
  EXPECT_EQ(reference, 0);
  EXPECT_THAT(
      HostTestDriver::DrawingCalls(),
      ElementsAre("menu 1 new id 1000", "menu 1 insert before -1", "menu 1 message 2 rect 0,0,0,0 point 0,0 items 0,0",
                  "menu 1 width 50", "menu 1 height 100", "menu delete 1000", "menu 1 dispose"));
}

TEST_F(HostMenuCalls, APopUpPlacesDrawsAndChoosesAlongTheMousePathInTheScreenPort) {
  MenuRef menu = DigiExt::NewCustomMenu()(&Routine::Define, 1000);
  struct Case {
    std::vector<Point> path;
    int32_t answer;
  } cases[] = {
      {{At(310, 130), At(310, 185)}, (1000 << 16) | 4},  // item 4 (v 150 + 10 * 3 onwards)
      {{At(310, 165), At(400, 165)}, 0},                 // released outside
      {{}, 0},                                           // the button up already
  };
  for (const Case& c : cases) {
    HostTestDriver::ClearDrawingCalls();
    Routine::seen.clear();
    HostTestDriver::SetMousePath(c.path);
    EXPECT_EQ(DigiExt::PopUpMenuSelect()(menu, 150, 300, 2), c.answer);
    // The routine ran in the screen port; the port before is current again.
    EXPECT_NE(Routine::port, port_);
    GrafPtr current = nullptr;
    DigiExt::GetPort()(&current);
    EXPECT_EQ(current, port_);
    // Placing (3) and drawing (0) happen even with an empty path; then one choose message (1)
    // follows for each point.
    std::vector<std::string> messages = {"3", "0"};
    messages.insert(messages.end(), c.path.size(), "1");
    EXPECT_EQ(Routine::seen, messages);
  }
  // Every message is recorded with what the routine was handed.
  HostTestDriver::ClearDrawingCalls();
  HostTestDriver::SetMousePath({At(310, 130), At(310, 185)});
  DigiExt::PopUpMenuSelect()(menu, 150, 300, 2);
  // Message 3 gets an empty rect and the wanted item 2. The rect the routine fills in there,
  // 150,300,250,350, is what the later messages are handed.
  EXPECT_THAT(Calls("menu"),
              ElementsAre("menu 1 pop up at 300,150 item 2", "menu 1 message 3 rect 0,0,0,0 point 300,150 items 2,0",
                          "menu 1 message 0 rect 150,300,250,350 point 300,150 items 0,0",
                          "menu 1 message 1 rect 150,300,250,350 point 310,130 items 0,0",
                          "menu 1 message 1 rect 150,300,250,350 point 310,185 items 0,0", "menu 1 answer 1000,4"));
  DigiExt::DisposeMenu()(menu);
}

TEST_F(HostMenuCalls, WithFindMessagesEachPointIsFoundThenHilitedFromTheItemBefore) {
  MenuRef menu = DigiExt::NewCustomMenu()(&Routine::Define, 1000);
  // Replaces the single message 1 for each point by a pair: 10 finds the item, and 11 gets the
  // item before and the new one.
  HostTestDriver::UseMenuFindMessages(true);
  HostTestDriver::SetMousePath({At(310, 155), At(310, 175)});
  EXPECT_EQ(DigiExt::PopUpMenuSelect()(menu, 150, 300, 1), (1000 << 16) | 3);
  // v 155 finds item 1, so the first 11 carries 0,1. v 175 finds 25 / 10 + 1 = 3, so the second
  // carries 1,3.
  EXPECT_THAT(Calls("menu 1 message 1"), ElementsAre("menu 1 message 10 rect 150,300,250,350 point 310,155 items 0,0",
                                                     "menu 1 message 11 rect 150,300,250,350 point 310,155 items 0,1",
                                                     "menu 1 message 10 rect 150,300,250,350 point 310,175 items 0,0",
                                                     "menu 1 message 11 rect 150,300,250,350 point 310,175 items 1,3"));
  DigiExt::DisposeMenu()(menu);
}

TEST_F(HostMenuCalls, APolygonCollectsThePensLinesAndIsFilledWithAPattern) {
  // While the polygon is open, Line adds corners and is not recorded as drawing. From 106,100 the
  // steps lead to 112,106, then 100,106 and back to 106,100.
  PolyHandle polygon = DigiExt::OpenPoly()();
  ASSERT_NE(polygon, nullptr);
  DigiExt::MoveTo()(106, 100);
  DigiExt::Line()(6, 6);
  DigiExt::Line()(-12, 0);
  DigiExt::Line()(6, -6);
  DigiExt::ClosePoly()();
  Pattern black{};
  // Fills the caller's pattern and returns its address, so the result can be used directly in a
  // call.
  EXPECT_EQ(DigiExt::GetBlackPattern()(&black), &black);
  DigiExt::FillPoly()(polygon, &black);
  const Pattern grey = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
  DigiExt::FillPoly()(polygon, &grey);
  // The pen is back at 106,100, where the last side ended, so this line runs to 111,100.
  DigiExt::Line()(5, 0);  // closed: an ordinary line again
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("move 106,100", "fill poly 106,100 112,106 100,106 106,100 pattern black",
                          "fill poly 106,100 112,106 100,106 106,100 pattern other", "line 106,100 111,100"));
  EXPECT_EQ(HostTestDriver::LivePolygonCount(), 1);
  // Filling did not use the polygon up; it counts as live until killed here.
  DigiExt::KillPoly()(polygon);
  EXPECT_EQ(HostTestDriver::LivePolygonCount(), 0);

  DigiExt::SetPort()(nullptr);
  EXPECT_EQ(DigiExt::OpenPoly()(), nullptr);  // no port to draw in
}

TEST_F(HostMenuCalls, APauseMovesTheVirtualClockByItsTicks) {
  // With the virtual clock the differences are exact. The fixture does not switch it back, so the
  // test does so itself before it ends.
  Win32TestDriver::UseVirtualClock(true);
  const uint32_t before = DigiExt::TickCount()();
  uint32_t after = 0;
  DigiExt::Delay()(10, &after);
  // The place for the new tick count may be null; the clock still moves, which makes 10 + 4 = 14
  // in total.
  DigiExt::Delay()(4, nullptr);
  EXPECT_EQ(after - before, 10u);
  EXPECT_EQ(DigiExt::TickCount()() - before, 14u);
  Win32TestDriver::UseVirtualClock(false);
  EXPECT_THAT(HostTestDriver::DrawingCalls(), ElementsAre("pause 10", "pause 4"));
}

TEST_F(HostMenuCalls, CountedStringsAreMeasuredDrawnAndComparedExactly) {
  const unsigned char abc[] = {3, 'a', 'b', 'c'}, abd[] = {3, 'a', 'b', 'd'}, upper[] = {3, 'A', 'b', 'c'},
                      ab[] = {2, 'a', 'b'};
  // A second array with the same bytes, so equality cannot come from comparing addresses.
  const unsigned char abcAgain[] = {3, 'a', 'b', 'c'};
  EXPECT_TRUE(DigiExt::EqualString()(abc, abcAgain));
  EXPECT_FALSE(DigiExt::EqualString()(abc, abd));
  EXPECT_FALSE(DigiExt::EqualString()(abc, upper));
  EXPECT_FALSE(DigiExt::EqualString()(abc, ab));

  EXPECT_EQ(DigiExt::StringWidth()(abc), 18);
  // Face 1 makes the characters wider: 18 for three is 6 each, 21 is 7 each.
  DigiExt::TextFace()(1);
  EXPECT_EQ(DigiExt::StringWidth()(abc), 21);
  DigiExt::MoveTo()(4, 13);
  DigiExt::DrawString()(ab);
  // Drawing moves the pen on by the text's width: "ab" takes 2 * 7 = 14, so "abc" starts at h 4 +
  // 14 = 18.
  DigiExt::DrawString()(abc);
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'ab' at 4,13", "text 'abc' at 18,13"));

  Rect rect = {10, 20, 30, 40};
  // The horizontal shift comes first: left and right gain 5, top and bottom lose 3.
  DigiExt::OffsetRect()(&rect, 5, -3);
  EXPECT_TRUE(Same(rect, Rect{7, 25, 27, 45}));
}

TEST_F(HostMenuCalls, TheScreenIsOneDeviceUnlessTheTestSetsOthers) {
  Rect bounds{0, 0, 0, 0};
  RgnHandle desktop = DigiExt::GetGrayRgn()();
  DigiExt::GetRegionBounds()(desktop, &bounds);
  EXPECT_TRUE(Same(bounds, Rect{0, 0, 1080, 1920}));
  GDHandle device = DigiExt::GetDeviceList()();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(Same(device->gdRect, Rect{0, 0, 1080, 1920}));
  // A null next device ends the list, which the loop below relies on.
  EXPECT_EQ(DigiExt::GetNextDevice()(device), nullptr);

  // The second screen lies to the right and 200 higher. The desktop's bounds take the outermost
  // edges: top -200 and right 3840 from the second, left 0 and bottom 1080 from the first.
  HostTestDriver::SetScreenDevices({{0, 0, 1080, 1920}, {-200, 1920, 1000, 3840}});
  std::vector<Rect> walked;
  for (GDHandle at = DigiExt::GetDeviceList()(); at != nullptr; at = DigiExt::GetNextDevice()(at))
    walked.push_back(at->gdRect);
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_TRUE(Same(walked[1], Rect{-200, 1920, 1000, 3840}));
  DigiExt::GetRegionBounds()(DigiExt::GetGrayRgn()(), &bounds);
  EXPECT_TRUE(Same(bounds, Rect{-200, 0, 1080, 3840}));  // the desktop holds them all
  DigiExt::DisposeRgn()(DigiExt::GetGrayRgn()());        // the host's own: kept
  DigiExt::GetRegionBounds()(DigiExt::GetGrayRgn()(), &bounds);
  EXPECT_TRUE(Same(bounds, Rect{-200, 0, 1080, 3840}));
}

TEST_F(HostMenuCalls, TheSystemFontIsReadAndSetAndAChangeIsFlushed) {
  EXPECT_EQ(DigiExt::GetSystemFontFamily()(), 0);
  EXPECT_EQ(DigiExt::GetSystemFontSize()(), 12);
  DigiExt::SetSystemFontFamily()(3);
  DigiExt::SetSystemFontSize()(9);
  DigiExt::SetLastSpaceExtra()(-1);
  EXPECT_EQ(DigiExt::GetSystemFontFamily()(), 3);
  EXPECT_EQ(HostTestDriver::SystemFontSize(), 9);
  // The setters leave one line each in the log, in call order, and the getters leave none.
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("system font 3", "system font size 9", "last space extra -1"));
}
