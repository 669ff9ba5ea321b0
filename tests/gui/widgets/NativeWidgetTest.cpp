// The native widget: creation from the framework classes, mouse and keyboard
// messages turned into target calls, hit testing and transparency.
#include "graphics/drawers/ColorDrawer.h"
#include "gui/interfaces/Window.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/tooltips/Tooltip.h"
#include "gui/windows/FrameWindow.h"
#include "gui/services/DefaultButtonManager.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/widgets/Cursor.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace Pollux::GUI;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;
using WidgetTest::Count;
using WidgetTest::CRecordingGraphics;
using WidgetTest::CTestWidget;
using WidgetTest::Pump;
using Win32TestDriver::MouseButton;
using Log = std::vector<std::string>;

using NativeWidgetTest = WidgetTest::NativeWidgetFixture;

// The size check must come first: the subtraction is unsigned, so a text shorter than the ending
// would wrap round to a huge start position and compare would throw. An empty ending matches any
// text.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A window whose handle carries a framework widget; it records its content.
class CFakeWindow : public CTestWidget, public virtual IWindow {
 public:
  HWND GetHandle() const override { return CTestWidget::GetHandle(); }
  void MakeTopMost() override {}
  void SetTitle(const Pollux::Core::CCharString&) override {}
  Pollux::Core::CCharString GetTitle() override { return Pollux::Core::CCharString(); }
  IWidget* GetContentWidget() override { return content; }
  // Keeps the pointer and the flag and deletes nothing, so a test can pass a widget that lives on
  // its stack.
  void SetContentWidget(IWidget* widget, bool isOwned) override {
    content = widget;
    owned = isOwned;
  }
  CDefaultButtonManager& GetDefaultButtonManager() override { return buttons; }
  void SetCloseOnEscape(bool) override {}

  IWidget* content = nullptr;
  // Starts as true so that the check for false in the creation test shows SetContentWidget really
  // was called, with false.
  bool owned = true;
  CDefaultButtonManager buttons;
};

TEST_F(NativeWidgetTest, CreatesInAWindowOrAtALightWidgetsPlaceInItsHost) {
  CFakeWindow window;
  CTestWidget content;
  // Without a framework widget behind the window there is no parent, but the
  // widget still becomes the content.
  EXPECT_FALSE(content.CreateInWindow(window));
  EXPECT_EQ(window.content, &content);
  EXPECT_FALSE(window.owned);
  Make(window, top_, C2DRectangle(0, 0, 200, 100));
  // Cleared so that the check after the second CreateInWindow cannot pass on the pointer left by
  // the first one.
  window.content = nullptr;
  EXPECT_TRUE(content.CreateInWindow(window));
  EXPECT_EQ(window.content, &content);
  EXPECT_EQ(GetParent(content.GetHandle()), window.GetHandle());

  // A light widget at (30, 20) in its tree's host.
  Pollux::Graphics::C2DEmptyGraphics nothing;
  LightWidgets::CGraphicsLightWidget root(&nothing, false), light(&nothing, false);
  root.SetPosition(C2DPoint(10, 5));
  light.SetPosition(C2DPoint(20, 15));
  root.AddChild(&light, false);
  CTestWidget hosted;
  hosted.SetPosition(C2DPoint(5, 5));
  hosted.SetSize(C2DSize(10, 10));
  // The tree has no host yet, so there is no window to create in. The failed call must leave the
  // position at (5, 5) and not add the light widget's offset to it.
  EXPECT_FALSE(hosted.CreateInLightWidget(light));
  EXPECT_EQ(hosted.GetPosition(), C2DPoint(5, 5));
  // The host is set on the root only; the light widget finds it through the tree.
  root.SetHost(&window, nullptr);
  ASSERT_TRUE(hosted.CreateInLightWidget(light));
  EXPECT_EQ(GetParent(hosted.GetHandle()), window.GetHandle());
  // The offsets along the tree add up: root (10, 5) plus light (20, 15) gives (30, 20), and the
  // widget's own (5, 5) brings it to (35, 25).
  EXPECT_EQ(hosted.GetPositionInParent(), C2DPoint(35, 25));
}

