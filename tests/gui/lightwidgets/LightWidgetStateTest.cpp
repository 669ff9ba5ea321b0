// A light widget's own state: visibility on screen, the visual state and
// the input targets, focus on mouse over, positions on the host and the
// screen, opacity and the size event.
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include <cmath>

namespace {

using namespace LightWidgetTest;
using Pollux::GUI::CWin32MouseEvent;
using Pollux::GUI::CWin32MouseWheelEvent;
using Pollux::GUI::CWin32NativeEvent;
using Pollux::GUI::IWidgetBase;

using LightWidgetStateTest = HostFixture;

// A mouse message at a point.
class CMouseMessage {
 public:
  // The message goes into a native event with no window and no key flags, x in the low word of
  // lParam and y in the high word. The native event must stay declared above the mouse event:
  // members are built in declaration order, and the second is made from the first.
  CMouseMessage(UINT message, int x, int y) : native(nullptr, message, 0, MAKELPARAM(x, y)), event(native) {}
  CWin32NativeEvent native;
  CWin32MouseEvent event;
};

TEST_F(LightWidgetStateTest, OnScreenNeedsTheWidgetVisibleAndTheHostOnScreenNotTheLightParent) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100)), child(C2DPoint(0, 0), C2DSize(10, 10));
  root.AddChild(&child, false);
  EXPECT_FALSE(child.IsVisibleOnScreen());  // no host
  root.SetHost(host.get(), &manager);
  // Hiding the light parent does not take the child off the screen. Its own visibility and the
  // host window decide, so each is switched off alone below.
  root.SetVisible(false);
  EXPECT_TRUE(child.IsVisibleOnScreen());
  child.SetVisible(false);
  EXPECT_FALSE(child.IsVisibleOnScreen());
  child.SetVisible(true);
  ShowWindow(host->GetHandle(), SW_HIDE);
  EXPECT_FALSE(child.IsVisibleOnScreen());
}

TEST_F(LightWidgetStateTest, TheVisualStateRanksDisabledOverMouseOverOverFocus) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  std::vector<int> states;
  // Reads the value while the notification runs, so each entry is the state as the listener finds
  // it at that moment.
  class CStateRecorder : public Pollux::Core::ICommand {
   public:
    CStateRecorder(CLightWidget& widget, std::vector<int>& states) : m_widget(widget), m_states(states) {}
    void Execute() override { m_states.push_back(m_widget.GetVisualStateEvent().GetValue()); }

   private:
    CLightWidget& m_widget;
    std::vector<int>& m_states;
  } recorder(root, states);
  root.GetVisualStateEvent().GetValueChangedEvent().AddListener(recorder);
  EXPECT_EQ(root.GetVisualStateEvent().GetValue(), IWidgetBase::kStateNormal);

  root.SetEnabled(false);
  CMouseMessage enter(WM_MOUSEMOVE, 5, 5);
  // A disabled widget still takes note of the pointer and the focus. Both stay hidden behind the
  // disabled state and show, in rank order, as soon as the higher state is gone.
  root.GetMouseTarget()->OnMouseEnter(enter.event);
  root.SetFocus(true);
  EXPECT_TRUE(root.IsMouseOver());
  EXPECT_TRUE(root.HasFocus());
  EXPECT_EQ(root.GetVisualStateEvent().GetValue(), IWidgetBase::kStateDisabled);
  root.SetEnabled(true);
  EXPECT_EQ(root.GetVisualStateEvent().GetValue(), IWidgetBase::kStateMouseOver);
  CWin32NativeEvent leaveNative(nullptr, WM_MOUSELEAVE, 0, 0);
  root.GetMouseTarget()->OnMouseLeave(Pollux::GUI::Private::CEvent(leaveNative));
  EXPECT_EQ(root.GetVisualStateEvent().GetValue(), IWidgetBase::kStateFocused);
  root.SetFocus(false);
  EXPECT_EQ(root.GetVisualStateEvent().GetValue(), IWidgetBase::kStateNormal);
  // The value notifies changes only.
  EXPECT_EQ(states, (std::vector<int>{0, 3, 2, 1}));
  // The recorder is declared after the root and so is destroyed before it; it has to leave the
  // event while both still exist.
  root.GetVisualStateEvent().GetValueChangedEvent().RemoveListener(recorder);
}

