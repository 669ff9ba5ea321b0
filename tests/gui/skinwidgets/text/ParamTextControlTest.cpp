// The parameter text control under injected input: the text colour of each
// look (as the input makes them), no redraw for an equal colour or an equal
// text, the size following a longer text, the knob's drag in both
// orientations, keys after the mouse entered, the reset key in one gesture
// and the fine-edit dialog on a double click.
#include "gui/skinwidgets/text/ParamTextControl.h"

#include "gui/services/SystemColors.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <string>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CGUIParamTextControl;
using Pollux::Graphics::CRGBColor;
using Pollux::Testing::CCountingParam;
namespace PushableWidget = Pollux::DataModel::GUIWidgets::PushableWidget;
using Win32TestDriver::MouseButton;

const CRGBColor kNormal(10, 20, 30);
const CRGBColor kHover(200, 100, 0);

// A control at (10, 150) of a window at (100, 100), 40 x 16 unless its text
// sizes it, over a widget that logs what reaches it, on a parameter 0..1 at
// 0 with default 0.25 and no display positions.
class ParamTextControlTest : public AdapterTest::AdapterFixture {
 protected:
  void Build() {
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
    control_ = new CGUIParamTextControl(param_, true);
    control_->GetControl().SetPositionsCount(-1);
    control_->GetTextDrawer().SetAutoSize(false);
    control_->SetSize(C2DSize(40, 16));
    control_->SetPosition(C2DPoint(10, 150));
    root_->AddChild(control_, true);
    Show(root_);
    param_.written.clear();
  }
  // The colours the skin's chain gives for a text colour and a hover colour.
  void SetColours(const CRGBColor& normal, const CRGBColor& hover) {
    auto& graphics = control_->GetTextGraphics();
    graphics.SetStateColor(PushableWidget::kStateDisabled, normal);
    graphics.SetStateColor(PushableWidget::kStateNormal, normal);
    graphics.SetStateColor(PushableWidget::kStateMouseOver, hover);
    graphics.SetStateColor(PushableWidget::kStateFocused, hover);
    graphics.SetStateColor(PushableWidget::kStatePushed, hover);
  }
  CRGBColor Shown() const { return control_->GetTextDrawer().GetTextColor(); }
  POINT At(int x, int y) const { return Screen(10 + x, 150 + y); }
  void MoveTo(POINT at) {
    Win32TestDriver::MovePointer(at);
    Pump();
  }
  void Press(MouseButton button, POINT at) {
    Win32TestDriver::PressButton(button, at);
    Pump();
  }
  void Release(MouseButton button, POINT at) {
    Win32TestDriver::ReleaseButton(button, at);
    Pump();
  }
  void Key(int virtualKey) {
    Win32TestDriver::TapKey(virtualKey);
    Pump();
  }

  CCountingParam param_{2, 0, 1, 0, 0.25};
  AdapterTest::CInputWidget* root_ = nullptr;
  CGUIParamTextControl* control_ = nullptr;
};

TEST_F(ParamTextControlTest, StartsInTheSystemColoursOverNothing) {
  Build();
  EXPECT_EQ(Shown(), Pollux::GUI::GetSystemColor(0));
  EXPECT_EQ(control_->GetTextDrawer().GetBackgroundColor(), Pollux::GUI::GetSystemColor(2));
  EXPECT_TRUE(control_->GetTextGraphics().IsTransparent());
  EXPECT_TRUE(control_->IsMouseSensitive());
  EXPECT_TRUE(control_->IsFocusOnMouseOver());
  EXPECT_EQ(control_->GetOwnGraphics(), &control_->GetTextGraphics());
  // A size set from outside reaches the drawer that draws the text in it.
  EXPECT_EQ(control_->GetTextDrawer().GetSize(), C2DSize(40, 16));
}

TEST_F(ParamTextControlTest, TheTextTakesTheColourOfEachLookAsTheInputMakesIt) {
  struct Case {
    const char* name;
    CRGBColor hover;
  };
  // A text colour alone, then a hover colour that the chain also gives the
  // focused and pushed looks.
  for (const Case& c : {Case{"text colour only", kNormal}, Case{"hover colour", kHover}}) {
    SCOPED_TRACE(c.name);
    Build();
    SetColours(kNormal, c.hover);
    EXPECT_EQ(control_->GetState().GetValue(), PushableWidget::kStateNormal);
    EXPECT_EQ(Shown(), kNormal);

    MoveTo(At(10, 8));
    EXPECT_EQ(control_->GetState().GetValue(), PushableWidget::kStateMouseOver);
    EXPECT_EQ(Shown(), c.hover);

    Press(MouseButton::Left, At(10, 8));
    MoveTo(At(10, 2));
    EXPECT_EQ(control_->GetState().GetValue(), PushableWidget::kStatePushed);
    EXPECT_EQ(Shown(), c.hover);
    Release(MouseButton::Left, At(10, 2));

    // Away from the widget it keeps the focus the mouse gave it.
    MoveTo(At(100, 8));
    ASSERT_TRUE(control_->HasFocus());
    EXPECT_EQ(control_->GetState().GetValue(), PushableWidget::kStateFocused);
    EXPECT_EQ(Shown(), c.hover);

    control_->SetEnabled(false);
    EXPECT_EQ(control_->GetState().GetValue(), PushableWidget::kStateDisabled);
    EXPECT_EQ(Shown(), kNormal);

    adapter.reset();
    window.reset();
  }
}

