// The parameter buttons and toggle switches under injected input: steps
// with and without loop, continuous parameters, presses that leave and come
// back, the resets, fine mode, the keys, disabling mid-press, the toggle's
// hold, and the image button's frames.
#include "gui/skinwidgets/buttons/ParamButtons.h"

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <memory>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CGUIImageParamButton;
using Pollux::DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
using Pollux::DataModel::GUIWidgets::CGUIInvisibleParamButton;
using Pollux::DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using Pollux::DataModel::GUIWidgets::CParamButtonWidgetBase;
using Pollux::Graphics::CSharedImage;
using Pollux::Testing::CCountingParam;
namespace Looks = Pollux::DataModel::GUIWidgets::PushableWidget;
using Win32TestDriver::MouseButton;

constexpr int kBoolean = 0;
constexpr int kInteger = 1;
constexpr int kReal = 2;

// A 20 x 20 widget at (10, 50) of a window at (100, 100).
class ParamButtonsTest : public AdapterTest::AdapterFixture {
 protected:
  // Accepts only widgets derived from CParamButtonWidgetBase, since widget_ keeps them by that
  // base so that Look can read their state. The toggle switches qualify as well.
  template <class Widget>
  Widget* Show(Widget* widget) {
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(200, 150));
    widget->SetSize(C2DSize(20, 20));
    widget->SetPosition(C2DPoint(10, 50));
    root_->AddChild(widget, true);
    AdapterFixture::Show(root_);
    widget_ = widget;
    return widget;
  }
  // Lets one test show several widgets in turn. Held keys and the pointer are reset too, so that a
  // Shift set for one widget does not reach the next.
  void Close() {
    adapter.reset();
    window.reset();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetPointer();
  }
  // Counts from the widget's corner, so y 40 is 20 below the lower edge of a 20 high widget.
  POINT At(int x, int y) const { return Screen(10 + x, 50 + y); }
  void Press(MouseButton button, POINT at) {
    Win32TestDriver::PressButton(button, at);
    Pump();
  }
  void Release(MouseButton button, POINT at) {
    Win32TestDriver::ReleaseButton(button, at);
    Pump();
  }
  void Click(POINT at) {
    Press(MouseButton::Left, at);
    Release(MouseButton::Left, at);
    // Far enough apart not to make a double click.
    Win32TestDriver::AdvanceVirtualClock(1000);
  }
  void MoveTo(POINT at) {
    Win32TestDriver::MovePointer(at);
    Pump();
  }
  // The key goes down and up before the messages are pumped, so the pushed look in between can't
  // be checked with this. Tests that need it use PressKey and ReleaseKey apart.
  void Key(int virtualKey) {
    Win32TestDriver::TapKey(virtualKey);
    Pump();
  }
  void Type(const char* text) {
    Win32TestDriver::TypeText(text);
    Pump();
  }
  void Hover() {
    MoveTo(At(10, 10));
    // The focus comes from the pointer's arrival. The key tests call this first, since keys reach
    // only the focused widget.
    ASSERT_TRUE(widget_->HasFocus());
  }
  // Reads through widget_, so it holds only after this fixture's Show and while that widget lives.
  Looks::EStateValue Look() const { return widget_->GetState().GetValue(); }
  // A parameter that outlives the widgets of the test.
  CCountingParam& Param(int type, double min, double max, double value, double defaultValue = 0.0) {
    // Held by pointer, so references from earlier calls survive the growth of the vector.
    params_.emplace_back(new CCountingParam(type, min, max, value, defaultValue));
    return *params_.back();
  }

  std::vector<std::unique_ptr<CCountingParam>> params_;
  AdapterTest::CInputWidget* root_ = nullptr;
  CParamButtonWidgetBase* widget_ = nullptr;
};

