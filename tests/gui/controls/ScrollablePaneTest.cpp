// The scrollable pane: ranges that follow the content and the pane, and the
// bars, keys and wheel scrolling the content, through injected input.
#include "gui/controls/ScrollablePane.h"
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/ScrollBars.h"

#include <climits>
#include <memory>

namespace {

using namespace Pollux::GUI;
using Pollux::GUI::Widgets::CScrollablePane;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;
using WidgetTest::CTestWidget;
using WidgetTest::Pump;
using Log = std::vector<std::string>;

// A plain content widget; it writes its deletion into a log when given one.
class CContent : public CTestWidget {
 public:
  explicit CContent(Log* log = nullptr) : log_(log) { ownMouse = ownKeyboard = ownEvents = false; }
  ~CContent() override {
    if (log_) log_->push_back("delete content");
  }

 private:
  Log* log_;
};

// A 100 x 100 pane in a framework parent (whose own targets record what
// reaches it) that fills the top-level window; the pane has the focus.
class ScrollablePaneTest : public WidgetTest::NativeWidgetFixture {
 protected:
  void SetUp() override {
    NativeWidgetFixture::SetUp();
    Make(parent_, top_, C2DRectangle(0, 0, 300, 200));
    pane_.SetSize(C2DSize(100, 100));
    ASSERT_TRUE(pane_.Create(&parent_));
  }
  void TearDown() override {
    pane_.SetContentWidget(nullptr, false);
    pane_.Destroy();
    parent_.Destroy();
    Pump();
    NativeWidgetFixture::TearDown();
  }
  // Content of the size, made under the pane and set as its content.
  void SetContent(CTestWidget& content, C2DSize size) {
    content.SetSize(size);
    ASSERT_TRUE(content.Create(pane_.GetHandle(), true, false, 0));
    pane_.SetContentWidget(&content, false);
  }
  SCROLLINFO Bar(int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(pane_.GetHandle(), bar, &info));
    return info;
  }
  int VerticalPosition() { return Bar(SB_VERT).nPos; }
  void Focus() {
    pane_.SetFocus(true);
    Pump();
    parent_.log.clear();
  }

  CTestWidget parent_;
  CScrollablePane pane_;
  CContent content_;
};

TEST_F(ScrollablePaneTest, TheRangesAreTheContentsSizeAndThePagesThePanesClientSize) {
  pane_.SetVScrollBar(true);  // the client area is 83 x 100 now
  SetContent(content_, C2DSize(80, 300));
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, 0));
  SCROLLINFO vertical = Bar(SB_VERT);
  EXPECT_EQ(vertical.nMin, 0);
  EXPECT_EQ(vertical.nMax, 300);
  EXPECT_EQ(vertical.nPage, 100u);
  const SCROLLINFO horizontal = Bar(SB_HORZ);
  EXPECT_EQ(horizontal.nMax, 80);
  EXPECT_EQ(horizontal.nPage, 81u);  // the 83 px of client area, cut to the range

  // The bar's requests move the content with the position.
  ASSERT_TRUE(Win32TestDriver::SendScrollRequest(pane_.GetHandle(), SB_VERT, SB_BOTTOM));
  EXPECT_EQ(VerticalPosition(), 201);  // the last page
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, -201));
  ASSERT_TRUE(Win32TestDriver::SendScrollRequest(pane_.GetHandle(), SB_VERT, SB_PAGEUP));
  EXPECT_EQ(VerticalPosition(), 101);
  ASSERT_TRUE(Win32TestDriver::SendScrollRequest(pane_.GetHandle(), SB_VERT, SB_LINEUP));
  EXPECT_EQ(VerticalPosition(), 100);
  ASSERT_TRUE(Win32TestDriver::DragScrollThumb(pane_.GetHandle(), SB_VERT, 40));
  EXPECT_EQ(VerticalPosition(), 40);
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, -40));
  ASSERT_TRUE(Win32TestDriver::SendScrollRequest(pane_.GetHandle(), SB_VERT, SB_TOP));
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, 0));

  // The pages follow the pane's size.
  pane_.SetSize(C2DSize(100, 60));
  EXPECT_EQ(Bar(SB_VERT).nPage, 60u);
}

TEST_F(ScrollablePaneTest, TheRangesFollowTheContentAndANewContentTakesTheListener) {
  Log log;
  auto* first = new CContent(&log);
  first->SetSize(C2DSize(80, 300));
  ASSERT_TRUE(first->Create(pane_.GetHandle(), true, false, 0));
  pane_.SetContentWidget(first, true);
  first->SetSize(C2DSize(80, 500));
  EXPECT_EQ(Bar(SB_VERT).nMax, 500);
  EXPECT_EQ(pane_.GetContentSize(), C2DSize(80, 500));

  // The owned first content goes; only the new one is followed.
  SetContent(content_, C2DSize(50, 200));
  EXPECT_EQ(log, (Log{"delete content"}));
  EXPECT_EQ(Bar(SB_VERT).nMax, 200);
  content_.SetSize(C2DSize(150, 250));
  EXPECT_EQ(Bar(SB_VERT).nMax, 250);
  EXPECT_EQ(Bar(SB_HORZ).nMax, 150);

  CContent other;
  SetContent(other, C2DSize(10, 10));
  content_.SetSize(C2DSize(150, 900));
  EXPECT_EQ(Bar(SB_VERT).nMax, 10);
  pane_.SetContentWidget(nullptr, false);
  EXPECT_EQ(Bar(SB_VERT).nMax, 0);
}

