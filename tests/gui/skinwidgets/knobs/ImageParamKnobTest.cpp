// The knob under injected input: drags (plain, fine, Shift changing
// mid-drag), the resets (modifier click, right press, "d") each in one
// gesture, wheel and key steps of one frame, a single position, the frame
// shown for a few positions, the fine-edit dialog (double click and "e"),
// a disabled knob, and no redraw while the frame stays.
#include "gui/skinwidgets/knobs/ImageParamKnob.h"

#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/support/CaptureEventLog.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pollux::Graphics::CSharedImage;
using Pollux::Testing::CCountingParam;
namespace PushableWidget = Pollux::DataModel::GUIWidgets::PushableWidget;
using Win32TestDriver::MouseButton;

constexpr int kFrame = 20;

// A knob at (10, 150) of a window at (100, 100), frames of 20 x 20 in
// strips of `frames`, on a real parameter 0..1 at 0 with default 0.25.
class ImageParamKnobTest : public AdapterTest::AdapterFixture {
 protected:
  void Build(int frames, CCountingParam* param = nullptr) {
    if (param == nullptr) param = &param_;
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
    knob_ = new CGUIImageParamKnob(*param);
    knob_->GetKnobGraphics().SetImagesCount(frames);
    for (int look = 0; look < PushableWidget::kStatesCount; ++look) {
      strips_[look].reset(ImageTest::MakeImage(kFrame, kFrame * (frames < 1 ? 1 : frames)));
      knob_->GetKnobGraphics().SetImage(look, strips_[look].get(), nullptr);
    }
    knob_->GetKnobGraphics().FitSizeToFrame();
    knob_->SetPosition(C2DPoint(10, 150));
    root_->AddChild(knob_, true);
    Show(root_);
    param->written.clear();
  }
  // A point of the knob (its coordinates) on the screen.
  POINT At(int x, int y) const { return Screen(10 + x, 150 + y); }
  void Press(MouseButton button, POINT at) {
    Win32TestDriver::PressButton(button, at);
    Pump();
  }
  void Release(MouseButton button, POINT at) {
    Win32TestDriver::ReleaseButton(button, at);
    Pump();
  }
  void MoveTo(POINT at) {
    Win32TestDriver::MovePointer(at);
    Pump();
  }
  // A knob without detents, dragged from its centre by `up` pixels.
  double Drag(int up, bool shift) {
    Win32TestDriver::SetKeyDown(VK_SHIFT, shift);
    Press(MouseButton::Left, At(10, 10));
    MoveTo(At(10, 10 - up));
    return param_.GetValue();
  }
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
    ASSERT_TRUE(knob_->HasFocus());
  }

  CCountingParam param_{2, 0, 1, 0, 0.25};
  // Three values 0, 1, 2.
  CCountingParam choice_{1, 0, 2, 0};
  AdapterTest::CInputWidget* root_ = nullptr;
  CGUIImageParamKnob* knob_ = nullptr;
  std::unique_ptr<CSharedImage> strips_[PushableWidget::kStatesCount];
};

TEST_F(ImageParamKnobTest, ADragSpansTheRangeOverThePixelRangeAndShiftSlowsItTenTimes) {
  struct Case {
    int up;
    bool shift;
    double value;
  };
  for (const Case& c : {Case{60, false, 1.0}, Case{30, false, 0.5}, Case{300, true, 0.5}, Case{600, true, 1.0}}) {
    SCOPED_TRACE(testing::Message() << c.up << (c.shift ? " fine" : ""));
    param_.SetValue(0);
    Build(2);
    knob_->GetControl().SetPositionsCount(-1);
    EXPECT_NEAR(Drag(c.up, c.shift), c.value, 1e-9);
    EXPECT_TRUE(knob_->GetMouseControl().IsDragging());
    EXPECT_EQ(knob_->GetState().GetValue(), PushableWidget::kStatePushed);
    EXPECT_TRUE(param_.IsCaptured());
    Release(MouseButton::Left, At(10, 10 - c.up));
    EXPECT_FALSE(param_.IsCaptured());
    EXPECT_FALSE(knob_->GetState().IsPushed());
    EXPECT_EQ(param_.captures, 1);
    EXPECT_EQ(param_.releases, 1);
    adapter.reset();
    window.reset();
    Win32TestDriver::ReleaseAllKeys();
    param_.captures = param_.releases = 0;
  }
}

