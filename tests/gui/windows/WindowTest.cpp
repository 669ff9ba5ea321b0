// Top-level windows: state kept before creation, the window classes,
// attaching and detaching, keys, Tab, the modal loop, content fitting,
// centring, timers and the window's invoker.
#include "gui/services/WindowProperties.h"
#include "gui/widgets/CustomWidget.h"
#include "gui/widgets/WidgetAdapter.h"
#include "tests/gui/windows/support/WindowTestSupport.h"

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using WindowTest::CCounter;
using WindowTest::CRecordingWindow;
using WindowTest::CTestButton;
using WindowTest::Pump;

using WindowsTest = WindowTest::WindowFixture;

// Follows one object from before it has a window to after, to show which settings are merely
// stored and which act on a live window. Create carries over title and position, while the opacity
// stays a stored number until it is set again.
TEST_F(WindowsTest, StateBeforeCreationAndTheDefaultSize) {
  CRecordingWindow window;
  EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(window.GetClientSize(), C2DSize(0, 0));
  EXPECT_FALSE(window.IsCreated());

  CCounter opacity;
  window.GetOpacityChangedEvent().AddListener(opacity);
  // Values are clamped to 0..1 before they are compared with the stored one. 1.5 becomes 1.0,
  // which is already the value of a new window, so no event is raised.
  window.SetOpacity(1.5f);
  EXPECT_EQ(window.GetOpacity(), 1.0f);
  EXPECT_EQ(opacity.count, 0);
  window.SetOpacity(-1.0f);
  EXPECT_EQ(window.GetOpacity(), 0.0f);
  // Clamped to 0.0 again, which is no change, so the count stays at 1 from the call before.
  window.SetOpacity(-1.0f);
  EXPECT_EQ(opacity.count, 1);
  window.SetOpacity(0.5f);
  EXPECT_EQ(opacity.count, 2);
  // The counter is declared after the window and so is destroyed first; it has to leave the event
  // before that.
  window.GetOpacityChangedEvent().RemoveListener(opacity);

  window.SetTitle("Settings");
  window.SetPosition(C2DPoint(30, 40));
  ASSERT_TRUE(window.Create(nullptr));
  HWND handle = window.GetHandle();
  // Created without a size: the system's default; the stored opacity is not applied.
  EXPECT_EQ(window.GetSize(), C2DSize(800, 600));
  EXPECT_EQ(window.GetPosition(), C2DPoint(30, 40));
  // The stored value and the layered state are separate: GetOpacity still reports 0.5 while the
  // window is opaque.
  EXPECT_FALSE(window.IsTransparent());
  EXPECT_EQ(window.GetOpacity(), 0.5f);
  char text[32] = {};
  GetWindowTextA(handle, text, sizeof(text));
  EXPECT_STREQ(text, "Settings");
  // WS_VISIBLE is part of the mask because Create also shows the window; no SetVisible call came
  // before.
  EXPECT_EQ(GetWindowLongPtrA(handle, GWL_STYLE) & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE),
            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE);
  EXPECT_EQ(GetWindowForHandle(handle), static_cast<IWindow*>(&window));

  // Opacity set now makes the window layered; the size follows SetSize.
  window.SetOpacity(0.25f);
  EXPECT_TRUE(window.IsTransparent());
  window.SetSize(C2DSize(300, 200));
  EXPECT_EQ(window.GetSize(), C2DSize(300, 200));
  // SetSize gives the outer size. The frame takes 16 from the width and 8 + 31 = 39 from the
  // height, leaving a client area of 284 x 161.
  EXPECT_EQ(window.GetClientSize(), C2DSize(300 - 16, 200 - 8 - 31));
}

