// The stand-in's "Button": the three ways of clicking (BM_CLICK, a press and
// release inside, Space) and what a click does to an automatic check box, a
// disabled button, the dialog codes of each kind, checking, and the colours
// asked from the parent.
#include "ControlTestSupport.h"

#include "testdriver/Controls.h"
#include "testdriver/Gdi.h"

#include <functional>

namespace {

using namespace ControlTests;
using Win32TestDriver::MouseButton;

class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Adds the check state to each notice at the moment it arrives. This is how the tests see
    // whether a box was toggled before or after the parent was told.
    Describe() = [](HWND control, WORD) {
      return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
    };
  }
};

// The ways a user or the program clicks a button, each from a state in which
// the button has the focus.
struct ClickWay {
  const char* name;
  std::function<void(HWND)> click;
};

// BM_CLICK is sent and has done its work on return. Pointer and key input is pumped before the
// notices are read. Space ignores the button it is handed, because keys go to the window with the
// focus.
const ClickWay kClickWays[] = {
    {"BM_CLICK", [](HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }},
    {"press and release inside",
     [](HWND button) {
       Win32TestDriver::ClickButton(MouseButton::Left, ControlTest::OnScreen(button, 5, 5));
       ControlTest::Pump();
     }},
    {"Space",
     [](HWND) {
       Win32TestDriver::TapKey(VK_SPACE);
       ControlTest::Pump();
     }},
};

TEST_F(ButtonTest, EachWayOfClickingTogglesAnAutoCheckBoxBeforeBnClicked) {
  for (const ClickWay& way : kClickWays) {
    SCOPED_TRACE(way.name);
    HWND box = Create("Button", BS_AUTOCHECKBOX, 100, 20, "box");
    SetFocus(box);
    Pump();
    // Drops what creation and focus may have reported, so that only the click is compared.
    TakeNotices();
    way.click(box);
    EXPECT_EQ(TakeNotices(), (Lines{"command 7 0 checked"}));
    way.click(box);
    EXPECT_EQ(TakeNotices(), (Lines{"command 7 0 unchecked"}));
    DestroyWindow(box);
  }
}

TEST_F(ButtonTest, EachWayOfClickingNotifiesAPushButtonOnceAndADisabledOneNever) {
  for (const ClickWay& way : kClickWays) {
    SCOPED_TRACE(way.name);
    HWND button = Create("Button", BS_PUSHBUTTON, 80, 24, "OK");
    SetFocus(button);
    Pump();
    TakeNotices();
    way.click(button);
    EXPECT_EQ(TakeNotices(), (Lines{"command 7 0 unchecked"}));
    EnableWindow(button, FALSE);
    // Disabling has to stop all three ways, including BM_CLICK, which reaches the button without
    // any user input.
    way.click(button);
    EXPECT_EQ(TakeNotices(), Lines{});
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, APressHoldsTheCaptureAndAReleaseOutsideDoesNotClick) {
  HWND button = Create("Button", BS_PUSHBUTTON, 80, 24, "OK");
  Pump();
  Win32TestDriver::PressButton(MouseButton::Left, OnScreen(button, 5, 5));
  Pump();
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(GetFocus(), button);
  Win32TestDriver::ButtonFacts facts;
  ASSERT_TRUE(Win32TestDriver::ReadButton(button, facts));
  EXPECT_TRUE(facts.pressed);
  // The button is 80 wide, so x = 150 lies outside. It no longer looks pressed, but it still holds
  // the capture and therefore sees the release there.
  Win32TestDriver::MovePointer(OnScreen(button, 150, 5));
  Pump();
  ASSERT_TRUE(Win32TestDriver::ReadButton(button, facts));
  EXPECT_FALSE(facts.pressed);
  TakeNotices();
  Win32TestDriver::ReleaseButton(MouseButton::Left, OnScreen(button, 150, 5));
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(TakeNotices(), Lines{});
}

// One window is restyled for each case, so a code worked out once at creation would fail.
TEST_F(ButtonTest, DialogCodesFollowTheLiveStyle) {
  HWND button = Create("Button", BS_PUSHBUTTON);
  const struct {
    LONG_PTR type;
    // 0x2000 marks a button; 0x0020 is added for an ordinary push button and 0x0010 for the
    // default one.
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, 0x2020},
      {BS_DEFPUSHBUTTON, 0x2010},
      {BS_AUTOCHECKBOX, 0x2000},
      {BS_AUTOCHECKBOX | BS_PUSHLIKE, 0x2000},
  };
  // The type bits are cleared once and each case adds its own to this base, so no style carries
  // over to the next case.
  const LONG_PTR base = GetWindowLongPtrA(button, GWL_STYLE) & ~BS_TYPEMASK;
  for (const auto& one : cases) {
    SetWindowLongPtrA(button, GWL_STYLE, base | one.type);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), one.code) << "style " << one.type;
  }
}

TEST_F(ButtonTest, OnlyCheckBoxesKeepACheck) {
  HWND box = Create("Button", BS_AUTOCHECKBOX);
  HWND push = Create("Button", BS_PUSHBUTTON);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  // The push button accepts the message but keeps no check, so it reads as unchecked afterwards.
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(TakeNotices(), Lines{});  // setting the check notifies nobody
}

TEST_F(ButtonTest, PaintingAsksTheParentForTheColoursOfItsKind) {
  ParentBrush() = CreateSolidBrush(RGB(200, 10, 20));
  const struct {
    DWORD style;
    // A check box asks for its colours as static text does, not as a push button.
    const char* message;
  } cases[] = {{BS_PUSHBUTTON, "button"}, {BS_AUTOCHECKBOX, "static"}};
  for (const auto& one : cases) {
    HWND button = Create("Button", one.style, 80, 24);
    Pump();
    // Requests from the first painting are dropped, so that the list holds just those of the
    // repaint below.
    ColourRequests().clear();
    InvalidateRect(button, nullptr, TRUE);
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(button, pixels));
    EXPECT_EQ(ColourRequests(), Lines{one.message});
    // Pixels are read with red in the high byte, so 200, 10, 20 gives C8 0A 14, the reverse of the
    // order in RGB(). The mask leaves out the top byte.
    EXPECT_EQ(pixels.At(60, 12) & 0xFFFFFF, 0xC80A14u) << one.message;  // the parent's brush
    DestroyWindow(button);
  }
}

}  // namespace