TEST_F(ImageParamKnobTest, ShiftPressedOrReleasedMidDragContinuesWithoutAJumpInOneGesture) {
  Build(2);
  knob_->GetControl().SetPositionsCount(-1);
  EXPECT_NEAR(Drag(30, false), 0.5, 1e-9);
  // Shift goes down through the keyboard too: the speed changes, the value stays.
  Win32TestDriver::PressKey(VK_SHIFT);
  Pump();
  MoveTo(At(10, 10 - 30));
  EXPECT_NEAR(param_.GetValue(), 0.5, 1e-9);
  MoveTo(At(10, 10 - 90));
  EXPECT_NEAR(param_.GetValue(), 0.6, 1e-9);
  // Shift up ends no gesture and makes no jump either.
  Win32TestDriver::ReleaseKey(VK_SHIFT);
  Pump();
  EXPECT_TRUE(param_.IsCaptured());
  MoveTo(At(10, 10 - 90));
  EXPECT_NEAR(param_.GetValue(), 0.6, 1e-9);
  MoveTo(At(10, 10 - 96));
  EXPECT_NEAR(param_.GetValue(), 0.7, 1e-9);
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 0);
  Release(MouseButton::Left, At(10, 10 - 96));
  EXPECT_EQ(param_.releases, 1);
}

TEST_F(ImageParamKnobTest, ResetsSetTheDefaultInOneGestureWithoutDragging) {
  struct Case {
    const char* name;
    int modifierSetting;  // -1: keep Alt
    int virtualKey;       // held during a left press; 0: a right press
  };
  for (const Case& c : {Case{"alt", -1, VK_MENU}, Case{"ctrl", 2, VK_CONTROL}, Case{"right", -1, 0}}) {
    SCOPED_TRACE(c.name);
    param_.SetValue(0.75);
    Build(2);
    knob_->GetControl().SetPositionsCount(-1);
    if (c.modifierSetting >= 0) knob_->GetMouseControl().SetResetModifierKey(c.modifierSetting);
    const MouseButton button = c.virtualKey != 0 ? MouseButton::Left : MouseButton::Right;
    if (c.virtualKey != 0) Win32TestDriver::SetKeyDown(c.virtualKey, true);
    Press(button, At(10, 10));
    EXPECT_DOUBLE_EQ(param_.GetValue(), 0.25);
    EXPECT_NE(knob_->GetState().GetValue(), PushableWidget::kStatePushed);
    MoveTo(At(10, 0));
    EXPECT_DOUBLE_EQ(param_.GetValue(), 0.25);
    Release(button, At(10, 0));
    EXPECT_EQ(param_.captures, 1);
    EXPECT_EQ(param_.releases, 1);
    EXPECT_FALSE(param_.IsCaptured());
    adapter.reset();
    window.reset();
    Win32TestDriver::ReleaseAllKeys();
    param_.captures = param_.releases = 0;
  }
}

TEST_F(ImageParamKnobTest, WheelAndKeysStepOneFrameAndPageKeysFive) {
  Build(64);
  Hover();
  const double step = 1.0 / 63;
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(10, 10));
  Pump();
  EXPECT_NEAR(param_.GetValue(), step, 1e-9);
  EXPECT_EQ(knob_->GetKnobGraphics().GetDrawer().GetFrame(), 1);
  Key(VK_UP);
  EXPECT_NEAR(param_.GetValue(), 2 * step, 1e-9);
  Key(VK_PRIOR);
  EXPECT_NEAR(param_.GetValue(), 7 * step, 1e-9);
  Key(VK_LEFT);
  EXPECT_NEAR(param_.GetValue(), 6 * step, 1e-9);
  // Each notch and each key is one gesture.
  EXPECT_EQ(param_.captures, 4);
  EXPECT_EQ(param_.releases, 4);

  // "+" raises the value, also on a reversed display, where Up lowers it.
  knob_->GetControl().SetReverse(true);
  Type("+");
  EXPECT_NEAR(param_.GetValue(), 7 * step, 1e-9);
  Key(VK_UP);
  EXPECT_NEAR(param_.GetValue(), 6 * step, 1e-9);

  // "d" sets the default in one gesture.
  param_.captures = param_.releases = 0;
  Type("d");
  EXPECT_DOUBLE_EQ(param_.GetValue(), 0.25);
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 1);
}

// The host's view of the parameter: touches begun and ended, and whether a
// value was written with no touch open.
struct SHostView {
  int captures;
  int releases;
  bool captured;
  int writtenUncaptured;
  bool operator==(const SHostView& other) const {
    return captures == other.captures && releases == other.releases && captured == other.captured &&
           writtenUncaptured == other.writtenUncaptured;
  }
};
std::ostream& operator<<(std::ostream& out, const SHostView& v) {
  return out << v.captures << " captures, " << v.releases << " releases, " << (v.captured ? "" : "not ")
             << "captured, " << v.writtenUncaptured << " written uncaptured";
}
// Touches as the host sees them: the parameter's captured and released
// events (a Capture of a captured parameter is no new touch).
class CHostTouches {
 public:
  explicit CHostTouches(CCountingParam& param) : m_param(param), m_log(param) {}
  SHostView View() const { return {m_log.Captured(), m_log.Released(), m_param.IsCaptured(), m_param.writtenUncaptured}; }