TEST_F(NativeWidgetTest, TheMemberMouseTargetLeavesRealMessagesToTheWindow) {
  CTestWidget widget;
  widget.ownMouse = false;
  Make(widget, top_, C2DRectangle(0, 0, 100, 50));
  // The system sends wheel messages to the window with the focus, so without this the wheel would
  // not pass through the widget at all.
  widget.SetFocus(true);
  // The wheel goes to the default processing, which passes it to the parent.
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(5, 5));
  Pump();
  EXPECT_EQ(Count(top_, WM_MOUSEWHEEL), 1);
  // Made-up notifications do nothing; a press still focuses, without capture.
  SetFocus(top_);
  // The focus was moved to the parent just before, so finding it on the widget afterwards can only
  // come from this press.
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
  Pump();
  EXPECT_EQ(GetFocus(), widget.GetHandle());
  EXPECT_EQ(GetCapture(), nullptr);
  // With position 0, rfind can match only at the start of the line, so this is a prefix test: it
  // catches entries such as "LeftDown 5,5" but not "Leave".
  EXPECT_TRUE(std::none_of(widget.log.begin(), widget.log.end(),
                           [](const std::string& line) { return line.rfind("Left", 0) == 0; }));
}

TEST_F(NativeWidgetTest, AnEventsTargetThatRefusesCreationLeavesNoWindow) {
  CTestWidget widget;
  widget.events.accept = false;
  widget.SetSize(C2DSize(50, 40));
  EXPECT_FALSE(widget.Create(top_, true, false, 0));
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(GetWindow(top_, GW_CHILD), nullptr);
  ASSERT_FALSE(widget.log.empty());
  // The log shows that the target was asked, so the failure above comes from its refusal and not
  // from an earlier step.
  EXPECT_EQ(widget.log.front(), "Create");
  // The stored state is kept for the next attempt.
  EXPECT_EQ(widget.GetSize(), C2DSize(50, 40));
  widget.events.accept = true;
  EXPECT_TRUE(widget.Create(top_, true, false, 0));
  EXPECT_EQ(widget.GetSize(), C2DSize(50, 40));
}