TEST_F(ParamTextControlTest, AnEqualColourOrAnEqualTextRedrawsNothing) {
  Build();
  control_->GetTextViewer().GetFormatter().SetTextTemplate("{value}");
  SetColours(kNormal, kHover);
  CRectangleRecorder redraws;
  control_->GetTextGraphics().GetRedrawEvent().AddListener(redraws);

  SetColours(kNormal, kHover);
  // A colour of a look not shown changes the text colour shown not either.
  control_->GetTextGraphics().SetStateColor(PushableWidget::kStatePushed, CRGBColor(1, 2, 3));
  for (int i = 1; i <= 40; ++i) param_.SetValue(i * 0.001);  // "0.0" throughout
  EXPECT_TRUE(redraws.rectangles.empty());

  control_->GetTextGraphics().SetStateColor(PushableWidget::kStateNormal, kHover);
  EXPECT_EQ(redraws.rectangles.size(), 1u);
  param_.SetValue(0.5);
  EXPECT_EQ(redraws.rectangles.size(), 2u);
  control_->GetTextGraphics().GetRedrawEvent().RemoveListener(redraws);
}

TEST_F(ParamTextControlTest, ALongerTextWidensAnAutoSizedWidgetAndNotifiesItsSize) {
  CCountingParam frequency(2, 1, 20000, 9.9);
  CGUIParamTextControl control(frequency, true);
  auto& formatter = control.GetTextViewer().GetFormatter();
  formatter.SetTextTemplate("{value}Hz");
  formatter.SetUseUnitPrefix(true);
  formatter.SetSpaceAfterValue(true);
  EXPECT_STREQ(control.GetTextViewer().GetValue(), "9.9 Hz");
  const C2DSize before = control.GetSize();
  CCounter sizeChanges;
  control.GetSizeChangedEvent().AddListener(sizeChanges);

  frequency.SetValue(10000);
  EXPECT_STREQ(control.GetTextViewer().GetValue(), "10.0 kHz");
  EXPECT_GT(control.GetSize().width, before.width);
  EXPECT_EQ(control.GetSize(), control.GetTextDrawer().GetSize());
  EXPECT_EQ(sizeChanges.count, 1);
  control.GetSizeChangedEvent().RemoveListener(sizeChanges);
}

TEST_F(ParamTextControlTest, SixtyPixelsOfDragSpanTheRangeAlongTheSetDirection) {
  struct Case {
    bool horizontal;
    int dx, dy;
    double value;
  };
  for (const Case& c : {Case{false, 0, -60, 1.0}, Case{true, 0, -60, 0.0}, Case{true, 60, 0, 1.0}}) {
    SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.dx << "," << c.dy);
    param_.SetValue(0);
    Build();
    control_->SetHorizontalDrag(c.horizontal);
    Press(MouseButton::Left, At(10, 8));
    MoveTo(At(10 + c.dx, 8 + c.dy));
    EXPECT_NEAR(param_.GetValue(), c.value, 1e-9);
    Release(MouseButton::Left, At(10 + c.dx, 8 + c.dy));
    EXPECT_FALSE(param_.IsCaptured());
    adapter.reset();
    window.reset();
  }
}

TEST_F(ParamTextControlTest, ShiftGoingUpMidDragLeavesTheDragCaptured) {
  Build();
  Press(MouseButton::Left, At(10, 8));
  MoveTo(At(10, 2));
  Win32TestDriver::PressKey(VK_SHIFT);
  Pump();
  Win32TestDriver::ReleaseKey(VK_SHIFT);
  Pump();
  EXPECT_TRUE(param_.IsCaptured());
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 0);
  Release(MouseButton::Left, At(10, 2));
  EXPECT_EQ(param_.releases, 1);
}

TEST_F(ParamTextControlTest, TheMouseEnteringGivesTheFocusSoAnArrowKeyStepsWithoutAClick) {
  Build();
  control_->SetPixelRange(100);
  MoveTo(At(10, 8));
  ASSERT_TRUE(control_->HasFocus());
  Key(VK_UP);
  EXPECT_NEAR(param_.GetValue(), 0.01, 1e-9);
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 1);
}

TEST_F(ParamTextControlTest, TheKeyDResetsInsideOneCapture) {
  param_.SetValue(0.75);
  Build();
  MoveTo(At(10, 8));
  Win32TestDriver::TypeText("d");
  Pump();
  EXPECT_DOUBLE_EQ(param_.GetValue(), 0.25);
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 1);
  EXPECT_FALSE(param_.IsCaptured());
}

TEST_F(ParamTextControlTest, ADoubleClickOpensTheParameterDialogAtThePointer) {
  Build();
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 6));
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 6));
  Pump();
  Pollux::GUI::CWindow* dialog = control_->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
  RECT place{};
  GetWindowRect(dialog->GetHandle(), &place);
  EXPECT_EQ(place.left, At(5, 6).x);
  EXPECT_EQ(place.top, At(5, 6).y);
}

TEST_F(ParamTextControlTest, DisablingMidDragEndsTheGesture) {
  Build();
  Press(MouseButton::Left, At(10, 8));
  MoveTo(At(10, 0));
  ASSERT_TRUE(param_.IsCaptured());
  control_->SetEnabled(false);
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(param_.captures, param_.releases);
}

}  // namespace
