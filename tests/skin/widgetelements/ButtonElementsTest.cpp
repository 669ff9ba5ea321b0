// The button, switch and menu elements through the real factory: the action
// a button binds, the "loop" property, the image button's frames as its
// positions, the toggle switch's top, the menu's texts in the element's
// value format, and the sizes and pushed states the elements place.
#include "gui/skinwidgets/buttons/ActionButtons.h"
#include "gui/skinwidgets/buttons/ParamButtons.h"
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"
#include "skin/builder/UIElementRegistry.h"
#include "testdriver/ModalScript.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DSize;
using Pollux::DataModel::Objects::CAction;
using namespace Pollux::DataModel::GUIWidgets;

// TEST_LAST_BUTTON records the light widget the element before it placed.
Pollux::GUI::ILightWidget* g_last = nullptr;
// The handler is a plain function without access to the fixture, so the widget travels through a
// variable of the file. The pointer is borrowed and is valid only as long as the harness that
// built the widget.
bool StartLast(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_last = handler.GetLastClosedLightWidget();
  return true;
}
// Constructing this object at program start registers the element, so the skins below can use it
// without further setup.
const CUIElementRegistration s_last(EUIPass::kParse, "TEST_LAST_BUTTON", &StartLast);

class ButtonElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_last = nullptr;
    Win32TestDriver::ResetModalScript();
  }
  // The harness goes first, while its widgets are still reachable; after that g_last would dangle.
  // The modal script is shared by the whole program, so it is reset on both sides of a test.
  void TearDown() override {
    h.reset();
    g_last = nullptr;
    Win32TestDriver::ResetModalScript();
  }
  // The element inside a skin with the model given and a parameter p from
  // 0 to 1.
  bool Load(const std::string& element, const std::string& model = "", const std::string& more = "") {
    // The probe stands directly behind the element, because it picks up the widget closed last.
    // What a test passes as more comes after it and cannot change which widget is seen.
    return h->Load("<SKIN><MODEL><PARAM id='p' min='0' max='1'/>" + model + "</MODEL>" + element +
                   "<TEST_LAST_BUTTON/>" + more + "</SKIN>");
  }
  template <class Widget>
  Widget* Last() {
    // Gives null both when nothing was placed and when the widget has another type, so a test
    // asserts the result before using it.
    return dynamic_cast<Widget*>(g_last);
  }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

// Both ids name existing actions, so comparing addresses shows which one was bound. The second
// half gives action_id alone. The image button takes its size from the 12 by 8 picture, the
// invisible one from its width and height.
TEST_F(ButtonElementsTest, AnActionButtonBindsActionOverActionId) {
  auto* first = new CAction;
  auto* second = new CAction;
  ASSERT_TRUE(h->Model().AddAction("first", first, 1));
  ASSERT_TRUE(h->Model().AddAction("second", second, 1));
  h->WritePicture("b.bmp", 12, 8, 0x204060);
  ASSERT_TRUE(Load("<IMAGE_ACTION_BUTTON action='first' action_id='second' image='b.bmp'/>"));
  auto* button = Last<CGUIImageActionButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(&button->GetControl().GetAction(), first);
  EXPECT_EQ(button->GetSize(), C2DSize(12, 8));

  // The new harness is built before the old one is destroyed, and g_last keeps pointing at the old
  // widget until the next Load.
  h.reset(new CFactoryHarness);
  auto* only = new CAction;
  ASSERT_TRUE(h->Model().AddAction("second", only, 1));
  ASSERT_TRUE(Load("<INVISIBLE_ACTION_BUTTON action_id='second' width='30' height='10'/>"));
  auto* invisible = Last<CGUIInvisibleActionButton>();
  ASSERT_NE(invisible, nullptr);
  EXPECT_EQ(&invisible->GetControl().GetAction(), only);
  EXPECT_EQ(invisible->GetSize(), C2DSize(30, 10));
  // Its runs count as edits of the skin window; disconnected, it goes back
  // to the placeholder.
  h->window.skinUI.Disconnect();
  EXPECT_EQ(&invisible->GetControl().GetAction(), &h->Model().GetMissingAction());
}