TEST_F(ParamButtonsTest, ClicksStepToTheNextPositionAndWrapOnlyWithLoop) {
  struct Case {
    const char* name;
    int type;
    double max;
    bool loop;
    std::vector<double> values;  // after each click
  };
  // With loop, a b c runs 0, 1, 2 and back to 0; without it the third click stays at 2. The
  // continuous parameter has no next position to go to, so it stays at 0 even with loop on.
  for (const Case& c : {Case{"boolean, loop", kBoolean, 1, true, {1, 0, 1}},
                        Case{"boolean, no loop", kBoolean, 1, false, {1, 1, 1}},
                        Case{"a b c, loop", kInteger, 2, true, {1, 2, 0}},
                        Case{"a b c, no loop", kInteger, 2, false, {1, 2, 2}},
                        Case{"continuous", kReal, 1, true, {0, 0}}}) {
    SCOPED_TRACE(c.name);
    CCountingParam& param = Param(c.type, 0, c.max, 0);
    auto* button = Show(new CGUIInvisibleParamButton(param));
    button->SetLoop(c.loop);
    // Cleared once the button is set up, so that the check on the continuous case sees only what
    // the clicks write.
    param.written.clear();
    for (double expected : c.values) {
      Click(At(10, 10));
      EXPECT_DOUBLE_EQ(param.GetValue(), expected);
    }
    // Every click is one gesture, also the ones that change nothing.
    EXPECT_EQ(param.captures, static_cast<int>(c.values.size()));
    EXPECT_EQ(param.releases, param.captures);
    if (c.type == kReal) {
      EXPECT_TRUE(param.written.empty());
    }
    Close();
  }
}

TEST_F(ParamButtonsTest, ADoubleClickStepsTwice) {
  CCountingParam& param = Param(kInteger, 0, 2, 0);
  Show(new CGUIInvisibleParamButton(param));
  // Both clicks go straight to the driver at one point. The fixture's Click would move the clock
  // on by 1000 and make two single clicks of them.
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
  Pump();
  // The step from 0 to 2 takes both clicks; a double click counted once would end at 1.
  EXPECT_DOUBLE_EQ(param.GetValue(), 2.0);
  EXPECT_EQ(param.captures, param.releases);
}

TEST_F(ParamButtonsTest, LeavingWhilePressedEndsTheGestureAndComingBackStartsAnother) {
  CCountingParam& param = Param(kInteger, 0, 2, 0);
  Show(new CGUIInvisibleParamButton(param));
  Press(MouseButton::Left, At(10, 10));
  EXPECT_EQ(Look(), Looks::kStatePushed);
  MoveTo(At(10, 40));
  // The gesture ends as the pointer leaves, not when the mouse button comes up, so the release
  // outside adds nothing to the counts.
  EXPECT_EQ(param.releases, 1);
  EXPECT_NE(Look(), Looks::kStatePushed);
  Release(MouseButton::Left, At(10, 40));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);

  // Press does not move the clock as Click does, so it is done by hand to keep this press from
  // joining the one before.
  Win32TestDriver::AdvanceVirtualClock(1000);
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 40));
  MoveTo(At(10, 12));
  EXPECT_EQ(Look(), Looks::kStatePushed);
  Release(MouseButton::Left, At(10, 12));
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  // One gesture from the first part, one from the second press and one from coming back with the
  // button held make three. Only the last steps the value.
  EXPECT_EQ(param.captures, 3);
  EXPECT_EQ(param.releases, 3);
}