TEST_F(NativeWidgetTest, WindowsTheSystemRefusesAreNotMadeAndLeaveTheWidgetAsItWas) {
  // The process holds its quota of windows: every kind of creation answers
  // false and leaves no window; with room again each is made as ever.
  CTestWidget parent;
  Make(parent, top_, C2DRectangle(0, 0, 200, 100));
  Pollux::Graphics::C2DEmptyGraphics nothing;
  // The reference form of dynamic_cast throws for an object without the interface, so a wrong
  // entry in the table fails the test loudly instead of yielding a null pointer.
  const auto inParent = [&](IObject& widget) { return dynamic_cast<IChildCreate&>(widget).CreateInWidget(&parent); };
  const struct {
    const char* name;
    std::function<IObject*()> make;
    // Runs twice on the same object in each round, first with the quota used up and then with room
    // again, so it must not depend on a first call.
    std::function<bool(IObject&)> create;
  } cases[] = {
      {"framework class", [] { return new CTestWidget; }, inParent},
      {"control", [] { return new CTestWidget; },
       [&](IObject& widget) {
         return dynamic_cast<CTestWidget&>(widget).CreateControl(0, WidgetTest::kClassName, "", WS_CHILD,
                                                                 parent.GetHandle());
       }},
      {"light-widget host",
       [&] { return new CLightWidgetAdapter(new LightWidgets::CGraphicsLightWidget(&nothing, false), true); },
       inParent},
      {"tooltip", [] { return new Widgets::CTooltip(false); }, inParent},
      {"top-level window", [] { return new CFrameWindow; },
       [](IObject& widget) { return dynamic_cast<CFrameWindow&>(widget).Create(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes ownership of the raw pointer from make. The object goes at the end of the round, so
    // the next round takes its window count without it.
    std::unique_ptr<IObject> widget(c.make());
    const auto exists = [&] { return dynamic_cast<ISystemObject&>(*widget).IsCreated(); };
    widget->SetSize(C2DSize(40, 30));
    const int windows = Win32TestDriver::CountWindows();
    // The quota equals the number of windows that exist now, so even one more is refused: with 3
    // windows open the quota is 3.
    Win32TestDriver::SetWindowQuota(windows);
    const bool created = c.create(*widget);
    // Put back before the checks, because the second creation further down needs room. This is why
    // the result is held in a variable first.
    Win32TestDriver::SetWindowQuota(Win32TestDriver::kDefaultWindowQuota);
    EXPECT_FALSE(created);
    EXPECT_FALSE(exists());
    EXPECT_EQ(Win32TestDriver::CountWindows(), windows);
    EXPECT_EQ(widget->GetSize(), C2DSize(40, 30));
    // Drawing the parent and laying the widget out ask for nothing.
    parent.Invalidate();
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    // Differs from the 40 x 30 set earlier, so the widget has a real change to handle while it has
    // no window. The count must still be the one taken before the failed attempt.
    widget->SetSize(C2DSize(50, 30));
    EXPECT_EQ(Win32TestDriver::CountWindows(), windows);
    EXPECT_TRUE(c.create(*widget));
    EXPECT_TRUE(exists());
  }
}

TEST_F(NativeWidgetTest, CreatesAChildOfTheFrameworkClassOnTopOfItsSiblings) {
  // Made first, so that the widget has a sibling it must be placed above.
  HWND plain = Create(WS_CHILD | WS_VISIBLE, top_, 0, 0, 20, 20);
  CTestWidget widget;
  widget.SetPosition(C2DPoint(10, 20));
  widget.SetSize(C2DSize(60, 30));
  // Set before there is a window: the state is stored and must show up as WS_DISABLED in the style
  // at creation.
  widget.SetEnabled(false);
  ASSERT_TRUE(widget.Create(top_, true, false, 0));
  HWND window = widget.GetHandle();
  // The cast makes both sides pointers to the same base class; with several bases, the address of
  // the whole object may differ from that of its IWidget part.
  EXPECT_EQ(GetFrameworkWidget(window), static_cast<IWidget*>(&widget));
  EXPECT_TRUE(EndsWith(widget.events.className, kChildWindowClassSuffix)) << widget.events.className;
  // A copy, since the second Create below reports its class name into the same field.
  const std::string className = widget.events.className;
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // The mask limits the comparison to the styles of interest. WS_CLIPCHILDREN follows the second
  // argument of Create: true here, while the call with false further down leaves it out.
  EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_DISABLED),
            WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_DISABLED);
  // GW_CHILD answers with the child at the top of the Z order and GW_HWNDNEXT with the one below
  // it, so the two lines together prove the order widget, then plain.
  EXPECT_EQ(GetWindow(top_, GW_CHILD), window);
  EXPECT_EQ(GetWindow(window, GW_HWNDNEXT), plain);
  EXPECT_EQ(widget.GetPositionInParent(), C2DPoint(10, 20));
  EXPECT_EQ(widget.GetClientSize(), C2DSize(60, 30));
  // The target hears of the creation first, then of the stored size and position, although both
  // were set before the window existed.
  EXPECT_EQ(widget.log, (Log{"Create", "Size 60x30", "Move"}));
  // The arrow is the widget's cursor.
  ASSERT_NE(widget.GetCursor(), nullptr);
  Win32TestDriver::CursorFacts cursor;
  ASSERT_TRUE(Win32TestDriver::ReadCursor(widget.GetCursor()->GetHandle(), cursor));
  EXPECT_EQ(cursor.systemId, 32512);  // IDC_ARROW

  // Creating again replaces the window; the class is reused quietly.
  widget.log.clear();
  ASSERT_TRUE(widget.Create(top_, false, false, 0));
  EXPECT_FALSE(IsWindow(window));
  // The old window is taken down before the new one is announced, so a target sees Destroy before
  // the next Create.
  EXPECT_EQ(widget.log.front(), "Destroy");
  EXPECT_EQ(GetWindowLongPtrA(widget.GetHandle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
  EXPECT_EQ(widget.events.className, className);
}

TEST_F(NativeWidgetTest, DoubleClicksArriveOnlyForAWidgetMadeWithTheOption) {
  for (bool option : {false, true}) {
    CTestWidget widget(option);
    ASSERT_TRUE(widget.Create(Adapt(top_)));
    widget.SetSize(C2DSize(50, 50));
    EXPECT_EQ(EndsWith(widget.events.className, kDoubleClickChildWindowClassSuffix), option);
    Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
    // A short step, so that the second click at the same place still counts as the second half of
    // a double click.
    Win32TestDriver::AdvanceVirtualClock(100);
    Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
    Pump();
    const long doubles = std::count(widget.log.begin(), widget.log.end(), "LeftDouble 5,5");
    const long presses = std::count(widget.log.begin(), widget.log.end(), "LeftDown 5,5");
    EXPECT_EQ(doubles, option ? 1 : 0) << option;
    // With the option, the second press arrives as LeftDouble in place of LeftDown, giving one of
    // each. Without it, both presses arrive as LeftDown.
    EXPECT_EQ(presses, option ? 1 : 2) << option;
    // Keeps the rounds apart in time, since the next one starts with a click at the same place.
    Win32TestDriver::AdvanceVirtualClock(1000);
  }
}

TEST_F(NativeWidgetTest, CreateControlAttachesAWindowOfAnotherClassOnTop) {
  HWND plain = Create(WS_CHILD | WS_VISIBLE, top_, 0, 0, 20, 20);
  CTestWidget widget;
  widget.SetSize(C2DSize(30, 20));
  widget.SetVisible(false);
  ASSERT_TRUE(widget.CreateControl(0, WidgetTest::kClassName, "text", WS_CHILD, top_));
  HWND control = widget.GetHandle();
  EXPECT_EQ(GetFrameworkWidget(control), static_cast<IWidget*>(&widget));
  // Neither the style passed in nor the stored invisible state asks for WS_VISIBLE.
  EXPECT_EQ(GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_EQ(GetWindow(top_, GW_CHILD), control);
  EXPECT_EQ(GetWindow(control, GW_HWNDNEXT), plain);
  // Messages now reach the widget, and what it leaves goes to the class's procedure.
  SendMessageA(control, WM_ENABLE, FALSE, 0);
  // The log was not cleared before, so this also shows that attaching a control records no Create,
  // Size or Move entry, unlike creation from the framework class.
  EXPECT_EQ(widget.log, (Log{"Disable"}));
  // The existing control is given up before the new one is known to work: after a failure the
  // widget has no window at all, not the old one.
  EXPECT_FALSE(widget.CreateControl(0, "NoSuchClass", "", WS_CHILD, top_));
  EXPECT_FALSE(IsWindow(control));
  EXPECT_FALSE(widget.IsCreated());
}

TEST_F(NativeWidgetTest, ReleaseOutsideAfterAPressInsideStaysInTheWidget) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(10, 10, 100, 50));
  widget.log.clear();
  // At counts from the parent's client area and the log from the widget's corner at (10, 10), so
  // (20, 20) is logged as 10,10 and (250, 150) as 240,140.
  Win32TestDriver::PressButton(MouseButton::Left, At(20, 20));
  Pump();
  EXPECT_EQ(GetCapture(), widget.GetHandle());
  EXPECT_EQ(GetFocus(), widget.GetHandle());
  Win32TestDriver::MovePointer(At(250, 150));
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(250, 150));
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Count(top_, WM_LBUTTONUP), 0);
  // The capture brings the move to the widget although the pointer is far outside its 100 x 50
  // area. That is why Enter appears there, and why the release still counts as a click.
  EXPECT_EQ(widget.log, (Log{"LeftDown 10,10", "FocusIn", "Enter 240,140", "Move 240,140", "Drag 240,140", "LeftUp 240,140", "LeftClick 240,140"}));
}