TEST_F(LightWidgetStateTest, InputReachesTheHandlerThenTheInputEvent) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  class CInputRecorder : public Pollux::Core::TIArgCommand<const Pollux::GUI::IEvent&> {
   public:
    void Execute(const Pollux::GUI::IEvent& event) override { messages.push_back(event.GetNativeEvent().GetMessage()); }
    std::vector<UINT> messages;
  } input;
  root.GetEventProvider().AddListener(input);
  CCounter overChanged;
  root.GetMouseOverChangedEvent().AddListener(overChanged);

  // Without a handler of its own the widget answers the wheel with false.
  CWin32NativeEvent wheelNative(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  // The answer false does not keep the message from the input event: it is the first entry in the
  // list checked at the end.
  EXPECT_FALSE(root.GetMouseTarget()->OnMouseWheel(CWin32MouseWheelEvent(wheelNative)));
  // A button press takes the mouse over and then the focus.
  CMouseMessage down(WM_LBUTTONDOWN, 3, 4);
  root.GetMouseTarget()->OnLeftButtonDown(down.event);
  EXPECT_TRUE(root.IsMouseOver());
  EXPECT_TRUE(root.HasFocus());
  class CPointRecorder : public Pollux::Core::TIArgCommand<const C2DPoint&> {
   public:
    void Execute(const C2DPoint& point) override { points.push_back(point); }
    std::vector<C2DPoint> points;
  } hover;
  root.GetMouseHoverEvent().AddListener(hover);
  CMouseMessage hoverMessage(WM_MOUSEHOVER, 7, 8);
  root.GetMouseTarget()->OnMouseHover(hoverMessage.event);
  EXPECT_EQ(hover.points, (std::vector<C2DPoint>{C2DPoint(7, 8)}));
  // The press set the mouse over state without OnMouseEnter, so the state is true while this
  // counter is still 0.
  EXPECT_EQ(overChanged.count, 0);  // entering and leaving notify it
  // The test sends three of these messages itself. WM_SETFOCUS comes from the press taking the
  // focus, which is why it follows WM_LBUTTONDOWN.
  EXPECT_EQ(input.messages, (std::vector<UINT>{WM_MOUSEWHEEL, WM_LBUTTONDOWN, WM_SETFOCUS, WM_MOUSEHOVER}));
  root.GetEventProvider().RemoveListener(input);
  root.GetMouseOverChangedEvent().RemoveListener(overChanged);
  root.GetMouseHoverEvent().RemoveListener(hover);
}

TEST_F(LightWidgetStateTest, FocusOnMouseOverTakesTheFocusAtOnceOrOnEnteringAnActiveWindow) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  CMouseMessage enter(WM_MOUSEMOVE, 5, 5);
  root.GetMouseTarget()->OnMouseEnter(enter.event);
  EXPECT_FALSE(root.HasFocus());
  // The pointer is already over the widget, so switching the option on takes the focus without
  // another enter.
  root.SetFocusOnMouseOver(true);
  EXPECT_TRUE(root.IsFocusOnMouseOver());
  EXPECT_TRUE(root.HasFocus());

  CWin32NativeEvent leaveNative(nullptr, WM_MOUSELEAVE, 0, 0);
  const Pollux::GUI::Private::CEvent leave(leaveNative);
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    // Each round starts with the pointer outside and the focus given up. Without that, the
    // inactive round would still find the focus taken in the active one.
    root.GetMouseTarget()->OnMouseLeave(leave);
    root.SetFocus(false);
    if (active) {
      SetActiveWindow(host->GetHandle());
    } else {
      SetActiveWindow(nullptr);
    }
    root.GetMouseTarget()->OnMouseEnter(enter.event);
    EXPECT_EQ(root.HasFocus(), active);
  }
}

