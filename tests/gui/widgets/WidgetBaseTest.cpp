// The widget root and base: state kept without a window, opacity, the
// immediate update, work handed to the window's thread, the message filter's
// reflection and cursor, and detaching at WM_NCDESTROY.
#include "gui/services/WindowProperties.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/WidgetIterator.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using WidgetTest::CCounter;
using WidgetTest::Count;
using WidgetTest::Pump;

// A native widget that never made a window.
class CWindowlessWidget : public CWidgetBase {
 public:
  // Both overrides are empty, so a widget of this class ignores these two settings, also once
  // CCountingWidget has attached it to a window.
  void SetPaintOnEraseBackground(bool) override {}
  void SetOffscreenType(int) override {}
};

using WidgetBaseTest = WidgetTest::WindowFixture;

// One widget goes through all the steps in order: size and place, then notifications, then
// opacity. Each step starts from the values the step before it left.
TEST_F(WidgetBaseTest, WithoutWindowTheStoredStateAnswers) {
  CWindowlessWidget widget;
  EXPECT_EQ(widget.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(widget.GetClientSize(), C2DSize(0, 0));
  widget.SetSize(C2DSize(100, 20));
  EXPECT_EQ(widget.GetSize(), C2DSize(100, 20));
  EXPECT_EQ(widget.GetClientSize(), C2DSize(100, 20));
  EXPECT_EQ(widget.GetClientRectangle(), C2DRectangle(0, 0, 100, 20));
  widget.SetPosition(C2DPoint(5, 6));
  widget.Move(C2DVector(2, -1));
  // Move adds to the stored position: (5, 6) plus (2, -1) gives (7, 5). With no window the
  // position in the parent is the same stored point.
  EXPECT_EQ(widget.GetPosition(), C2DPoint(7, 5));
  EXPECT_EQ(widget.GetPositionInParent(), C2DPoint(7, 5));
  EXPECT_FALSE(widget.IsCreated());
  // The visible flag is already on here, as the silent SetVisible(true) below shows; being on
  // screen needs a window as well.
  EXPECT_FALSE(widget.IsVisibleOnScreen());
  EXPECT_FALSE(widget.HitTest(C2DPoint(1, 1)));

  // Setters notify only changes.
  CCounter visibility, enabled, opacity;
  widget.GetVisibilityChangedEvent().AddListener(visibility);
  widget.GetEnabledChangedEvent().AddListener(enabled);
  widget.GetOpacityChangedEvent().AddListener(opacity);
  // Both flags start as true, so these two calls change nothing and must stay silent.
  widget.SetVisible(true);
  widget.SetEnabled(true);
  EXPECT_EQ(visibility.count, 0);
  EXPECT_EQ(enabled.count, 0);
  widget.SetVisible(false);
  widget.SetEnabled(false);
  EXPECT_EQ(visibility.count, 1);
  EXPECT_EQ(enabled.count, 1);
  EXPECT_FALSE(widget.IsVisible());

  // Opacity is clamped to [0, 1].
  widget.SetOpacity(1.5f);
  EXPECT_EQ(widget.GetOpacity(), 1.0f);
  // 1.5 is clamped to 1 before it is compared with the current opacity, which is already 1, so
  // nothing is notified.
  EXPECT_EQ(opacity.count, 0);
  widget.SetOpacity(-1.0f);
  EXPECT_EQ(widget.GetOpacity(), 0.0f);
  // NaN fails every ordered comparison, so a clamp made of plain comparisons can let it through.
  // The opacity must stay 0 and the count 1, from the single change from 1 to 0.
  widget.SetOpacity(std::nanf(""));
  EXPECT_EQ(widget.GetOpacity(), 0.0f);
  EXPECT_EQ(opacity.count, 1);
  // The counters are declared after the widget and so are destroyed before it. Removing them first
  // leaves the widget no listener that is gone.
  widget.GetVisibilityChangedEvent().RemoveListener(visibility);
  widget.GetEnabledChangedEvent().RemoveListener(enabled);
  widget.GetOpacityChangedEvent().RemoveListener(opacity);
}

TEST_F(WidgetBaseTest, OpacityLayersATopLevelWindowBelowOne) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 40, 30);
  CWidgetAdapter* widget = Adapt(window);
  widget->SetOpacity(0.5f);
  BYTE alpha = 0;
  EXPECT_NE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  // Half of 255 is 127.5, and the fraction is dropped, not rounded up.
  EXPECT_EQ(alpha, 127);
  widget->SetOpacity(1.5f);
  EXPECT_EQ(widget->GetOpacity(), 1.0f);
  // Full opacity takes the layered style off again; it does not just set alpha to 255.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(WidgetBaseTest, SizeAndPlaceGoToTheWindow) {
  // The caption makes the window larger than its client area, so the size check below can tell the
  // two apart.
  HWND parent = Create(WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, 100, 100, 300, 200);
  HWND child = Create(WS_CHILD | WS_VISIBLE, parent, 10, 20, 40, 30);
  CWidgetAdapter* top = Adapt(parent);
  CWidgetAdapter* widget = Adapt(child);
  widget->SetSize(C2DSize(60, 50));
  EXPECT_EQ(widget->GetSize(), C2DSize(60, 50));
  widget->Move(C2DVector(5, 5));
  // A child's position is in its parent's client area: (10, 20) plus (5, 5). The parent's own
  // place at (100, 100) does not enter into it.
  EXPECT_EQ(widget->GetPosition(), C2DPoint(15, 25));
  EXPECT_EQ(widget->GetParent(), top);
  EXPECT_EQ(widget->GetOwnerWindowHandle(), parent);
  // A top-level window's size is given as its client size.
  top->SetSize(C2DSize(200, 100));
  RECT client{};
  GetClientRect(parent, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(top->GetParent(), nullptr);
}