TEST_F(NativeWidgetTest, TheCaptureLastsUntilTheLastButtonIsReleased) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(0, 0, 100, 50));
  Win32TestDriver::PressButton(MouseButton::Left, At(5, 5));
  Win32TestDriver::PressButton(MouseButton::Right, At(5, 5));
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(5, 5));
  Pump();
  EXPECT_EQ(GetCapture(), widget.GetHandle());
  // A click is reported when its own button goes up, even while another button is down and holds
  // the capture.
  EXPECT_NE(std::find(widget.log.begin(), widget.log.end(), "LeftClick 5,5"), widget.log.end());
  Win32TestDriver::ReleaseButton(MouseButton::Right, At(5, 5));
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(widget.log.back(), "RightClick 5,5");

  // The member mouse target takes no capture.
  widget.ownMouse = false;
  Win32TestDriver::PressButton(MouseButton::Left, At(5, 5));
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  // Leaves no button pressed when the test ends.
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(5, 5));
  Pump();
}

TEST_F(NativeWidgetTest, EnteringHoveringAndLeavingReachTheTargetAndTheEvent) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(10, 10, 100, 50));
  WidgetTest::CCounter changes;
  widget.GetMouseOverChangedEvent().AddListener(changes);
  widget.log.clear();
  Win32TestDriver::MovePointer(At(20, 20));
  Pump();
  // A second move inside the widget is logged, but it is no new entering, so the event count stays
  // at 1.
  Win32TestDriver::MovePointer(At(21, 20));
  Pump();
  EXPECT_TRUE(widget.IsMouseOver());
  EXPECT_EQ(changes.count, 1);
  // Long enough at rest for a hover, which is reported at the last pointer position, 11,10.
  Win32TestDriver::AdvanceVirtualClock(400);
  Pump();
  // Outside the widget, which covers 10 to 110 across and 10 to 60 down.
  Win32TestDriver::MovePointer(At(200, 150));
  Pump();
  EXPECT_FALSE(widget.IsMouseOver());
  EXPECT_EQ(changes.count, 2);
  EXPECT_EQ(widget.log, (Log{"Enter 10,10", "Move 10,10", "Move 11,10", "Hover 11,10", "Leave"}));
  // The counter is declared after the widget and so is destroyed first; removing it keeps the
  // event from holding a listener that no longer exists.
  widget.GetMouseOverChangedEvent().RemoveListener(changes);
}