TEST_F(ParamButtonsTest, ResetsSetTheDefaultInsideOneGesture) {
  // Alt held: the default at once, no pushed look, and the release after
  // it changes nothing.
  CCountingParam& param = Param(kInteger, 0, 2, 2, 1);
  Show(new CGUIInvisibleParamButton(param));
  Win32TestDriver::SetKeyDown(VK_MENU, true);
  Press(MouseButton::Left, At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  EXPECT_NE(Look(), Looks::kStatePushed);
  // Alt goes up before the mouse button does, so the release arrives looking like an ordinary one
  // and still must not step from 1 to 2.
  Win32TestDriver::SetKeyDown(VK_MENU, false);
  Release(MouseButton::Left, At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);

  // A right press holds its gesture until the right release.
  param.SetValue(2);
  Win32TestDriver::AdvanceVirtualClock(1000);
  Press(MouseButton::Right, At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  // The default is written on the press, but the gesture stays open after it, so the value alone
  // does not show that the reset is over.
  EXPECT_TRUE(param.IsCaptured());
  Release(MouseButton::Right, At(10, 10));
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(param.captures, 2);
  EXPECT_EQ(param.releases, 2);

  // "d" with the keyboard focus.
  param.SetValue(0);
  // Typing reaches the button only with the focus. The value was put at 0 because the default here
  // is 1.
  Hover();
  Type("d");
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  EXPECT_EQ(param.captures, 3);
  EXPECT_EQ(param.releases, 3);
}

TEST_F(ParamButtonsTest, ShiftStepsOneFineDetentOfARealParameterAndIsRefusedByABoolean) {
  CCountingParam& real = Param(kReal, 0, 1, 0);
  auto* button = Show(new CGUIInvisibleParamButton(real));
  // With three positions an ordinary step from 0 would land on 0.5. The fine step lands on 0.05, a
  // tenth of that, so the result tells the two apart.
  button->GetControl().SetPositionsCount(3);
  Win32TestDriver::SetKeyDown(VK_SHIFT, true);
  Click(At(10, 10));
  EXPECT_NEAR(real.GetValue(), 0.05, 1e-6);
  // Also lets go of Shift, which is why it is set again for the boolean.
  Close();

  CCountingParam& boolean = Param(kBoolean, 0, 1, 0);
  Show(new CGUIInvisibleParamButton(boolean));
  Win32TestDriver::SetKeyDown(VK_SHIFT, true);
  Click(At(10, 10));
  // With no fine step to take, the click makes the full one from 0 to 1 although Shift is held.
  EXPECT_DOUBLE_EQ(boolean.GetValue(), 1.0);
}

TEST_F(ParamButtonsTest, ReturnAndTheArrowsPressAndStepOnKeyUpSpaceIsNotTaken) {
  // Ten values leave room for the four steps below without reaching the top, where a step could no
  // longer be told from none.
  CCountingParam& param = Param(kInteger, 0, 9, 0);
  auto* button = Show(new CGUIInvisibleParamButton(param));
  Hover();
  Win32TestDriver::PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Look(), Looks::kStatePushed);
  // The press only changes the look; the value waits for the key to come up.
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  Win32TestDriver::ReleaseKey(VK_RETURN);
  Pump();
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  // Down steps forward too: every press key is the same press.
  for (int key : {VK_DOWN, VK_LEFT, VK_PRIOR}) Key(key);
  // Return brought it to 1, and the three keys add one each. Each press is a gesture of its own,
  // hence four captures.
  EXPECT_DOUBLE_EQ(param.GetValue(), 4.0);
  EXPECT_EQ(param.captures, 4);
  EXPECT_EQ(param.releases, 4);

  Key(VK_SPACE);
  EXPECT_DOUBLE_EQ(param.GetValue(), 4.0);
  EXPECT_EQ(param.captures, 4);
  EXPECT_FALSE(button->GetState().IsPushed());
}

TEST_F(ParamButtonsTest, DisablingWhilePressedReleasesOnceAndEnablingShowsTheNormalLook) {
  CCountingParam& param = Param(kInteger, 0, 2, 0);
  Show(new CGUIInvisibleParamButton(param));
  Hover();
  Press(MouseButton::Left, At(10, 10));
  ASSERT_TRUE(param.IsCaptured());
  // The mouse button is still down at this point, so disabling has to close the gesture itself
  // rather than wait for the release.
  widget_->SetEnabled(false);
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(param.releases, 1);
  EXPECT_EQ(Look(), Looks::kStateDisabled);
  // With the pointer off the widget, and the focus taken away further down, neither the mouse-over
  // nor the focused look can stand in for the normal one checked at the end.
  MoveTo(At(10, 100));
  Release(MouseButton::Left, At(10, 100));
  // The late release must not close the gesture a second time.
  EXPECT_EQ(param.releases, 1);
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  widget_->SetFocus(false);
  widget_->SetEnabled(true);
  EXPECT_EQ(Look(), Looks::kStateNormal);
}

TEST_F(ParamButtonsTest, AKeyPressEndsWhenTheFocusGoes) {
  CCountingParam& param = Param(kInteger, 0, 2, 0);
  Show(new CGUIInvisibleParamButton(param));
  Hover();
  Win32TestDriver::PressKey(VK_RETURN);
  Pump();
  ASSERT_TRUE(param.IsCaptured());
  // No key-up has come yet, and the step waits for it, so losing the focus closes the gesture with
  // the value still at 0.
  widget_->SetFocus(false);
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  EXPECT_FALSE(widget_->GetState().IsPushed());
}

TEST_F(ParamButtonsTest, AToggleSwitchHoldsTheTopWhilePressed) {
  CCountingParam& param = Param(kReal, 0, 10, 0);
  auto* toggle = Show(new CGUIInvisibleParamToggleSwitch(param));
  // The switch cuts the continuous range 0 to 10 down to its two ends, so it never rests in
  // between.
  EXPECT_EQ(toggle->GetControl().GetPositionsCount(), 2);
  Press(MouseButton::Left, At(10, 10));
  // The value goes up on the press itself, where a parameter button would wait for the release.
  EXPECT_DOUBLE_EQ(param.GetValue(), 10.0);
  EXPECT_EQ(Look(), Looks::kStatePushed);
  Release(MouseButton::Left, At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);

  // Leaving while pressed lets go; coming back with the button held
  // presses again.
  Win32TestDriver::AdvanceVirtualClock(1000);
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 40));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  MoveTo(At(10, 12));
  EXPECT_DOUBLE_EQ(param.GetValue(), 10.0);
  Release(MouseButton::Left, At(10, 12));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  // One gesture from the first press, one from the second and one from coming back. Leaving closes
  // the second before the third begins.
  EXPECT_EQ(param.captures, 3);
  EXPECT_EQ(param.releases, 3);

  // A reversed mapping swaps top and bottom.
  toggle->GetControl().SetReverse(true);
  Win32TestDriver::AdvanceVirtualClock(1000);
  Press(MouseButton::Left, At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  Release(MouseButton::Left, At(10, 10));
  // The value was already 0 before the reversal, so it is this move to 10 on the release that
  // tells the swapped mapping from the plain one.
  EXPECT_DOUBLE_EQ(param.GetValue(), 10.0);
}