TEST_F(LightWidgetStateTest, PositionsAddUpToTheHostAndTheScreen) {
  CProbeWidget root(C2DPoint(100, 0), C2DSize(200, 100)), child(C2DPoint(10, 20), C2DSize(50, 50)),
      grandchild(C2DPoint(5, 5), C2DSize(5, 5));
  root.AddChild(&child, false);
  child.AddChild(&grandchild, false);
  // The sum of the three positions: 100 + 10 + 5 across and 0 + 20 + 5 down.
  EXPECT_EQ(grandchild.GetAbsolutePosition(), C2DPoint(115, 25));
  // Without host nothing converts.
  C2DPoint point(3, 4);
  Pollux::GUI::ConvertWidgetPointToScreen(grandchild, point);
  EXPECT_EQ(point, C2DPoint(3, 4));
  // Without a host the result is the origin, not the absolute position (115, 25).
  EXPECT_EQ(grandchild.GetScreenPosition(), C2DPoint(0, 0));

  // The host's client area starts at screen (200, 100).
  root.SetHost(host.get(), &manager);
  root.SetPosition(C2DPoint(10, 20));
  point = C2DPoint(3, 4);
  Pollux::GUI::ConvertWidgetPointToScreen(root, point);
  // Client origin, root position and point add up: 200 + 10 + 3 and 100 + 20 + 4.
  EXPECT_EQ(point, C2DPoint(213, 124));
  // Every level counts once: 200 + 10 + 10 + 5 and 100 + 20 + 20 + 5. The child below lacks only
  // the last 5.
  EXPECT_EQ(grandchild.GetScreenPosition(), C2DPoint(225, 145));
  EXPECT_EQ(Pollux::GUI::GetWidgetScreenPosition(child), C2DPoint(220, 140));
  // The host was set on the root alone; the child finds its window through its parent.
  EXPECT_EQ(child.GetOwnerWindowHandle(), host->GetHandle());
}

TEST_F(LightWidgetStateTest, SettersNotifyChangesOnlyAndOpacityIsClamped) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  CCounter visibility, enabled, position, opacity;
  root.GetVisibilityChangedEvent().AddListener(visibility);
  root.GetEnabledChangedEvent().AddListener(enabled);
  root.GetPositionChangedEvent().AddListener(position);
  root.GetOpacityChangedEvent().AddListener(opacity);
  // These setters repeat the values the widget starts with, and the move has no length, so none of
  // them is a change.
  root.SetVisible(true);
  root.SetEnabled(true);
  root.SetPosition(C2DPoint(0, 0));
  root.Move(Pollux::Core::C2DVector(0, 0));
  root.SetOpacity(1.0f);
  EXPECT_EQ(visibility.count + enabled.count + position.count + opacity.count, 0);
  root.Move(Pollux::Core::C2DVector(2, 3));
  EXPECT_EQ(root.GetPosition(), C2DPoint(2, 3));
  EXPECT_EQ(position.count, 1);

  struct Case {
    float given;
    float stored;
  };
  // The order matters for the count below: each stored value differs from the one before it,
  // starting from 1. NaN is stored as 1 and follows 0; right after 1.5 it would change nothing and
  // notify nobody.
  for (const Case& c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 1.0f}}) {
    root.SetOpacity(c.given);
    EXPECT_EQ(root.GetOpacity(), c.stored) << c.given;
  }
  EXPECT_EQ(opacity.count, 4);  // 0.5, 1, 0, 1
  root.GetVisibilityChangedEvent().RemoveListener(visibility);
  root.GetEnabledChangedEvent().RemoveListener(enabled);
  root.GetPositionChangedEvent().RemoveListener(position);
  root.GetOpacityChangedEvent().RemoveListener(opacity);
}

TEST_F(LightWidgetStateTest, AGraphicsSizeChangeInvalidatesOldAndNewAreasAndNotifiesTheWidget) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(40, 30));
  root.SetHost(host.get(), &manager);
  CCounter sizeChanged;
  root.GetSizeChangedEvent().AddListener(sizeChanged);
  // Drops what attaching to the host may have recorded, so that the list holds the size change
  // alone.
  host->invalidated.clear();
  // The size is set on the graphics, not on the widget, which has to learn of it from there and
  // pass it on through its own event.
  root.Probe().SetSize(C2DSize(20, 50));
  EXPECT_EQ(root.GetSize(), C2DSize(20, 50));
  EXPECT_EQ(sizeChanged.count, 1);
  // The first change knows no old size; the next one does.
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 50)}));
  host->invalidated.clear();
  root.SetSize(C2DSize(10, 10));
  // The old area comes first, then the new one. The widget shrinks, so the new area alone would
  // leave the rest of the old 20 by 50 undrawn.
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 50), C2DRectangle(0, 0, 10, 10)}));
  EXPECT_EQ(sizeChanged.count, 2);
  root.GetSizeChangedEvent().RemoveListener(sizeChanged);
}

}  // namespace