 private:
  CCountingParam& m_param;
  Pollux::Testing::CCaptureEventLog m_log;
};

TEST_F(ImageParamKnobTest, KeysAndTheWheelDuringADragWorkInsideItsOneGesture) {
  Build(64);
  const CHostTouches host(param_);
  Hover();
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 4));
  const SHostView open{1, 0, true, 0};
  ASSERT_EQ(host.View(), open);
  struct Input {
    const char* name;
    std::function<void()> send;
  };
  const Input inputs[] = {
      {"Up", [this] { Key(VK_UP); }},
      {"Page Down", [this] { Key(VK_NEXT); }},
      {"+", [this] { Type("+"); }},
      {"-", [this] { Type("-"); }},
      {"d", [this] { Type("d"); }},
      {"wheel",
       [this] {
         Win32TestDriver::TurnWheel(WHEEL_DELTA, At(10, 4));
         Pump();
       }},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    const size_t before = param_.written.size();
    input.send();
    EXPECT_GT(param_.written.size(), before);
    EXPECT_EQ(host.View(), open);
  }
  // The drag goes on in the same gesture, which its release ends.
  const size_t before = param_.written.size();
  MoveTo(At(10, 0));
  EXPECT_GT(param_.written.size(), before);
  Release(MouseButton::Left, At(10, 0));
  EXPECT_EQ(host.View(), (SHostView{1, 1, false, 0}));
}

TEST_F(ImageParamKnobTest, ADragAndTheWheelDuringAHeldKeyWorkInsideItsOneGesture) {
  Build(64);
  const CHostTouches host(param_);
  Hover();
  Win32TestDriver::PressKey(VK_UP);
  Pump();
  const SHostView open{1, 0, true, 0};
  ASSERT_EQ(host.View(), open);
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 0));
  Release(MouseButton::Left, At(10, 0));
  EXPECT_EQ(host.View(), open);
  Press(MouseButton::Right, At(10, 10));
  Release(MouseButton::Right, At(10, 10));
  EXPECT_EQ(host.View(), open);
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(10, 10));
  Pump();
  EXPECT_EQ(host.View(), open);
  // The key repeats, still in its gesture, and its release ends it.
  Win32TestDriver::PressKey(VK_UP);
  Pump();
  EXPECT_EQ(host.View(), open);
  Win32TestDriver::ReleaseKey(VK_UP);
  Pump();
  EXPECT_EQ(host.View(), (SHostView{1, 1, false, 0}));
  EXPECT_EQ(param_.written.size(), 5u);  // two steps, the drag's move, the reset, the notch
}

TEST_F(ImageParamKnobTest, ADragOutlastingTheHeldKeyItBeganInGoesOnInAGestureOfItsOwn) {
  Build(2);
  const CHostTouches host(param_);
  knob_->GetControl().SetPositionsCount(-1);
  Hover();
  Win32TestDriver::PressKey(VK_UP);
  Pump();
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, 5));
  Win32TestDriver::ReleaseKey(VK_UP);
  Pump();
  EXPECT_EQ(host.View(), (SHostView{1, 1, false, 0}));
  MoveTo(At(10, 0));
  EXPECT_EQ(host.View(), (SHostView{2, 1, true, 0}));
  Release(MouseButton::Left, At(10, 0));
  EXPECT_EQ(host.View(), (SHostView{2, 2, false, 0}));
}

TEST_F(ImageParamKnobTest, EditsWhileTheFineEditDialogIsOpenStayInsideItsGesture) {
  Build(64);
  const CHostTouches host(param_);
  Hover();
  Type("e");
  Pollux::GUI::CWindow* dialog = knob_->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(IsWindowVisible(dialog->GetHandle()));
  const SHostView open{1, 0, true, 0};
  ASSERT_EQ(host.View(), open);
  // A notch that reaches the knob while the dialog keeps the focus (as a
  // system that scrolls the window under the pointer delivers it; here the
  // wheel goes to the focus, so the knob's handler gets it directly).
  const POINT at = At(10, 10);
  Pollux::GUI::CWin32NativeEvent notch(adapter->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                                       MAKELPARAM(at.x, at.y));
  knob_->GetMouseControl().OnMouseWheel(Pollux::GUI::CWin32MouseWheelEvent(notch));
  Pump();
  ASSERT_TRUE(IsWindowVisible(dialog->GetHandle()));
  EXPECT_EQ(param_.written.size(), 1u);
  EXPECT_EQ(host.View(), open);
  // Escape closes the dialog, which ends the one gesture.
  Key(VK_ESCAPE);
  EXPECT_EQ(host.View(), (SHostView{1, 1, false, 0}));
}

