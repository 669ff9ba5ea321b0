// The PARAM_TEXT widget: its text from the parameter's text viewer in the
// system colours, clicks passed through to the widget below, and no redraw
// for values that format to the text already shown.
#include "gui/skinwidgets/text/ParamTextWidget.h"

#include "gui/lightwidgets/LightInputRouting.h"
#include "gui/services/SystemColors.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CGUIParamTextWidget;
using Pollux::DataModel::Objects::CCaptureParam;
using Pollux::Testing::CCountingParam;
using Strings = std::vector<std::string>;

// With no unit set, the text still ends in a space, so the expected string is "0.50 " and not
// "0.50". Reconnecting the viewer to a parameter with a unit has to change both the text and the
// size measured from it.
TEST(ParamTextWidget, ShowsTheParameterInTheSystemColours) {
  CCountingParam noUnit(2, 0, 1, 0.5);
  CGUIParamTextWidget widget(noUnit);
  // The parameter's own text, then one space for the missing unit.
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "0.50 ");
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetTextDrawer());
  EXPECT_EQ(widget.GetTextDrawer().GetBackgroundColor(), Pollux::GUI::GetSystemColor(2));
  EXPECT_EQ(widget.GetTextDrawer().GetTextColor(), Pollux::GUI::GetSystemColor(0));
  EXPECT_FALSE(widget.IsMouseSensitive());
  const C2DSize size = widget.GetSize();
  EXPECT_GT(size.width, 0);  // the drawer measures the text
  EXPECT_GT(size.height, 0);

  // Created after the widget, so delay is destroyed before it. The viewer therefore has to go back
  // to noUnit before the scope ends.
  CCountingParam delay(2, 0, 300, 250);
  delay.GetParamInfo().SetUnit("ms");
  widget.GetTextViewer().Connect(&delay);
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "250.00 ms");
  EXPECT_GT(widget.GetSize().width, size.width);
  widget.GetTextViewer().Connect(&noUnit);  // delay goes first
}

TEST(ParamTextWidget, AnIntegerParameterConnectedLaterShowsWholeNumbers) {
  // Has to outlive the widget, which is connected to it first and again at the end.
  CCaptureParam placeholder;
  CGUIParamTextWidget widget(placeholder);
  widget.GetTextViewer().GetFormatter().SetTextTemplate("{value}");
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "0.0");
  // The number format follows the parameter now connected, not the one given at construction: the
  // same template shows "0.0" before and "3" without decimals after.
  CCountingParam integer(1, 0, 8, 3);
  widget.GetTextViewer().Connect(&integer);
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "3");
  widget.GetTextViewer().Connect(&placeholder);
}

using ParamTextWidgetTest = HostFixture;

TEST_F(ParamTextWidgetTest, AValueThatFormatsToTheSameTextRedrawsNothing) {
  CCountingParam param(2, 0, 1, 0.5);
  CGUIParamTextWidget widget(param);
  widget.GetTextViewer().GetFormatter().SetTextTemplate("{value}");
  widget.SetHost(host.get(), &manager);
  CRectangleRecorder requests;
  widget.GetRedrawRequestEvent().AddListener(requests);
  // Attaching to the host may itself invalidate, so the list is emptied to leave just what the
  // values cause.
  host->invalidated.clear();

  // 100 values inside one displayed step of "%.1f".
  for (int i = 1; i <= 100; ++i) param.SetValue(0.5 + i * 0.0004);
  // Each value did arrive at the parameter, so the silence below is not due to dropped writes. The
  // last one is 0.5 + 100 * 0.0004 = 0.54, which still rounds to "0.5".
  EXPECT_EQ(param.written.size(), 100u);
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "0.5");
  EXPECT_TRUE(requests.rectangles.empty());
  EXPECT_TRUE(host->invalidated.empty());

  // The counter-check: a value that changes the text does reach the recorder, so the empty lists
  // above mean something.
  param.SetValue(0.6);
  EXPECT_STREQ(widget.GetTextViewer().GetValue(), "0.6");
  EXPECT_FALSE(requests.rectangles.empty());
  // The recorder ends before the widget and the widget before the fixture's host, so both links
  // are cut here.
  widget.GetRedrawRequestEvent().RemoveListener(requests);
  widget.SetHost(nullptr, nullptr);
}

// The parameter outlives the tree, which the fixture's tear-down destroys.
class ParamTextWidgetClickTest : public AdapterTest::AdapterFixture {
 protected:
  CCountingParam param{2, 0, 1, 0.5};
};

TEST_F(ParamTextWidgetClickTest, AClickFallsThroughToTheWidgetBelow) {
  auto* root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  auto* below = new AdapterTest::CInputWidget("below", C2DPoint(10, 10), C2DSize(100, 40));
  auto* text = new CGUIParamTextWidget(param);
  // The text has the same corner as the widget below it, so the clicked point (15, 15) lies over
  // both.
  text->SetPosition(C2DPoint(10, 10));
  root->AddChild(below, true);
  root->AddChild(text, true);
  Show(root);

  // The hit test alone already skips the text, which is not mouse sensitive. The injected click
  // then takes the whole way through the window, arriving as 15 - 10 = 5 in the lower widget's
  // coordinates.
  EXPECT_EQ(Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(15, 15)), below);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, Screen(15, 15));
  Pump();
  const Strings entries = AdapterTest::EntriesOf("below");
  EXPECT_NE(std::find(entries.begin(), entries.end(), "LeftClick(5,5)"), entries.end());
}

}  // namespace