TEST_F(ScrollablePaneTest, ArrowsScrollByLinesTimesTheRepeatCountAndPagesByTheClientHeight) {
  pane_.SetVScrollBar(true);
  pane_.SetVLineStep(20);
  SetContent(content_, C2DSize(80, 300));
  Focus();

  Win32TestDriver::TapKey(VK_DOWN);
  Pump();
  EXPECT_EQ(VerticalPosition(), 20);
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, -20));
  Win32TestDriver::PressKey(VK_DOWN, 3);
  Win32TestDriver::ReleaseKey(VK_DOWN);
  Pump();
  EXPECT_EQ(VerticalPosition(), 80);
  Win32TestDriver::TapKey(VK_NEXT);
  Pump();
  EXPECT_EQ(VerticalPosition(), 180);
  EXPECT_EQ(content_.GetPosition(), C2DPoint(0, -180));
  Win32TestDriver::TapKey(VK_PRIOR);
  Win32TestDriver::TapKey(VK_UP);
  Pump();
  EXPECT_EQ(VerticalPosition(), 60);

  // Without a horizontal bar the pane refuses Left, which reaches the parent.
  Win32TestDriver::TapKey(VK_LEFT);
  Pump();
  EXPECT_EQ(parent_.log, (Log{"KeyDown 37", "KeyUp 37"}));
  EXPECT_EQ(VerticalPosition(), 60);
}

TEST_F(ScrollablePaneTest, HugeStepsAndRepeatCountsStopAtTheEnds) {
  pane_.SetVScrollBar(true);
  pane_.SetVLineStep(INT_MAX);
  SetContent(content_, C2DSize(80, 300));
  Focus();
  // Each key: (virtual key, repeat count) and the position after it.
  const struct {
    int key, repeat, position;
  } steps[] = {{VK_DOWN, 2, 201}, {VK_DOWN, 1, 201}, {VK_DOWN, 0xFFFF, 201}, {VK_UP, 2, 0}, {VK_UP, 0xFFFF, 0}};
  for (const auto& step : steps) {
    Win32TestDriver::PressKey(step.key, step.repeat);
    Win32TestDriver::ReleaseKey(step.key);
    Pump();
    EXPECT_EQ(VerticalPosition(), step.position) << step.key << " x" << step.repeat;
    EXPECT_EQ(content_.GetPosition(), C2DPoint(0, -step.position));
  }
}

TEST_F(ScrollablePaneTest, TheWheelScrollsByLinesWithAVerticalBarAndGoesOnWithoutOne) {
  pane_.SetVLineStep(20);
  SetContent(content_, C2DSize(80, 300));
  Focus();
  const POINT inside{110, 110};
  Win32TestDriver::TurnWheel(WHEEL_DELTA, inside);
  Pump();
  EXPECT_EQ(parent_.log, (Log{"Wheel 1"}));

  parent_.log.clear();
  pane_.SetVScrollBar(true);
  ASSERT_TRUE(Win32TestDriver::SendScrollRequest(pane_.GetHandle(), SB_VERT, SB_PAGEDOWN));
  EXPECT_EQ(VerticalPosition(), 100);
  Win32TestDriver::TurnWheel(WHEEL_DELTA, inside);  // away from the user: up
  Pump();
  EXPECT_EQ(VerticalPosition(), 80);
  Win32TestDriver::TurnWheel(-2 * WHEEL_DELTA, inside);
  Pump();
  EXPECT_EQ(VerticalPosition(), 120);
  EXPECT_TRUE(parent_.log.empty());
}

TEST_F(ScrollablePaneTest, ArrowsAndPageKeysAreWantedOnlyWithTheirBar) {
  struct Case {
    bool horizontal, vertical;
    int key;
    bool wanted;
  };
  const Case cases[] = {
      {false, false, VK_LEFT, false}, {true, false, VK_LEFT, true},    {true, false, VK_RIGHT, true},
      {false, true, VK_RIGHT, false}, {true, false, VK_UP, false},     {false, true, VK_UP, true},
      {false, true, VK_DOWN, true},   {false, true, VK_PRIOR, true},   {true, false, VK_NEXT, false},
      {true, true, VK_NEXT, true},    {true, true, VK_RETURN, false},  {true, true, 'A', false},
  };
  for (const Case& c : cases) {
    pane_.SetHScrollBar(c.horizontal);
    pane_.SetVScrollBar(c.vertical);
    CWin32NativeEvent native(pane_.GetHandle(), WM_KEYDOWN, static_cast<WPARAM>(c.key), 1);
    CWin32KeyEvent key(native);
    EXPECT_EQ(pane_.GetKeyboardTarget()->WantsKey(key), c.wanted)
        << "key " << c.key << " bars " << c.horizontal << c.vertical;
  }
}

TEST_F(ScrollablePaneTest, BarsAndContentChosenBeforeCreateComeWithTheWindow) {
  CScrollablePane pane;
  CContent content;
  content.SetSize(C2DSize(40, 400));
  pane.SetVScrollBar(true);
  pane.SetContentWidget(&content, false);
  EXPECT_TRUE(pane.HasVScrollBar());
  EXPECT_FALSE(pane.HasHScrollBar());
  pane.ScrollVertically(3);  // nothing to scroll yet

  pane.SetSize(C2DSize(100, 100));
  ASSERT_TRUE(pane.Create(&parent_));
  EXPECT_NE(GetWindowLongA(pane.GetHandle(), GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(pane.GetHandle(), SB_VERT, &info));
  EXPECT_EQ(info.nMax, 400);
  EXPECT_EQ(info.nPage, 100u);
  ASSERT_TRUE(GetScrollInfo(pane.GetHandle(), SB_HORZ, &info));
  EXPECT_EQ(info.nMax, 40);
  EXPECT_EQ(info.nPage, 41u);  // the 83 px of client area, cut to the range
  pane.SetContentWidget(nullptr, false);
}

}  // namespace