TEST_F(ParamButtonsTest, TheImageButtonShowsTheFrameOfItsPositionAndItsSwitchThePushedPicture) {
  CCountingParam& param = Param(kInteger, 0, 2, 0);
  auto* button = new CGUIImageParamButton(param);
  // The strip is 20 x 60, so three images make frames of 20 x 20, one for each of the values 0, 1
  // and 2.
  button->GetKnobGraphics().SetImagesCount(3);
  std::unique_ptr<CSharedImage> strip(ImageTest::MakeImage(20, 60));
  button->GetKnobGraphics().SetImage(Looks::kStateNormal, strip.get(), nullptr);
  button->GetKnobGraphics().SetImage(Looks::kStateMouseOver, strip.get(), nullptr);
  button->GetKnobGraphics().SetImage(Looks::kStatePushed, strip.get(), nullptr);
  button->GetKnobGraphics().FitSizeToFrame();
  Show(button);
  button->SetSize(C2DSize(20, 20));
  EXPECT_EQ(button->GetControl().GetPositionsCount(), 3);
  Click(At(10, 10));
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  // Frames count from 0, so the value 1 shows the second frame of the strip.
  EXPECT_EQ(button->GetKnobGraphics().GetDrawer().GetFrame(), 1);
  Close();

  CCountingParam& other = Param(kBoolean, 0, 1, 0);
  auto* toggle = new CGUIImageParamToggleSwitch(other);
  std::unique_ptr<CSharedImage> up(ImageTest::MakeImage(20, 20));
  // This one serves the normal and mouse-over looks, and the 20 x 20 picture serves the pushed
  // one.
  std::unique_ptr<CSharedImage> down(ImageTest::MakeImage(16, 16));
  // A look without picture is never hit.
  toggle->GetImageGraphics().SetImage(Looks::kStateNormal, down.get(), nullptr);
  toggle->GetImageGraphics().SetImage(Looks::kStateMouseOver, down.get(), nullptr);
  toggle->GetImageGraphics().SetImage(Looks::kStatePushed, up.get(), nullptr);
  toggle->GetImageGraphics().FitSizeToImages();
  Show(toggle);
  Press(MouseButton::Left, At(10, 10));
  EXPECT_EQ(toggle->GetImageGraphics().GetSize(), C2DSize(20, 20));
  EXPECT_EQ(Look(), Looks::kStatePushed);
  Release(MouseButton::Left, At(10, 10));
}

