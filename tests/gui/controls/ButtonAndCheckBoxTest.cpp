// The push button (default on focus, Return clicks it once, the label kept
// without window) and the check box (Return toggles it, then its handler
// runs and its click event fires; push-like look stored and applied).
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"

#include "ControlTestSupport.h"

namespace {

using ControlTest::CLogCommand;
using ControlTest::Lines;
using Pollux::GUI::Widgets::CButton;
using Pollux::GUI::Widgets::CCheckBoxBase;

// The check box is its own events handler: GetEventsHandler returns *this, so the handler's lines
// and those of a CLogCommand on the click event land in one log, where their order can be
// compared.
class CTestCheckBox : public CCheckBoxBase, public Pollux::GUI::IButtonEventsHandler {
 public:
  explicit CTestCheckBox(Lines& log) : log_(&log) {}
  // Reads the state at the moment of the call, so "handler checked" shows that the toggle came
  // before the handler.
  void OnClick() override { log_->push_back(IsChecked() ? "handler checked" : "handler unchecked"); }

 protected:
  Pollux::GUI::IButtonEventsHandler& GetEventsHandler() override { return *this; }

 private:
  // Not owned; the log has to outlive the box, so the tests declare it first.
  Lines* log_;
};

class ButtonAndCheckBoxTest : public ControlTest::ControlFixture {};

TEST_F(ButtonAndCheckBoxTest, AFocusedButtonIsTheDefaultAndReturnClicksItOnce) {
  CButton button;
  button.SetText("OK");  // kept until the window exists
  button.SetPosition(WidgetTest::C2DPoint(10, 10));
  ASSERT_TRUE(button.Create(&panel_));
  EXPECT_EQ(std::string(button.GetText().GetCString()), "OK");
  // The button type is a number in the low style bits, not a set of flags. BS_PUSHBUTTON is 0, so
  // only masking and comparing can detect it.
  EXPECT_EQ(GetWindowLongPtrA(button.GetHandle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  Lines clicks;
  CLogCommand click(clicks, "click");
  button.GetClickEvent().AddListener(click);

  button.SetFocus(true);
  EXPECT_EQ(GetWindowLongPtrA(button.GetHandle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // One tap queues a press and a release, and the pump adds a character; a single "click" shows
  // that just one of these acts.
  Tap(VK_RETURN);
  EXPECT_EQ(clicks, Lines{"click"});
  button.Click();
  EXPECT_EQ(clicks, (Lines{"click", "click"}));
  button.SetDefault(false);
  EXPECT_EQ(GetWindowLongPtrA(button.GetHandle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  SetWindowTextA(button.GetHandle(), "Changed");
  EXPECT_EQ(std::string(button.GetText().GetCString()), "Changed");  // read back from the window
  // The command is declared after the button and so destroyed before it; it has to leave the event
  // while both exist.
  button.GetClickEvent().RemoveListener(click);
}

TEST_F(ButtonAndCheckBoxTest, ReturnOnAFocusedCheckBoxTogglesItThenRunsTheHandlerThenTheClickEvent) {
  Lines log;
  CTestCheckBox box(log);
  EXPECT_EQ(box.GetSize(), WidgetTest::C2DSize(13, 13));
  box.SetSize(WidgetTest::C2DSize(80, 20));
  ASSERT_TRUE(box.Create(&panel_));
  CLogCommand click(log, "click event");
  box.GetClickEvent().AddListener(click);
  box.SetFocus(true);

  Tap(VK_RETURN);
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(log, (Lines{"handler checked", "click event"}));
  log.clear();
  box.Click();
  EXPECT_FALSE(box.IsChecked());
  EXPECT_EQ(log, (Lines{"handler unchecked", "click event"}));
  log.clear();
  box.SetChecked(true);  // the program's own change is no click
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(log, Lines{});
  box.GetClickEvent().RemoveListener(click);
}

TEST_F(ButtonAndCheckBoxTest, TheCheckBoxKeepsItsLookAndLabelUntilItsWindowExists) {
  Lines log;
  CTestCheckBox box(log);
  box.SetPushLike(true);
  box.SetText("Learn");
  EXPECT_EQ(std::string(box.GetText().GetCString()), "Learn");
  EXPECT_FALSE(box.IsChecked());
  ASSERT_TRUE(box.Create(&panel_));
  const LONG_PTR style = GetWindowLongPtrA(box.GetHandle(), GWL_STYLE);
  // BS_AUTOCHECKBOX is 3 and shares bits with BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), so the
  // whole type field is compared. The two styles below are single bits.
  EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_TRUE(style & BS_PUSHLIKE);
  EXPECT_TRUE(style & WS_TABSTOP);
  char text[16] = {};
  // Asks the window itself, since GetText alone would not show that the stored label reached it.
  GetWindowTextA(box.GetHandle(), text, sizeof text);
  EXPECT_STREQ(text, "Learn");
  box.SetPushLike(false);
  EXPECT_FALSE(GetWindowLongPtrA(box.GetHandle(), GWL_STYLE) & BS_PUSHLIKE);
}

}  // namespace
