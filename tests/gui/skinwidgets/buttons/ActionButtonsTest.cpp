// The action buttons and the parameter menu buttons under injected input:
// the action runs once on a release over the button (or Return's key-up),
// follows its enabled state; the menu lists the positions' texts with the
// current one ticked, sets the chosen one inside one gesture, and shows no
// menu where it could not serve; the resets; and a button destroyed while
// its menu runs.
#include "gui/skinwidgets/buttons/ActionButtons.h"
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"

#include "dsp/valuetext/EnumToText.h"
#include "testdriver/ModalScript.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CActionButtonWidgetBase;
using Pollux::DataModel::GUIWidgets::CGUIImageActionButton;
using Pollux::DataModel::GUIWidgets::CGUIInvisibleActionButton;
using Pollux::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList;
using Pollux::DataModel::Objects::CAction;
using Pollux::Testing::CCountingParam;
namespace Looks = Pollux::DataModel::GUIWidgets::PushableWidget;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

// Param passes these as the first constructor argument of CCountingParam, so they must agree with
// the type codes that class takes.
constexpr int kInteger = 1;
constexpr int kReal = 2;

// An action that counts its runs.
class CCountingAction : public CAction {
 public:
  // The command is the member itself, so its memory goes with this object and nothing may delete
  // it separately.
  CCountingAction() { SetCommand(&runs, false); }
  CCounter runs;
};

// A 20 x 20 button at (10, 50) of a window at (100, 100).
class ButtonFixture : public AdapterTest::AdapterFixture {
 protected:
  void SetUp() override {
    AdapterFixture::SetUp();
    // Scripted answers and recorded menus belong to the driver, not to the fixture. The tests
    // count menus from zero, so whatever an earlier test left has to go first.
    Win32TestDriver::ResetModalScript();
  }
  void TearDown() override {
    AdapterFixture::TearDown();
    // A responder may capture the fixture, as the one in the destruction test does, so it must not
    // stay installed once the fixture is gone.
    Win32TestDriver::SetModalResponder(nullptr);
    Win32TestDriver::ResetModalScript();
  }
  // Places the button in a fresh root and hands it back with its own type, while widget_ keeps
  // only the base that Hover needs. It hides the base fixture's Show, which is why that one is
  // called by its qualified name.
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
  // Coordinates count from the button's top left corner: At(10, 10) is its middle, which is (20,
  // 60) in the root. Values beyond 20 give points off the button.
  POINT At(int x, int y) const { return Screen(10 + x, 50 + y); }
  // The messages are pumped before returning, so a test can check the effect on its very next
  // line.
  void Press(MouseButton button, POINT at) {
    Win32TestDriver::PressButton(button, at);
    Pump();
  }
  void Release(MouseButton button, POINT at) {
    Win32TestDriver::ReleaseButton(button, at);
    Pump();
  }
  void Click(MouseButton button = MouseButton::Left) {
    Press(button, At(10, 10));
    Release(button, At(10, 10));
    // Without this step of the clock, two calls in a row could be taken for a double click.
    Win32TestDriver::AdvanceVirtualClock(1000);
  }
  void MoveTo(POINT at) {
    Win32TestDriver::MovePointer(at);
    Pump();
  }
  void Hover() {
    MoveTo(At(10, 10));
    // Bringing the pointer over the button is what gives it the keyboard focus, and the key tests
    // rely on that. A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(widget_->HasFocus());
  }

  // An action that outlives the widgets of the test.
  CCountingAction& Action() {
    // Each action is a heap object of its own, so a reference handed out earlier stays valid when
    // the vector grows.
    actions_.emplace_back(new CCountingAction);
    return *actions_.back();
  }

  // Fixture members live until TearDown has returned, so the actions are still there while the
  // base takes the window and its widgets down.
  std::vector<std::unique_ptr<CCountingAction>> actions_;
  AdapterTest::CInputWidget* root_ = nullptr;
  // Set by Show and not owning. A test that deletes the button itself has to null it.
  Pollux::GUI::CLightWidget* widget_ = nullptr;
};

using ActionButtonTest = ButtonFixture;