// A worker sizes and moves a widget while the window's thread serves it:
// the stored size and position are written on the window's thread alone
// (under ThreadSanitizer another thread's write shows), and end as the last
// call asked.
TEST_F(WidgetBaseTest, SizingAndMovingFromAWorkerLeavesTheStoreToTheWindowsThread) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
  HWND child = Create(WS_CHILD | WS_VISIBLE, parent, 10, 20, 40, 30);
  CWidgetAdapter* widget = Adapt(child);
  constexpr int kCalls = 200;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 1; i <= kCalls; ++i) {
      widget->SetSize(C2DSize(40 + i % 7, 30 + i % 5));
      widget->SetPosition(C2DPoint(i % 11, i % 13));
    }
    done = true;
  });
  // This thread has to keep pumping while the worker runs, since the window's changes are carried
  // out here. A bare join would leave them unserved.
  while (!done) {
    Pump();
    // The results are dropped on purpose: these reads are what a write from the worker would race
    // with under ThreadSanitizer.
    widget->GetSize();
    widget->GetPosition();
    std::this_thread::yield();
  }
  worker.join();
  // For 200 calls the remainders give size (44, 30) and position (2, 5). Nothing is pumped after
  // the join, so the last values must be in place once the loop and the worker have ended.
  EXPECT_EQ(widget->GetSize(), C2DSize(40 + kCalls % 7, 30 + kCalls % 5));
  EXPECT_EQ(widget->GetPosition(), C2DPoint(kCalls % 11, kCalls % 13));
}

TEST_F(WidgetBaseTest, ImmediateUpdatePostsOneUpdateUntilItHasRun) {
  HWND window = Create(WS_POPUP | WS_VISIBLE);
  // Messages left from creating and showing the window are drained before any update is counted.
  Pump();
  CWidgetAdapter* widget = Adapt(window);
  widget->SetImmediateUpdate(true);
  auto countUpdates = [] {
    int updates = 0;
    MSG message;
    // With both limits at 0x8001 only that message is taken and paints stay queued. Dispatching it
    // runs the update, which allows the next one to be posted.
    while (PeekMessageA(&message, nullptr, 0x8001, 0x8001, PM_REMOVE)) {
      ++updates;
      DispatchMessageA(&message);
    }
    return updates;
  };
  // Ten different rectangles are invalidated with no message handled in between, so they share one
  // pending update.
  for (int i = 0; i < 10; ++i) widget->InvalidateRect(C2DRectangle(i, 0, 5, 5));
  EXPECT_EQ(countUpdates(), 1);
  // The update ran (painting the window), so the next invalidation posts again.
  EXPECT_GT(Count(window, WM_PAINT), 0);
  widget->Invalidate();
  EXPECT_EQ(countUpdates(), 1);
  widget->SetImmediateUpdate(false);
  widget->Invalidate();
  EXPECT_EQ(countUpdates(), 0);
}