TEST_F(NativeWidgetTest, TheWheelReachesTheFocusedWidget) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(0, 0, 100, 50));
  widget.SetFocus(true);
  widget.log.clear();
  Win32TestDriver::TurnWheel(2 * WHEEL_DELTA, At(5, 5));
  Pump();
  // The target gets whole notches, not the raw delta: 2 * WHEEL_DELTA becomes 2.
  EXPECT_EQ(widget.log, (Log{"Wheel 2"}));
  EXPECT_EQ(Count(top_, WM_MOUSEWHEEL), 0);
}

TEST_F(NativeWidgetTest, AWidgetThatIsNotMouseSensitiveLetsTheClickThrough) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(0, 0, 100, 50));
  widget.SetMouseSensitive(false);
  widget.log.clear();
  Win32TestDriver::ClickButton(MouseButton::Left, At(5, 5));
  Pump();
  // Both halves of the click must reach the window below; the widget's hit test answers
  // HTTRANSPARENT, which makes the system look further down.
  EXPECT_EQ(Count(top_, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(top_, WM_LBUTTONUP), 1);
  EXPECT_TRUE(widget.log.empty());
  EXPECT_NE(GetFocus(), widget.GetHandle());
}

TEST_F(NativeWidgetTest, HitTestingFollowsSensitivityTransparencyGraphicsAndCapture) {
  // Declared before the widget that will point to it, so it outlives the widget.
  CRecordingGraphics graphics(Pollux::Graphics::CRGBColor(255, 0, 0), true);
  graphics.hitArea = C2DRectangle(0, 0, 10, 10);
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(20, 20, 100, 50));
  const auto answer = [&](int x, int y) {
    // WM_NCHITTEST carries screen coordinates. The widget lies at (20, 20) in its parent, whose
    // client area starts at (100, 100) on the screen, so widget point (5, 5) is sent as (125,
    // 125).
    return SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(120 + x, 120 + y));
  };
  struct Case {
    const char* name;
    bool sensitive;
    bool withGraphics;
    float opacity;
    bool captured;
    LRESULT inside;   // at (5, 5), inside the graphics' hit area
    LRESULT outside;  // at (50, 30)
    bool transparent;
  };
  // Sensitivity is decided first: without it even (5, 5) is let through, inside the 10 x 10 hit
  // area or not. Capture comes next and claims every point tried. Only then do transparent
  // graphics decide by their hit area, which holds (5, 5) but not (50, 30). Without graphics there
  // is nothing to ask, so a translucent widget is still hit.
  const Case cases[] = {
      {"opaque without graphics", true, false, 1.0f, false, HTCLIENT, HTCLIENT, false},
      {"not mouse-sensitive", false, false, 1.0f, false, HTTRANSPARENT, HTTRANSPARENT, false},
      {"transparent graphics", true, true, 1.0f, false, HTCLIENT, HTTRANSPARENT, true},
      {"transparent graphics, captured", true, true, 1.0f, true, HTCLIENT, HTCLIENT, true},
      {"translucent without graphics", true, false, 0.5f, false, HTCLIENT, HTCLIENT, true},
      {"translucent, not mouse-sensitive", false, true, 0.5f, false, HTTRANSPARENT, HTTRANSPARENT, true},
  };
  for (const Case& c : cases) {
    widget.SetMouseSensitive(c.sensitive);
    widget.graphics = c.withGraphics ? &graphics : nullptr;
    widget.SetOpacity(c.opacity);
    if (c.captured) SetCapture(widget.GetHandle());
    EXPECT_EQ(answer(5, 5), c.inside) << c.name;
    EXPECT_EQ(answer(50, 30), c.outside) << c.name;
    EXPECT_EQ(widget.IsTransparent(), c.transparent) << c.name;
    // Runs in every round, so the capture of one case cannot change the answers of the next.
    ReleaseCapture();
  }
  // A top-level window (without WS_CHILD) is never transparent, even while
  // it still lies in its parent.
  widget.graphics = &graphics;
  widget.SetMouseSensitive(true);
  SetWindowLongPtrA(widget.GetHandle(), GWL_STYLE, WS_POPUP);
  // The last case left the opacity at 0.5 and the graphics are transparent as well, so either
  // would make a child window transparent; only the missing WS_CHILD turns the answer to false.
  EXPECT_FALSE(widget.IsTransparent());
  // The point lies outside the 10 x 10 hit area, so the graphics are not asked for a top-level
  // window.
  EXPECT_TRUE(widget.IsHit(C2DPoint(50, 30)));
}