TEST_F(ActionButtonTest, TheActionRunsOnceOnAReleaseOverTheButton) {
  CCountingAction& action = Action();
  auto* button = Show(new CGUIImageActionButton(action));
  std::unique_ptr<Pollux::Graphics::CSharedImage> picture(ImageTest::MakeImage(20, 20));
  // A look without a picture is never hit, so every look gets one; otherwise the pointer would
  // miss the button as soon as it changed to a bare look.
  for (int look = 0; look < Looks::kStatesCount; ++look)
    button->GetImageGraphics().SetImage(look, picture.get(), nullptr);
  CCounter captures;
  button->GetControl().GetCapturedEvent().AddListener(captures);

  // Out and released outside: nothing runs.
  Hover();
  Press(MouseButton::Left, At(10, 10));
  EXPECT_EQ(button->GetState().GetValue(), Looks::kStatePushed);
  // The button is 20 high, so y 60 lies 40 below its lower edge. The mouse button stays held, yet
  // the pushed look must go.
  MoveTo(At(10, 60));
  EXPECT_NE(button->GetState().GetValue(), Looks::kStatePushed);
  Release(MouseButton::Left, At(10, 60));
  EXPECT_EQ(action.runs.count, 0);

  // Out and back in: it runs once, inside a capture of its own.
  Win32TestDriver::AdvanceVirtualClock(1000);
  Hover();
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 60));
  MoveTo(At(10, 12));
  EXPECT_EQ(button->GetState().GetValue(), Looks::kStatePushed);
  // Pressing alone captures nothing here, unlike on the parameter buttons. The capture starts with
  // the run on release and is over again by the time the release has been handled.
  EXPECT_EQ(captures.count, 0);
  Release(MouseButton::Left, At(10, 12));
  EXPECT_EQ(action.runs.count, 1);
  EXPECT_EQ(captures.count, 1);
  EXPECT_FALSE(button->GetControl().IsCaptured());

  // Return's key-up runs it; a key-up alone does not.
  Win32TestDriver::PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(action.runs.count, 1);
  Win32TestDriver::ReleaseKey(VK_RETURN);
  Pump();
  EXPECT_EQ(action.runs.count, 2);
  Win32TestDriver::ReleaseKey(VK_RETURN);
  Pump();
  EXPECT_EQ(action.runs.count, 2);
  // The counter is a local while the button lives on until TearDown, so it must be unhooked before
  // the test returns.
  button->GetControl().GetCapturedEvent().RemoveListener(captures);
}

TEST_F(ActionButtonTest, TheButtonFollowsItsActionsEnabledState) {
  CCountingAction& action = Action();
  // Disabled before the button exists: the first checks show that the constructor takes over the
  // state, the later ones that changes are followed as well.
  action.SetEnabled(false);
  auto* button = Show(new CGUIInvisibleActionButton(action));
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_EQ(button->GetState().GetValue(), Looks::kStateDisabled);
  action.SetEnabled(true);
  EXPECT_EQ(button->GetState().GetValue(), Looks::kStateNormal);

  // Disabled mid-press: the press ends without running.
  Hover();
  Press(MouseButton::Left, At(10, 10));
  action.SetEnabled(false);
  EXPECT_EQ(button->GetState().GetValue(), Looks::kStateDisabled);
  Release(MouseButton::Left, At(10, 10));
  // Enabling again would bring to light a pushed state or a pending run left over from the
  // interrupted press.
  action.SetEnabled(true);
  EXPECT_FALSE(button->GetState().IsPushed());
  EXPECT_EQ(action.runs.count, 0);
}

// Menu buttons on fixture-owned parameters.
class MenuButtonTest : public ButtonFixture {
 protected:
  // Makes a new parameter on every call. The fixture keeps it, so the reference outlasts later
  // calls and the widgets.
  CCountingParam& Param(int type, double min, double max, double value, double defaultValue = 0.0) {
    params_.emplace_back(new CCountingParam(type, min, max, value, defaultValue));
    return *params_.back();
  }
  // Values a, b, c at b, default a.
  CCountingParam& Letters() {
    CCountingParam& param = Param(kInteger, 0, 2, 1);
    // The three texts pair with the values 0 to 2, so the starting value 1 reads b and the default
    // 0 reads a.
    param.GetParamInfo().SetValueToText(new Pollux::DataModel::Objects::CEnumToText("a;b;c", 0), true);
    return param;
  }
  CGUIInvisibleParamDropDownList* ShowMenu(CCountingParam& param) {
    return Show(new CGUIInvisibleParamDropDownList(param));
  }
  // The path is the item's index as text, so "2" picks the third item; code -1 stands for a
  // cancel. Script the answer before the click, because the menu runs while the click is being
  // handled.
  static void Script(long long code, const std::string& path) {
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, code, path, ""});
  }
  // The calls add up over a test, so a second menu shows as size 2, not 1.
  static std::vector<Win32TestDriver::ModalCall> Menus() { return Win32TestDriver::GetModalCalls(); }

  std::vector<std::unique_ptr<CCountingParam>> params_;
};