// A toggle switch with opaque pictures over a widget in the same place,
// taken out of its parent while the pointer is over it or it has the focus:
// its look changes on the way out, and its parent's filing keeps nothing of
// it, also once it is gone.
TEST_F(ParamButtonsTest, ASwitchTakenOutWhileItsLookChangesLeavesNothingInItsParent) {
  // Made outside the loop because the switches of both rounds draw from it; it has to outlast each
  // of them.
  std::unique_ptr<CSharedImage> picture(ImageTest::MakeImage(20, 20));
  for (const bool pointer : {true, false}) {
    SCOPED_TRACE(pointer ? "the pointer over it" : "the focus");
    // Added to the root before the switch and in the same place, so the switch lies on top of it.
    auto* below = new CProbeWidget(C2DPoint(10, 50), C2DSize(20, 20));
    auto* toggle = new CGUIImageParamToggleSwitch(Param(kBoolean, 0, 1, 0));
    for (const int look : {Looks::kStateNormal, Looks::kStateFocused, Looks::kStateMouseOver, Looks::kStatePushed})
      toggle->GetImageGraphics().SetImage(look, picture.get(), nullptr);
    toggle->GetImageGraphics().FitSizeToImages();
    // The tree is built by hand because two widgets are needed. The fixture's own Show is passed
    // over, so widget_ is not set here and neither Hover nor Look may be used.
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(200, 150));
    root_->AddChild(below, true);
    toggle->SetPosition(C2DPoint(10, 50));
    root_->AddChild(toggle, true);
    AdapterFixture::Show(root_);
    // Either way the switch leaves its normal look, so that taking it out has a look to change
    // back.
    if (pointer) {
      MoveTo(At(10, 10));
      ASSERT_TRUE(toggle->IsMouseOver());
    } else {
      toggle->SetFocus(true);
      ASSERT_TRUE(toggle->HasFocus());
    }
    // Both widgets must be filed beforehand, or the count of 1 after the removal would prove
    // nothing.
    ASSERT_EQ(root_->CountFiledChildren(), 2u);
    EXPECT_TRUE(root_->RemoveChild(toggle));
    // Taking the switch out has to end the hover and the focus by itself; no pointer move or focus
    // change is injected in between.
    EXPECT_FALSE(toggle->IsMouseOver());
    EXPECT_FALSE(toggle->HasFocus());
    EXPECT_EQ(root_->CountFiledChildren(), 1u);
    // Once out of the root, the switch is the test's to delete.
    delete toggle;
    below->Invalidate();  // nothing of the switch is met (AddressSanitizer)
    Close();
  }
}

}  // namespace