// Four kinds of window, each framed with WS_BORDER and sized 50 x 40: a
// child window in its parent, a pop-up without parent, a pop-up given a
// parent by SetParent, and a child window taken out of its parent. What a
// widget on each answers, and what the handle facade answers for a window
// without one, follow WS_CHILD: a child window is a part of its parent's
// picture, any other window is top-level, wherever it lies.
TEST_F(NativeWidgetTest, ChildAndTopLevelAnswersFollowWsChildForEveryKindOfWindow) {
  // A second top-level window that can hold activation and focus while the window under test is
  // inactive.
  HWND elsewhere = Create(WS_POPUP | WS_VISIBLE, nullptr, 600, 100, 100, 100);
  CTestWidget other;
  Make(other, top_, C2DRectangle(150, 100, 100, 80));
  struct Kind {
    const char* name;
    bool child;     // WS_CHILD
    bool inParent;  // a parent in the window tree (top_)
  };
  const Kind kinds[] = {{"(a) a child window in its parent", true, true},
                        {"(b) a pop-up without parent", false, false},
                        {"(c) a pop-up given a parent", false, true},
                        {"(d) a child window taken out", true, false}};
  // Restyled and placed at (10, 10) in its parent's client area, or on the
  // screen, 50 x 40 outside.
  const auto shape = [&](HWND window, const Kind& kind) {
    // Replaces the whole style, which is why WS_VISIBLE is given again. The move comes last
    // because its coordinates count from the parent the window has by then.
    SetWindowLongPtrA(window, GWL_STYLE, (kind.child ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_BORDER);
    SetParent(window, kind.inParent ? top_ : nullptr);
    MoveWindow(window, 10, 10, 50, 40, TRUE);
  };
  const auto outerSize = [](HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return C2DSize(rect.right - rect.left, rect.bottom - rect.top);
  };
  const auto parentInTree = [](HWND window) {
    // GetParent would answer with the owner for a WS_POPUP window. GA_PARENT gives the real parent
    // in the tree, which is the desktop for a window outside any other, and that is turned into
    // null.
    HWND parent = GetAncestor(window, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
  };
  // The border takes one pixel on each side: the client area of a 50 x 40 window starts at (1, 1)
  // and measures 48 x 38.
  const C2DRectangle frameOffset(1, 1, 48, 38);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const bool top = !kind.child;

    // A widget with opaque graphics that hit nowhere.
    CRecordingGraphics graphics(Pollux::Graphics::CRGBColor(0, 255, 0));
    CTestWidget widget;
    widget.graphics = &graphics;
    Make(widget, top_, C2DRectangle(10, 10, 50, 40));
    HWND window = widget.GetHandle();
    shape(window, kind);
    widget.SetOpacity(0.5f);
    // Half opacity takes two routes: a top-level window becomes layered and the system blends it,
    // while a child window reports itself transparent instead.
    EXPECT_EQ((GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, top);
    EXPECT_EQ(widget.IsTransparent(), !top);
    // The graphics hit nowhere, so a translucent child window is missed, while a top-level window
    // is hit without asking them.
    EXPECT_EQ(widget.IsHit(C2DPoint(5, 5)), top);
    widget.SetOpacity(1.0f);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // Gives top_ for (a), the window itself for (b) and (c), and null for (d), a child window with
    // no top-level window above it.
    HWND owner = kind.child ? (kind.inParent ? top_ : nullptr) : window;
    EXPECT_EQ(widget.GetOwnerWindowHandle(), owner);
    EXPECT_EQ(GetTopLevelAncestor(widget), owner);
    IWidget* parent = widget.GetParent();
    // Kind (c) answers null although it has a parent in the tree, since only a child window counts
    // as having one.
    EXPECT_EQ(parent ? parent->GetHandle() : nullptr, kind.child && kind.inParent ? top_ : nullptr);
    widget.SetSize(C2DSize(50, 40));
    // For a top-level window the size means the client area, so the border is added: 50 + 2 by 40
    // + 2. For a child window it means the outer size, border included.
    EXPECT_EQ(outerSize(window), top ? C2DSize(52, 42) : C2DSize(50, 40));
    EXPECT_EQ(widget.GetClientRectangle(), top ? C2DRectangle(0, 0, 50, 40) : frameOffset);
    // Focus on mouse over while the top-level window is not active: a
    // top-level window takes it, a child window does not.
    widget.SetFocusOnMouseOver(true);
    SetActiveWindow(elsewhere);
    SetFocus(elsewhere);
    // Sent straight to the window, so the real pointer position plays no part.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus() == window, top);
    widget.SetFocusOnMouseOver(false);
    // Returns activation to the usual window, so that the next kind does not start with the other
    // one active.
    SetActiveWindow(top_);
    widget.SetParent(&other);
    // Only a child window moves to the new parent. For the others the call changes nothing: (b)
    // stays without a parent and (c) stays in top_.
    EXPECT_EQ(parentInTree(window), kind.child ? other.GetHandle() : (kind.inParent ? top_ : nullptr));
    widget.Destroy();

    // A window without a widget, through the facade.
    HWND plain = Create(WS_CHILD | WS_VISIBLE, top_);
    shape(plain, kind);
    EXPECT_EQ(NativeWindow::GetParentWindow(plain), kind.child && kind.inParent ? top_ : nullptr);
    // The widget's window is destroyed by now; its old handle serves only as a value that means
    // "the window itself", for which this kind must answer with plain.
    EXPECT_EQ(NativeWindow::GetTopLevelWindow(plain), owner == window ? plain : owner);
    EXPECT_EQ(NativeWindow::GetPosition(plain), kind.child && kind.inParent ? C2DPoint(10, 10) : C2DPoint(0, 0));
    // The same split as for the widget: client size for a top-level window, 50 - 2 by 40 - 2, and
    // outer size for a child window.
    EXPECT_EQ(NativeWindow::GetSize(plain), top ? C2DSize(48, 38) : C2DSize(50, 40));
    EXPECT_EQ(NativeWindow::GetClientRectangle(plain), top ? C2DRectangle(0, 0, 48, 38) : frameOffset);
    NativeWindow::MoveBy(plain, Pollux::Core::C2DVector(5, 5));
    // MoveBy shifts a child window from (10, 10) to (15, 15) and leaves a top-level one where it
    // was.
    EXPECT_EQ(NativeWindow::GetPositionInParent(plain), top ? C2DPoint(10, 10) : C2DPoint(15, 15));
    NativeWindow::SetSize(plain, C2DSize(50, 40));
    EXPECT_EQ(outerSize(plain), top ? C2DSize(52, 42) : C2DSize(50, 40));
    NativeWindow::SetParent(plain, other.GetHandle());
    EXPECT_EQ(parentInTree(plain), kind.child ? other.GetHandle() : (kind.inParent ? top_ : nullptr));
    DestroyWindow(plain);
  }
}

TEST_F(NativeWidgetTest, AKeyTheWidgetRefusesTravelsUpToTheTopLevelWindow) {
  CTestWidget outer;
  Make(outer, top_, C2DRectangle(0, 0, 200, 100));
  CTestWidget inner;
  Make(inner, outer.GetHandle(), C2DRectangle(10, 10, 50, 50));
  inner.keyboard.wants = false;
  inner.SetFocus(true);
  // Cleared after the focus was set, so that the logs hold only what the key causes.
  outer.log.clear();
  inner.log.clear();
  Win32TestDriver::PressKey('A');
  Pump();
  EXPECT_EQ(inner.log, Log{});
  // 65 is the code of 'A'. The inner widget logs nothing for a key it refuses, and the outer one
  // takes it, which ends the journey.
  EXPECT_EQ(outer.log, (Log{"KeyDown 65"}));

  // Refused by both: the top-level window receives the same message, and the
  // chain ends there.
  outer.keyboard.wants = false;
  outer.log.clear();
  // The qualified name reaches the message log function in WidgetTest, not the Log alias at the
  // top. Emptying it lets the count below start from zero.
  WidgetTest::Log().clear();
  PostMessageA(inner.GetHandle(), WM_KEYDOWN, 'B', 0x00300001);
  Pump();
  ASSERT_EQ(Count(top_, WM_KEYDOWN), 1);
  EXPECT_TRUE(outer.log.empty());
  MSG message;
  // Looks for a message to any window of this thread without removing it. An empty queue shows
  // that the top-level window did not send the key on again.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));

  // The member keyboard target leaves the dialog code to the window; any
  // other one asks for every key.
  EXPECT_EQ(SendMessageA(inner.GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  inner.ownKeyboard = false;
  EXPECT_EQ(SendMessageA(inner.GetHandle(), WM_GETDLGCODE, 0, 0), 0);
}

TEST_F(NativeWidgetTest, ARefusedKeyKeepsItsParameters) {
  CTestWidget widget;
  Make(widget, top_, C2DRectangle(0, 0, 50, 50));
  widget.keyboard.wants = false;
  WidgetTest::Log().clear();
  // Sent directly, so the widget has refused the key by the time the call returns.
  SendMessageA(widget.GetHandle(), WM_CHAR, 'x', 0x002D0001);
  MSG message{};
  // The refused key waits in the parent's queue, so it was posted, not sent. It is taken out here
  // without Pump, which would dispatch it before its parameters could be read.
  ASSERT_TRUE(PeekMessageA(&message, top_, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('x'));
  EXPECT_EQ(message.lParam, 0x002D0001);
}

}  // namespace