TEST_F(WidgetBaseTest, VisibilityAndEnablingFromAWorkerChangeTheWindowOnItsThread) {
  HWND window = Create(WS_POPUP | WS_VISIBLE);
  CWidgetAdapter* widget = Adapt(window);
  CCounter visibility;
  widget->GetVisibilityChangedEvent().AddListener(visibility);
  std::thread worker([widget] {
    widget->SetVisible(false);
    widget->SetEnabled(false);
  });
  // The join returns although this thread pumps nothing, so neither call may wait for the window's
  // thread. The window's own change stays queued until Pump below.
  worker.join();
  // Flags and notifications at once, the window's own change on its thread.
  EXPECT_FALSE(widget->IsVisible());
  EXPECT_FALSE(widget->IsEnabled());
  EXPECT_EQ(visibility.count, 1);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindowEnabled(window));
  Pump();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(IsWindowEnabled(window));
  // The loop below would pass without checking anything if no WM_ENABLE had been logged, so the
  // count is asserted first.
  ASSERT_EQ(Count(window, WM_ENABLE), 1);
  for (const auto& received : WidgetTest::Log()[window]) {
    if (received.message == WM_ENABLE) {
      EXPECT_EQ(received.thread, GetCurrentThreadId());
    }
  }
  // On the window's thread enabling acts at once.
  widget->SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(window));
  widget->GetVisibilityChangedEvent().RemoveListener(visibility);
}

TEST_F(WidgetBaseTest, NotificationsAreReflectedToTheirControls) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE);
  HWND control = Create(WS_CHILD | WS_VISIBLE, parent);
  Adapt(parent);
  NMHDR header{control, 7, 0};
  SendMessageA(parent, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header));
  // The reflected number is the message plus 0xBC00: WM_NOTIFY 0x004E gives 0xBC4E, WM_COMMAND
  // 0x0111 gives 0xBD11. The colour messages below follow the same sum.
  EXPECT_EQ(Count(control, 0xBC4E), 1);
  SendMessageA(parent, WM_COMMAND, 7, reinterpret_cast<LPARAM>(control));
  EXPECT_EQ(Count(control, 0xBD11), 1);
  // A null source or control is not sent to.
  NMHDR orphan{nullptr, 7, 0};
  SendMessageA(parent, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&orphan));
  SendMessageA(parent, WM_COMMAND, 7, 0);
  // The notification that was reflected and the orphan both reach the parent's own procedure:
  // reflecting WM_NOTIFY does not consume it.
  EXPECT_EQ(Count(parent, WM_NOTIFY), 2);

  // A control without framework widget gets the default colours.
  HDC dc = CreateCompatibleDC(nullptr);
  const LRESULT brush = SendMessageA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_EQ(Count(control, 0xBD33), 0);
  EXPECT_EQ(Count(parent, WM_CTLCOLOREDIT), 1);
  // One with a widget answers itself.
  Adapt(control);
  SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  EXPECT_EQ(Count(control, 0xBD38), 1);
  // Once the control has a widget, the colour message goes to it and stops there, unlike
  // WM_CTLCOLOREDIT above, which the parent's procedure still received.
  EXPECT_EQ(Count(parent, WM_CTLCOLORSTATIC), 0);
  DeleteDC(dc);
}

TEST_F(WidgetBaseTest, AWidgetWithACursorSetsItOnSetCursor) {
  HWND window = Create(WS_POPUP | WS_VISIBLE);
  CWidgetAdapter* widget = Adapt(window);
  const LPARAM inClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  // Starting with no cursor shown means the GetCursor check below can pass only if the widget has
  // set one.
  SetCursor(nullptr);
  // Without a cursor the window's default decides (no class cursor).
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), inClient);
  EXPECT_EQ(Count(window, WM_SETCURSOR), 1);
  std::unique_ptr<CCursor> hand(CCursor::CreateSystemCursor(kCursorHand));
  widget->SetCursor(hand.get());
  EXPECT_NE(widget->GetCursor(), hand.get());  // its own copy
  // The copy shares the system cursor with the original, so the count is 2 and both have the same
  // handle.
  EXPECT_EQ(hand->GetShareCount(), 2);
  EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), inClient), 1);
  EXPECT_EQ(GetCursor(), hand->GetHandle());
  // Still 1, from the message sent before the widget had a cursor: the second was answered by the
  // widget and never reached the window's procedure.
  EXPECT_EQ(Count(window, WM_SETCURSOR), 1);
  widget->SetCursor(nullptr);
  EXPECT_EQ(hand->GetShareCount(), 1);
}