// On a created window SetVisible and SetEnabled change the object and raise the event at once, but
// the native window follows when the queue is pumped. Code that reads the native state straight
// after the call still sees the old one.
TEST_F(WindowsTest, VisibilityAndEnablingReachTheWindowThroughItsInvoker) {
  CRecordingWindow window;
  // Set before creation, the flag is applied by Create itself, so the check below needs no Pump.
  window.SetEnabled(false);
  ASSERT_TRUE(window.Create(nullptr));
  EXPECT_FALSE(IsWindowEnabled(window.GetHandle()));

  CCounter visibility;
  window.GetVisibilityChangedEvent().AddListener(visibility);
  window.SetVisible(false);
  window.SetEnabled(true);
  EXPECT_EQ(visibility.count, 1);  // at once
  // Still visible, since the queued change has not been dispatched yet.
  EXPECT_TRUE(IsWindowVisible(window.GetHandle()));
  Pump();
  EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
  EXPECT_TRUE(IsWindowEnabled(window.GetHandle()));
  window.GetVisibilityChangedEvent().RemoveListener(visibility);
}

// Each way of creating: the class it registers and the extended style.
struct WindowKind {
  const char* name;
  std::function<bool(CWindow&)> create;
  std::function<Pollux::Core::CCharString()> className;
  // The expected value of the WS_EX_TOOLWINDOW bit alone. Zero means that this bit is absent, not
  // that the window has no extended style.
  LONG_PTR extendedStyle;
};

// The loop never goes through this Create; the table's functions call the base's creation methods
// directly.
class CPlainWindow : public CWindow {
 public:
  bool Create(HWND owner) override { return CreateFrameWindow(owner, 0, 0); }
};

