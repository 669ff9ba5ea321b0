// The process's part of the widgets' filings: widgets come and go on their
// threads while other threads make and reparent windows under them, and at
// library unload the window events stop whatever is still attached.
#include "gui/widgets/ChildWindowEvents.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/User.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Pollux::GUI;
using WidgetTest::C2DRectangle;
using WidgetTest::CBareWidget;
using WidgetTest::CTestWidget;

constexpr char kQuietClass[] = "ChildWindowEventsQuiet";

// Plain windows that any thread may make: their procedure keeps no log.
class ChildWindowEventsTest : public WidgetTest::NativeWidgetFixture {
 protected:
  void SetUp() override {
    NativeWidgetFixture::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = WidgetTest::kInstance;
    wc.lpszClassName = kQuietClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    NativeWidgetFixture::TearDown();
    EXPECT_TRUE(UnregisterClassA(kQuietClass, WidgetTest::kInstance));
  }
  static HWND Quiet(DWORD style, HWND parent, int x = 0, int y = 0) {
    return CreateWindowExA(0, kQuietClass, "", style, x, y, 8, 8, parent, nullptr, WidgetTest::kInstance, nullptr);
  }
};

// Two threads attach and detach a widget on a pop-up of their own, over and
// over, asking their filing each time; a third makes windows under those
// pop-ups, gives them from one to the other, makes widgets there, and
// destroys them. The third never reads the others' window properties, which
// their threads free at each detach: under ThreadSanitizer, a read of one
// shows.
TEST_F(ChildWindowEventsTest, WidgetsComeAndGoWhileAnotherThreadMakesWindowsUnderThem) {
  std::atomic<int> answered{0};
  WidgetTest::CAttachingThreads attachers(
      1000, [](int which) { return Quiet(WS_POPUP, nullptr, 400 + 20 * which, 0); },
      [&](CBareWidget& widget) {
        std::vector<CWidgetBase::SChildMet> met;
        if (widget.FindChildrenMeeting(C2DRectangle(0, 0, 8, 8), CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove,
                                       true, met))
          ++answered;
      });
  std::thread maker([&] {
    for (int round = 0; attachers.Attaching(); ++round) {
      for (int which = 0; which < 2; ++which) {
        HWND parent = attachers.Popup(which), other = attachers.Popup(1 - which);
        if (!parent || !other) continue;
        HWND child = Quiet(WS_CHILD, parent);
        if (child) {
          SetParent(child, other);
          DestroyWindow(child);
        }
        if (round % 8 == 0) {
          // A widget of this thread under the other thread's window.
          CTestWidget widget;
          widget.SetSize(WidgetTest::C2DSize(4, 4));
          widget.Create(parent, true, false, 0);
        }
      }
    }
  });
  maker.join();
  attachers.Stop();
  // The filing on each pop-up answered in some rounds at least: a window
  // made meanwhile only kept it from answering until it was gone.
  EXPECT_GT(answered.load(), 0);
}

// At library unload the window events stop, whatever widgets are still
// attached: the hooks are gone, no filing answers (the walk does), and the
// widgets still detach afterwards. The next attach hears them again.
TEST_F(ChildWindowEventsTest, AtUnloadTheEventsStopWhateverIsStillAttached) {
  CTestWidget parent, child;
  Make(parent, top_, C2DRectangle(0, 0, 100, 100));
  Make(child, parent.GetHandle(), C2DRectangle(10, 10, 20, 20));
  std::vector<CWidgetBase::SChildMet> met;
  const C2DRectangle all(0, 0, 100, 100);
  ASSERT_TRUE(parent.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  EXPECT_EQ(met.size(), 1u);
  EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), 2);

  ReleaseChildWindowEvents();
  EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), 0);
  EXPECT_FALSE(parent.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  EXPECT_NE(Create(WS_CHILD | WS_VISIBLE, parent.GetHandle(), 50, 50, 10, 10), nullptr);
  child.Destroy();
  EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), 0);

  // Widgets attached afterwards hear them again; those attached before
  // cannot know what was missed, and leave their questions to the walk.
  CTestWidget another, inside;
  Make(another, top_, C2DRectangle(100, 0, 100, 100));
  Make(inside, another.GetHandle(), C2DRectangle(10, 10, 20, 20));
  EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), 2);
  EXPECT_TRUE(another.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  EXPECT_EQ(met.size(), 1u);
  EXPECT_FALSE(parent.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  inside.Destroy();
  another.Destroy();
  EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), 0);
}

}  // namespace