TEST_F(ImageParamKnobTest, ASinglePositionTakesNoWheelOrKeyStep) {
  param_.SetValue(0.5);
  Build(1);
  Hover();
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(10, 10));
  Pump();
  Key(VK_UP);
  Key(VK_NEXT);
  Type("+-");
  EXPECT_TRUE(param_.written.empty());
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(knob_->GetKnobGraphics().GetDrawer().GetFrame(), 0);
}

TEST_F(ImageParamKnobTest, AThreeValueParameterShowsTheFirstMiddleAndLastFrames) {
  CCountingParam& choice = choice_;
  Build(64, &choice);
  for (const auto& expected : {std::make_pair(0.0, 0), std::make_pair(1.0, 32), std::make_pair(2.0, 63)}) {
    choice.SetValue(expected.first);
    EXPECT_EQ(knob_->GetKnobGraphics().GetDrawer().GetFrame(), expected.second) << expected.first;
  }
  // Three positions: a notch moves one value.
  choice.SetValue(0);
  Hover();
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(10, 10));
  Pump();
  EXPECT_DOUBLE_EQ(choice.GetValue(), 1.0);
}

TEST_F(ImageParamKnobTest, ADoubleClickAndTheKeyEOpenOneFineEditDialog) {
  Build(2);
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 6));
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 6));
  Pump();
  Pollux::GUI::CWindow* first = knob_->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(first, nullptr);
  HWND firstWindow = first->GetHandle();
  EXPECT_TRUE(IsWindowVisible(firstWindow));
  RECT place{};
  GetWindowRect(firstWindow, &place);
  EXPECT_EQ(place.left, At(5, 6).x);
  EXPECT_EQ(place.top, At(5, 6).y);

  // Beside the open dialog, which hangs from (5, 6).
  Win32TestDriver::AdvanceVirtualClock(600);
  Win32TestDriver::ClickButton(MouseButton::Left, At(15, 2));
  Win32TestDriver::ClickButton(MouseButton::Left, At(15, 2));
  Pump();
  Pollux::GUI::CWindow* second = knob_->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(firstWindow));
  EXPECT_TRUE(IsWindowVisible(second->GetHandle()));

  // "e" opens the keyboard's dialog at the knob's top-left corner.
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(second->GetHandle()));
  knob_->SetFocus(true);
  Type("e");
  Pollux::GUI::CWindow* keyed = knob_->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(keyed, nullptr);
  GetWindowRect(keyed->GetHandle(), &place);
  EXPECT_EQ(place.left, At(0, 0).x);
  EXPECT_EQ(place.top, At(0, 0).y);
}

TEST_F(ImageParamKnobTest, DisablingEndsTheGestureAndADisabledKnobEditsNothing) {
  Build(2);
  knob_->GetControl().SetPositionsCount(-1);
  Drag(30, false);
  knob_->SetEnabled(false);
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(knob_->GetState().GetValue(), PushableWidget::kStateDisabled);
  Release(MouseButton::Left, At(10, -20));
  EXPECT_EQ(param_.releases, 1);

  param_.written.clear();
  knob_->SetFocus(true);
  Press(MouseButton::Left, At(10, 10));
  MoveTo(At(10, -20));
  Release(MouseButton::Left, At(10, -20));
  Press(MouseButton::Right, At(10, 10));
  Release(MouseButton::Right, At(10, 10));
  Key(VK_UP);
  Type("d");
  EXPECT_TRUE(param_.written.empty());
  EXPECT_EQ(param_.captures, param_.releases);
  EXPECT_FALSE(param_.IsCaptured());
}

TEST_F(ImageParamKnobTest, AValueChangeInsideOneFrameRaisesNoRedraw) {
  Build(2);
  CRectangleRecorder redraws;
  knob_->GetKnobGraphics().GetRedrawEvent().AddListener(redraws);
  for (int i = 0; i < 100; ++i) param_.SetValue(0.0049 * i);
  EXPECT_TRUE(redraws.rectangles.empty());
  param_.SetValue(0.5);
  EXPECT_EQ(redraws.rectangles.size(), 1u);
  knob_->GetKnobGraphics().GetRedrawEvent().RemoveListener(redraws);
}

TEST_F(ImageParamKnobTest, TheKnobTakesTheFocusOnMouseOverAndDestroyingItMidDragReleases) {
  Build(2);
  EXPECT_TRUE(knob_->IsFocusOnMouseOver());
  EXPECT_EQ(knob_->GetSize(), C2DSize(kFrame, kFrame));
  Drag(10, false);
  EXPECT_TRUE(param_.IsCaptured());
  root_->RemoveChild(knob_);
  delete knob_;
  knob_ = nullptr;
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(param_.captures, param_.releases);
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(10, 0));
  Pump();
}

}  // namespace