TEST_F(MenuButtonTest, TheMenuListsTheValuesTicksTheCurrentAndSetsTheChoice) {
  CCountingParam& param = Letters();
  ShowMenu(param);
  Script(0, "2");
  Click();
  ASSERT_EQ(Menus().size(), 1u);
  EXPECT_EQ(Menus()[0].text, "a\n[x] b\nc\n");
  // At the button's centre on the screen.
  EXPECT_EQ(Menus()[0].x, At(10, 10).x);
  EXPECT_EQ(Menus()[0].y, At(10, 10).y);
  EXPECT_DOUBLE_EQ(param.GetValue(), 2.0);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);

  // A cancel is a gesture that changes nothing.
  param.written.clear();
  Script(-1, "");
  Click();
  EXPECT_EQ(Menus().size(), 2u);
  // The list was cleared after the first choice, so an empty one means that nothing was written at
  // all, not even the value already set.
  EXPECT_TRUE(param.written.empty());
  EXPECT_EQ(param.captures, 2);
  EXPECT_EQ(param.releases, 2);
}

TEST_F(MenuButtonTest, AValueBetweenDetentsTicksTheNearestAndASinglePositionSetsZero) {
  CCountingParam& real = Param(kReal, 0, 1, 0.3);
  auto* menu = ShowMenu(real);
  // Three positions over 0 to 1 lie at 0, 0.5 and 1. The value 0.3 is 0.2 away from 0.5 and 0.3
  // away from 0, so the middle item gets the tick.
  menu->GetParamControl().SetPositionsCount(3);
  Script(-1, "");
  Click();
  ASSERT_EQ(Menus().size(), 1u);
  EXPECT_EQ(Menus()[0].text, "0.00\n[x] 0.50\n1.00\n");

  // The cancel left the value at 0.3. The only item is ticked all the same, and choosing it moves
  // the value to 0.
  menu->GetParamControl().SetPositionsCount(1);
  Script(0, "0");
  Click();
  ASSERT_EQ(Menus().size(), 2u);
  EXPECT_EQ(Menus()[1].text, "[x] 0.00\n");
  EXPECT_DOUBLE_EQ(real.GetValue(), 0.0);
}

TEST_F(MenuButtonTest, NoMenuWithoutDetentsPastTheLimitOrWithoutHost) {
  struct Case {
    const char* name;
    double max;
    int type;
  };
  // A real parameter has no positions until it is given some, and the integers 0 to 1024 make
  // 1025, one more than a menu takes.
  for (const Case& c : {Case{"continuous", 1, kReal}, Case{"1025 positions", 1024, kInteger}}) {
    SCOPED_TRACE(c.name);
    CCountingParam& param = Param(c.type, 0, c.max, 0);
    ShowMenu(param);
    Click();
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(param.captures, 0);
    // Each turn shows a button of its own, so the previous adapter and window are let go first.
    adapter.reset();
    window.reset();
  }
  // 1024 positions still make a menu.
  CCountingParam& many = Param(kInteger, 0, 1023, 0);
  ShowMenu(many);
  Script(-1, "");
  Click();
  EXPECT_EQ(Menus().size(), 1u);

  CCountingParam& letters = Letters();
  CGUIInvisibleParamDropDownList alone(letters);
  // This button was never put under a root, so no click can reach it and its action is executed
  // directly. The menu count stays at the 1 from the block above, and no gesture is begun.
  alone.GetMenuAction().Execute();
  EXPECT_EQ(Menus().size(), 1u);
  EXPECT_EQ(letters.captures, 0);
}

TEST_F(MenuButtonTest, ARightClickAndDResetInsideOneGesture) {
  CCountingParam& param = Letters();
  ShowMenu(param);
  Click(MouseButton::Right);
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);
  EXPECT_TRUE(Menus().empty());

  param.SetValue(2);
  Hover();
  for (const char* typed : {"d", "D"}) {
    // Each round starts away from the default 0, or a reset that did nothing would pass.
    param.SetValue(2);
    Win32TestDriver::TypeText(typed);
    Pump();
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.0) << typed;
  }
  // One gesture from the right click and one for each of the two typed letters.
  EXPECT_EQ(param.captures, 3);
  EXPECT_EQ(param.releases, 3);
}

TEST_F(MenuButtonTest, DestroyingTheButtonWhileItsMenuRunsIsSafe) {
  CCountingParam& param = Letters();
  ShowMenu(param);
  // The responder runs while the button is still in the middle of opening its menu, so the
  // button's own code is on the stack when it is deleted.
  Win32TestDriver::SetModalResponder([this](const Win32TestDriver::ModalCall&, ModalAnswer& answer) {
    // A skin reload handled inside the menu's loop.
    root_->RemoveChild(widget_);
    delete widget_;
    widget_ = nullptr;
    // The answer still picks the third item, although no button is left to set it. The value
    // therefore has to stay at the 1 it started with.
    answer = ModalAnswer{ModalKind::PopupMenu, 0, "2", ""};
    return true;
  });
  Click();
  // Shows that the responder really ran; had no menu opened, the value would be unchanged too.
  EXPECT_EQ(widget_, nullptr);
  EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
  // The control went with its gesture.
  EXPECT_EQ(param.captures, param.releases);
}

}  // namespace