// Counts what reaches the widget's own handling.
class CCountingWidget : public CWindowlessWidget {
 public:
  // Counted before the base handles it, so an event that detaches the widget is counted too.
  void HandleNativeEvent(INativeEvent& event) override {
    ++handled;
    CWidgetBase::HandleNativeEvent(event);
  }
  int handled = 0;
};

TEST_F(WidgetBaseTest, NcDestroyDetachesAndLateMessagesReachThePreviousProcedure) {
  HWND window = Create(WS_POPUP);
  CCountingWidget widget;
  widget.Attach(window);
  EXPECT_EQ(GetFrameworkWidget(window), static_cast<IWidget*>(&widget));
  // Attach puts another procedure in place of the window's own; detaching must restore PlainProc.
  EXPECT_NE(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&WidgetTest::PlainProc));
  CCounter destroyed;
  widget.GetDestroyedEvent().AddListener(destroyed);
  // Sent by hand, the message detaches the widget while the window still exists, so later messages
  // can be sent to it.
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  EXPECT_EQ(widget.GetHandle(), nullptr);
  EXPECT_FALSE(HasFrameworkWidget(window));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&WidgetTest::PlainProc));
  const int handled = widget.handled;
  SendMessageA(window, WM_USER, 0, 0);
  EXPECT_EQ(widget.handled, handled);
  EXPECT_EQ(Count(window, WM_USER), 1);

  // Attached again, the real destruction notifies and detaches too.
  widget.Attach(window);
  DestroyWindow(window);
  // The listener stays registered through both detaches, so this total covers the hand-sent
  // WM_NCDESTROY as well as the real destruction.
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(widget.GetHandle(), nullptr);
  widget.GetDestroyedEvent().RemoveListener(destroyed);
}

TEST_F(WidgetBaseTest, TimersRunOnTheirWindowAndChildrenAreWalkedInZOrder) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE);
  HWND first = Create(WS_CHILD | WS_VISIBLE, parent);
  HWND second = Create(WS_CHILD | WS_VISIBLE, parent);
  CWidgetAdapter* widget = Adapt(parent);
  CCounter tick;
  widget->GetTimerProvider().AddTimer(10, &tick);
  // The timer's id is the address of the command. The cast to ICommand matters, since a base class
  // can lie at another address than the whole object. Sending the message runs the tick at once,
  // without waiting for the 10 ms.
  SendMessageA(parent, WM_TIMER, reinterpret_cast<WPARAM>(static_cast<Pollux::Core::ICommand*>(&tick)), 0);
  EXPECT_EQ(tick.count, 1);
  widget->GetTimerProvider().RemoveTimer(&tick, false);

  // The first created is the topmost child.
  std::unique_ptr<Pollux::Containers::IIterator<IWidget>> children(widget->CreateChildIterator());
  std::vector<HWND> order;
  // Only the parent was adapted in this test, yet the iterator gives a widget for each child
  // window.
  for (; !children->IsDone(); children->Next()) order.push_back(children->GetCurrent()->GetHandle());
  EXPECT_EQ(order, (std::vector<HWND>{first, second}));
  CWidgetIterator upwards(*widget);
  upwards.ResetToLast();
  ASSERT_FALSE(upwards.IsDone());
  EXPECT_EQ(upwards.GetCurrent()->GetHandle(), second);
  upwards.Previous();
  EXPECT_EQ(upwards.GetCurrent()->GetHandle(), first);
  upwards.Previous();
  // Stepping back past the topmost child ends the walk; it does not wrap round to the last.
  EXPECT_TRUE(upwards.IsDone());
}

}  // namespace
