// Windows of another thread met by an invalidation or a paint: their widgets
// are asked nothing, since their thread may detach and free them at any
// moment; such a window is invalidated through Win32 alone.
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/User.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace Pollux::GUI;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::CBareWidget;
using WidgetTest::CRecordingGraphics;
using WidgetTest::CTestWidget;

using OtherThreadWindowsTest = WidgetTest::NativeWidgetFixture;

std::tuple<LONG, LONG, LONG, LONG> UpdateOf(HWND window) {
  RECT update{0, 0, 0, 0};
  GetUpdateRect(window, &update, FALSE);
  return std::make_tuple(update.left, update.top, update.right, update.bottom);
}

// Runs body on a thread of its own. What body makes (windows, widgets) it
// keeps alive in its scope and hands over before it calls park, which
// returns once Release is called; meanwhile the thread pumps no message, so
// the update regions it owns stay as this thread leaves them.
class CParkedThread {
 public:
  using Body = std::function<void(const std::function<void()>& park)>;
  explicit CParkedThread(Body body) {
    m_thread = std::thread([this, body] {
      body([this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_parked = true;
        m_turned.notify_all();
        m_turned.wait(lock, [this] { return m_released; });
      });
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_turned.wait(lock, [this] { return m_parked; });
  }
  ~CParkedThread() { Release(); }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
      m_turned.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_turned;
  bool m_parked = false;
  bool m_released = false;
  std::thread m_thread;
};

// A transparent widget of another thread above a widget that changes: the
// part it covers is invalidated on its window, its widget not asked; a
// plain window of that thread, which shows nothing through, is left alone.
TEST_F(OtherThreadWindowsTest, AWindowAboveOfAnotherThreadIsInvalidatedThroughItsHandle) {
  CTestWidget parent, changed;
  Make(parent, top_, C2DRectangle(0, 0, 200, 150));
  Make(changed, parent.GetHandle(), C2DRectangle(10, 10, 40, 40));
  CRecordingGraphics glass(Pollux::Graphics::CRGBColor(255, 0, 0), true);
  CTestWidget* above = nullptr;
  HWND plain = nullptr;
  CParkedThread owner([&](const std::function<void()>& park) {
    CTestWidget widget;
    widget.graphics = &glass;
    Make(widget, parent.GetHandle(), C2DRectangle(30, 30, 40, 40));
    HWND window = CreateWindowExA(0, WidgetTest::kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 30, 30,
                                  parent.GetHandle(), nullptr, WidgetTest::kInstance, nullptr);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    above = &widget;
    plain = window;
    park();
  });
  HWND aboveWindow = above->GetHandle();
  ValidateRect(aboveWindow, nullptr);
  ValidateRect(plain, nullptr);
  changed.InvalidateRect(C2DRectangle(0, 0, 40, 40));
  EXPECT_EQ(UpdateOf(aboveWindow), std::make_tuple(0, 0, 20, 20));
  EXPECT_EQ(UpdateOf(plain), std::make_tuple(0, 0, 0, 0));
  EXPECT_TRUE(above->invalidated.empty());
  owner.Release();
}

// A transparent widget of another thread holding a transparent child, over
// a widget that changes, under a parent invalidated whole, and around a
// widget of this thread inside it that moves: the part each meets is
// invalidated on the window of that thread and on its child, through Win32
// alone; neither widget is asked anything.
TEST_F(OtherThreadWindowsTest, AChangeUnderAWidgetOfAnotherThreadReachesItsTransparentChildren) {
  CTestWidget parent, changed;
  Make(parent, top_, C2DRectangle(0, 0, 200, 150));
  Make(changed, parent.GetHandle(), C2DRectangle(10, 10, 40, 40));
  CRecordingGraphics glass(Pollux::Graphics::CRGBColor(255, 0, 0), true);
  CTestWidget* outer = nullptr;
  CTestWidget* inner = nullptr;
  CParkedThread owner([&](const std::function<void()>& park) {
    CTestWidget widget, child;
    widget.graphics = &glass;
    child.graphics = &glass;
    Make(widget, parent.GetHandle(), C2DRectangle(0, 0, 100, 100));
    Make(child, widget.GetHandle(), C2DRectangle(5, 5, 60, 60));
    outer = &widget;
    inner = &child;
    park();
  });
  HWND outerWindow = outer->GetHandle();
  HWND innerWindow = inner->GetHandle();
  const auto validate = [&] {
    ValidateRect(outerWindow, nullptr);
    ValidateRect(innerWindow, nullptr);
  };

  validate();
  changed.InvalidateRect(C2DRectangle(0, 0, 40, 40));
  EXPECT_EQ(UpdateOf(outerWindow), std::make_tuple(10, 10, 50, 50));
  EXPECT_EQ(UpdateOf(innerWindow), std::make_tuple(5, 5, 45, 45));

  validate();
  parent.InvalidateRectRecursive(C2DRectangle(0, 0, 200, 150), false);
  EXPECT_EQ(UpdateOf(outerWindow), std::make_tuple(0, 0, 100, 100));
  EXPECT_EQ(UpdateOf(innerWindow), std::make_tuple(0, 0, 60, 60));

  // A widget of this thread inside the other thread's widget moves over
  // the child: its new place is redrawn in the child too.
  CTestWidget moving;
  Make(moving, outerWindow, C2DRectangle(70, 70, 20, 20));
  validate();
  moving.SetPosition(C2DPoint(30, 30));
  EXPECT_EQ(UpdateOf(innerWindow), std::make_tuple(25, 25, 45, 45));
  moving.Destroy();
  EXPECT_TRUE(outer->invalidated.empty());
  EXPECT_TRUE(inner->invalidated.empty());
  owner.Release();
}

// Two threads attach and detach a widget on a visible pop-up of their own,
// over and over; a third makes a transparent widget under whichever pop-up
// is there, invalidates it and paints it, which climbs to the pop-up and
// draws what lies under the widget. The third reads nothing of the
// pop-ups' widgets, which their threads free at each detach: under
// ThreadSanitizer, a read of one shows.
TEST_F(OtherThreadWindowsTest, WidgetsInvalidatedAndPaintedUnderAWidgetOfAnotherThreadThatComesAndGoes) {
  std::atomic<int> painted{0};
  WidgetTest::CAttachingThreads attachers(
      500,
      [](int which) {
        return CreateWindowExA(0, WidgetTest::kClassName, "", WS_POPUP | WS_VISIBLE, 400 + 60 * which, 0, 50, 50,
                               nullptr, nullptr, WidgetTest::kInstance, nullptr);
      },
      [](CBareWidget&) { WidgetTest::Pump(); });
  std::thread maker([&] {
    CRecordingGraphics glass(Pollux::Graphics::CRGBColor(0, 0, 255), true);
    while (attachers.Attaching()) {
      for (int which = 0; which < 2; ++which) {
        HWND popup = attachers.Popup(which);
        if (!popup) continue;
        CTestWidget widget;
        widget.graphics = &glass;
        widget.SetPosition(WidgetTest::C2DPoint(5, 5));
        widget.SetSize(WidgetTest::C2DSize(20, 20));
        if (!widget.Create(popup, true, false, 0)) continue;
        widget.InvalidateRect(C2DRectangle(0, 0, 10, 10));
        widget.Invalidate();
        UpdateWindow(widget.GetHandle());
        WidgetTest::Pump();
        ++painted;
      }
    }
  });
  maker.join();
  attachers.Stop();
  EXPECT_GT(painted.load(), 0);
}

}  // namespace