TEST_F(WindowsTest, EachKindUsesItsClassAndExtendedStyle) {
  // The frame kind passes WS_EX_TOOLWINDOW itself, to show that a caller's extended style gets
  // through; the tool kind gets the same bit without asking. Both use the frame class.
  const WindowKind kinds[] = {
      {"frame", [](CWindow& w) { return w.CreateFrameWindow(nullptr, 0, WS_EX_TOOLWINDOW); },
       &GetFrameWindowClassName, WS_EX_TOOLWINDOW},
      {"tool", [](CWindow& w) { return w.CreateToolWindow(nullptr); }, &GetFrameWindowClassName, WS_EX_TOOLWINDOW},
      {"dialog", [](CWindow& w) { return w.CreateDialogWindow(nullptr, 0); }, &GetDialogWindowClassName, 0},
  };
  for (const WindowKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    CPlainWindow window;
    ASSERT_TRUE(kind.create(window));
    EXPECT_EQ(GetWindowLongPtrA(window.GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, kind.extendedStyle);
    // The class exists under its name: a plain window of it goes to DefWindowProcA.
    HWND plain = CreateWindowExA(0, kind.className().GetCString(), "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_NE(plain, nullptr);
    // Sharing the class is not enough to be taken for a framework window: the lookup finds nothing
    // for a handle that no window object is attached to.
    EXPECT_EQ(GetWindowForHandle(plain), nullptr);
    DestroyWindow(plain);
  }
  // The loop would also pass if both functions returned the same name, so the difference is
  // checked separately.
  EXPECT_NE(GetFrameWindowClassName(), GetDialogWindowClassName());
}

// A refusal during creation makes Create return false and leaves no handle behind, so the same
// object can be created again once it accepts.
TEST_F(WindowsTest, RefusedCreationLeavesTheObjectUnattached) {
  CRecordingWindow window;
  window.acceptCreate = false;
  EXPECT_FALSE(window.Create(nullptr));
  EXPECT_FALSE(window.IsCreated());
  window.acceptCreate = true;
  EXPECT_TRUE(window.Create(nullptr));
}

TEST_F(WindowsTest, NcDestroyDetachesAndCreateAttachesAgain) {
  CRecordingWindow window;
  ASSERT_TRUE(window.Create(nullptr));
  HWND first = window.GetHandle();
  // Attaching made the window's own widget its content, not followed.
  ASSERT_NE(window.GetContentWidget(), nullptr);
  EXPECT_EQ(window.GetContentWidget()->GetHandle(), first);
  // Following this content would fit the frame around it, as with a real content widget, and 400 x
  // 300 would grow to 416 x 339.
  window.SetSize(C2DSize(400, 300));
  EXPECT_EQ(window.GetSize(), C2DSize(400, 300));

  CCounter destroyed;
  window.GetDestroyedEvent().AddListener(destroyed);
  window.Destroy();
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_FALSE(window.IsCreated());
  EXPECT_EQ(window.GetHandle(), nullptr);
  EXPECT_EQ(window.GetContentWidget(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  // The object keeps its state and makes a new window of the stored size.
  ASSERT_TRUE(window.Create(nullptr));
  // Compared with null and not with the first handle, because the system may reuse a handle value.
  EXPECT_NE(window.GetHandle(), nullptr);
  // The stored size wins over the 800 x 600 default that a window without a size gets.
  EXPECT_EQ(window.GetSize(), C2DSize(400, 300));
  EXPECT_EQ(GetWindowForHandle(window.GetHandle()), static_cast<IWindow*>(&window));
  window.GetDestroyedEvent().RemoveListener(destroyed);
}

TEST_F(WindowsTest, ReturnAndEscapeReachTheHandlingUnlessTheyAreTaken) {
  CRecordingWindow window;
  ASSERT_TRUE(window.Create(nullptr));
  // Key messages go to the focused window, so the taps below need this.
  window.SetFocus(true);
  Win32TestDriver::TapKey(VK_RETURN);
  Win32TestDriver::TapKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(window.keysHandled, (std::vector<int>{VK_RETURN, VK_ESCAPE}));
  // Escape does not close a window by default; SetCloseOnEscape turns that on further down.
  EXPECT_TRUE(window.IsCreated());

  // With a default button Return clicks it and goes no further.
  auto* button = new CTestButton(CreateChild(window.GetHandle()));
  window.GetDefaultButtonManager().SetDefaultButton(button);
  EXPECT_TRUE(button->isDefaultButton);
  window.keysHandled.clear();
  Win32TestDriver::TapKey(VK_RETURN);
  Pump();
  EXPECT_EQ(button->clicks, 1);
  EXPECT_TRUE(window.keysHandled.empty());

  // A default button deleted before the window object: forgotten, never clicked.
  delete button;
  Win32TestDriver::TapKey(VK_RETURN);
  Pump();
  // The list was cleared before the click and stayed empty through it, so this one entry is the
  // Return pressed after the deletion.
  EXPECT_EQ(window.keysHandled, (std::vector<int>{VK_RETURN}));

  window.SetCloseOnEscape(true);
  Win32TestDriver::TapKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(window.IsCreated());
}

TEST_F(WindowsTest, ContentDeletedBeforeTheWindowObjectLeavesNothingBehind) {
  // Held by pointer so that the test can choose whether the widget or the window object dies
  // first.
  auto window = std::make_unique<CRecordingWindow>();
  ASSERT_TRUE(window->Create(nullptr));
  auto* button = new CTestButton(CreateChild(window->GetHandle()));
  // False leaves ownership with the test, which is why it deletes the button itself.
  window->SetContentWidget(button, false);
  window->GetDefaultButtonManager().SetDefaultButton(button);
  delete button;  // with its window's content
  EXPECT_EQ(window->GetContentWidget(), nullptr);
  EXPECT_EQ(window->GetDefaultButtonManager().GetDefaultButton(), nullptr);
  window.reset();

  // An owned content goes with the window object.
  auto owner = std::make_unique<CRecordingWindow>();
  ASSERT_TRUE(owner->Create(nullptr));
  auto* owned = new CTestButton(CreateChild(owner->GetHandle()));
  owner->SetContentWidget(owned, true);
  owner->GetDefaultButtonManager().SetDefaultButton(owned);
  CCounter deleted;
  // The button is both content and default button, and a count of 1 shows that it is still deleted
  // once. The counter outlives the event because the owner is reset before the scope ends.
  owned->GetDeletedEvent().AddListener(deleted);
  owner.reset();
  EXPECT_EQ(deleted.count, 1);
}

TEST_F(WindowsTest, TheWindowFollowsItsContentWidgetsSize) {
  CRecordingWindow window;
  window.SetSize(C2DSize(300, 200));
  ASSERT_TRUE(window.Create(nullptr));
  CCustomWidget content;
  content.SetSize(C2DSize(100, 50));
  ASSERT_TRUE(content.CreateInWindow(window));
  EXPECT_EQ(window.GetContentWidget(), static_cast<IWidget*>(&content));
  EXPECT_EQ(GetParent(content.GetHandle()), window.GetHandle());
  // A change of the content's size fits the client area to it.
  content.SetSize(C2DSize(120, 60));
  EXPECT_EQ(window.GetClientSize(), C2DSize(120, 60));
  const C2DSize fitted = window.GetSize();
  EXPECT_EQ(fitted, C2DSize(120 + 16, 60 + 39));
  content.SetSize(C2DSize(130, 60));
  // Growing the content by 10 widens the window from 136 to 146; the height stays at 99.
  EXPECT_EQ(window.GetSize(), C2DSize(fitted.width + 10, fitted.height));
}

TEST_F(WindowsTest, TabFromTheWindowAndShiftTabWrapAround) {
  CRecordingWindow window;
  ASSERT_TRUE(window.Create(nullptr));
  // Framework children go to the top when made: the last made is GW_CHILD.
  HWND first = CreateChild(window.GetHandle(), WS_TABSTOP);
  // Plain children are raised by hand to give that order: from the top it is third, second, first.
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  HWND second = CreateChild(window.GetHandle(), WS_TABSTOP | WS_DISABLED);
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  HWND third = CreateChild(window.GetHandle(), WS_TABSTOP);
  SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  ASSERT_EQ(GetWindow(window.GetHandle(), GW_CHILD), third);

  window.SetFocus(true);
  Win32TestDriver::TapKey(VK_TAB);
  Pump();
  // With the focus on the window itself, Tab enters at the top child, the last one made.
  EXPECT_EQ(GetFocus(), third);

  // Tab walks on in creation order, passing over the disabled one.
  SetFocus(first);
  window.FocusNextTabStop();
  EXPECT_EQ(GetFocus(), third);

  // Shift+Tab from the first made wraps around to the last made.
  SetFocus(first);
  // FocusNextTabStop takes no direction argument, so Shift has to be held down in the key state
  // while it is called.
  Win32TestDriver::SetKeyDown(VK_LSHIFT, true);
  window.FocusNextTabStop();
  EXPECT_EQ(GetFocus(), third);
  window.FocusNextTabStop();
  EXPECT_EQ(GetFocus(), first);
  Win32TestDriver::SetKeyDown(VK_LSHIFT, false);
}

TEST_F(WindowsTest, EscapeEndsTheModalLoopAndGivesTheOwnerBack) {
  CRecordingWindow owner;
  ASSERT_TRUE(owner.Create(nullptr));
  CRecordingWindow dialog;
  dialog.SetCloseOnEscape(true);
  ASSERT_TRUE(dialog.CreateInWindow(owner));
  dialog.SetFocus(true);
  bool ownerDisabled = false;
  // RunModal blocks until the dialog ends, so whatever ends it must be queued beforehand. The step
  // runs once the loop is idle, the one moment when the owner's disabled state can be seen.
  Win32TestDriver::QueueIdleStep([&] {
    ownerDisabled = !IsWindowEnabled(owner.GetHandle());
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  dialog.RunModal(true);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
  EXPECT_EQ(GetFocus(), owner.GetHandle());
}

TEST_F(WindowsTest, AWindowDestroyedWhileTheLoopWaitsEndsTheLoop) {
  CRecordingWindow owner;
  ASSERT_TRUE(owner.Create(nullptr));
  CRecordingWindow dialog;
  ASSERT_TRUE(dialog.CreateInWindow(owner));
  // Served inside the wait, as a message sent from elsewhere is: nothing is
  // left in the queue to end the wait.
  Win32TestDriver::QueueIdleStep([&] { DestroyWindow(dialog.GetHandle()); });
  dialog.RunModal(true);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
  // The step was used up, so the window was destroyed from inside the loop's wait.
  EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
}

// A quit is meant for the whole thread: the modal loop returns without destroying its dialog and
// leaves WM_QUIT, exit code included, for the loop outside it.
TEST_F(WindowsTest, AQuitEndsTheModalLoopAndStaysInTheQueue) {
  CRecordingWindow dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  Win32TestDriver::QueueIdleStep([] { PostQuitMessage(3); });
  dialog.RunModal(true);
  EXPECT_TRUE(dialog.IsCreated());
  MSG message;
  // Taking the message out also keeps it from ending a later loop on this thread.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowsTest, CenterWindowOverTheOwnerOrTheScreen) {
  CRecordingWindow owner;
  owner.SetPosition(C2DPoint(100, 50));
  owner.SetSize(C2DSize(600, 400));
  ASSERT_TRUE(owner.Create(nullptr));

  struct Case {
    const char* name;
    bool owned;
    C2DSize size;
    C2DPoint expected;
  };
  // The owner spans 100..700 by 50..450. Centring a width of 200 gives x = 100 + (600 - 200) / 2 =
  // 300. A width of 900 would give 100 - 150 = -50, which is held at 0, while y is still 50 + 150
  // = 200. On the screen, 2000 x 1200 would give (-40, -60), and both are held at 0.
  const Case cases[] = {
      {"over the owner", true, C2DSize(200, 100), C2DPoint(100 + 200, 50 + 150)},
      {"over the screen", false, C2DSize(320, 80), C2DPoint((1920 - 320) / 2, (1080 - 80) / 2)},
      {"wider than the owner", true, C2DSize(900, 100), C2DPoint(0, 200)},
      {"larger than the screen", false, C2DSize(2000, 1200), C2DPoint(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingWindow window;
    window.SetSize(c.size);
    ASSERT_TRUE(window.Create(c.owned ? owner.GetHandle() : nullptr));
    CenterWindow(window);
    EXPECT_EQ(window.GetPosition(), c.expected);
  }
}

TEST_F(WindowsTest, TimersArmAtCreationAndTheInvokerRunsOnTheWindowThread) {
  CRecordingWindow window;
  CCounter tick;
  // There is no window to carry a timer yet; the provider keeps the request and arms it in Create.
  window.GetTimerProvider().AddTimer(50, &tick);
  ASSERT_TRUE(window.Create(nullptr));
  Win32TestDriver::AdvanceVirtualClock(50);
  Pump();
  EXPECT_EQ(tick.count, 1);

  class CThreadRecorder : public Pollux::Core::ICommand {
   public:
    explicit CThreadRecorder(DWORD* thread) : m_thread(thread) {}
    void Execute() override { *m_thread = GetCurrentThreadId(); }

   private:
    DWORD* m_thread;
  };
  // Zero stands for "has not run".
  DWORD ranOn = 0;
  bool accepted = false;
  std::thread worker([&] { accepted = window.GetThreadInvoker().InvokeAsync(new CThreadRecorder(&ranOn), true); });
  // Joining first makes it valid to read accepted, a plain bool written by the worker.
  worker.join();
  EXPECT_TRUE(accepted);
  // The worker has finished and the command still has not run: InvokeAsync queued it, and it waits
  // for the window's thread to pump.
  EXPECT_EQ(ranOn, 0u);
  Pump();
  EXPECT_EQ(ranOn, GetCurrentThreadId());
  window.GetTimerProvider().RemoveTimer(&tick, false);
}

}  // namespace