// The link that refers to b.loop stands after the button in the skin and still gets the property
// published. loop='false' reads as 0, and writing 1 reaches the button. Without a reference no
// object exists, and the button loops by default.
TEST_F(ButtonElementsTest, LoopIsPublishedAsLoopOnlyWithAnIdTheSkinRefersTo) {
  const std::string link = "<PARAM id='a'/><PARAM_LINK from='b.loop' to='a'/>";
  ASSERT_TRUE(Load("<INVISIBLE_PARAM_BUTTON id='b' param_id='p' loop='false' width='10' height='10'/>", "", 
                   "<MODEL>" + link + "</MODEL>"));
  Pollux::DataModel::ICaptureParam* loop = h->Param("b.loop");
  ASSERT_NE(loop, nullptr);
  EXPECT_STREQ(loop->GetInfo().GetName(), "Loop");
  EXPECT_DOUBLE_EQ(loop->GetValue(), 0.0);
  auto* button = Last<CGUIInvisibleParamButton>();
  ASSERT_NE(button, nullptr);
  loop->SetValue(1.0);
  EXPECT_TRUE(button->IsLoop());

  // Not referred to: nothing.
  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<IMAGE_PARAM_BUTTON id='b' param_id='p'/>"));
  EXPECT_EQ(h->Model().GetObjects().GetObject("b.loop"), nullptr);
  ASSERT_NE(Last<CGUIImageParamButton>(), nullptr);
  EXPECT_TRUE(Last<CGUIImageParamButton>()->IsLoop());
}

// A picture 30 high with 3 images gives frames of 10 by 10 and three positions on p's range: 0,
// 0.5 and 1. The third step wraps from the top back to 0, because looping is on by default.
TEST_F(ButtonElementsTest, AnImageButtonStepsThroughItsFrames) {
  h->WritePicture("strip.bmp", 10, 30, 0x336699);
  ASSERT_TRUE(Load("<IMAGE_PARAM_BUTTON param_id='p' images_count='3' image='strip.bmp'/>"));
  auto* button = Last<CGUIImageParamButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(&button->GetControl().GetControlledParam(), h->Param("p"));
  EXPECT_EQ(button->GetControl().GetPositionsCount(), 3);
  EXPECT_EQ(button->GetSize(), C2DSize(10, 10));
  for (double expected : {0.5, 1.0, 0.0}) {
    // Press and release together make one step, and the value is read after the release.
    button->GetUserControl().SetPushed(true, false);
    button->GetUserControl().SetPushed(false, true);
    EXPECT_DOUBLE_EQ(h->Param("p")->GetValue(), expected);
  }
}

// The range of q is 0 to 10, so that the top of the range, 10, can be told from a plain "on" value
// of 1. The published pushed state stays 1 whatever the range.
TEST_F(ButtonElementsTest, AToggleSwitchGoesToTheTopOfItsRangeWhilePressed) {
  ASSERT_TRUE(Load("<INVISIBLE_PARAM_TOGGLE_SWITCH id='t' param_id='q' width='10' height='10'/>",
                   "<PARAM id='q' min='0' max='10'/>", "<MODEL><PARAM id='a'/><PARAM_LINK from='t.pushed' to='a'/></MODEL>"));
  auto* toggle = Last<CGUIInvisibleParamToggleSwitch>();
  ASSERT_NE(toggle, nullptr);
  toggle->GetUserControl().SetOn(true);
  EXPECT_DOUBLE_EQ(h->Param("q")->GetValue(), 10.0);
  EXPECT_DOUBLE_EQ(h->ConstParam("t.pushed")->GetValue(), 1.0);
  toggle->GetUserControl().SetOn(false);
  EXPECT_DOUBLE_EQ(h->Param("q")->GetValue(), 0.0);
}

// Three positions on 0 to 1 are 0, 0.5 and 1, and '.2' writes them with two decimals. The "[x]"
// marks the current position, here p's starting value 0.
TEST_F(ButtonElementsTest, AMenuButtonListsItsPositionsInTheElementsValueFormat) {
  h->WritePicture("m.bmp", 16, 16, 0x808080);
  ASSERT_TRUE(
      Load("<IMAGE_PARAM_MENU_BUTTON param_id='p' positions_count='3' value_format='.2' image='m.bmp'/>"));
  auto* menu = Last<CGUIImageParamDropDownList>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(&menu->GetParamControl().GetControlledParam(), h->Param("p"));
  // The answer is queued first, because the menu is shown and answered within Execute. It counts
  // from zero: "1" picks the second line, 0.50.
  Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, 0, "1", ""});
  menu->GetMenuAction().Execute();
  const auto calls = Win32TestDriver::GetModalCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "[x] 0.00\n0.50\n1.00\n");
  EXPECT_DOUBLE_EQ(h->Param("p")->GetValue(), 0.5);
}

}  // namespace
