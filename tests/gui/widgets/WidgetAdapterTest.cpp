// Foreign-window adapters: one per window, gone with their window, released
// by the registry at unload; the handle facade's widget branches; default
// buttons made of adapters.
#include "gui/services/DefaultButtonManager.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/interfaces/Window.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;
using WidgetTest::CCounter;
using WidgetTest::Count;
using WidgetTest::Pump;

using WidgetAdapterTest = WidgetTest::WindowFixture;

TEST_F(WidgetAdapterTest, AWindowAskedForTwiceGivesTheSameAdapter) {
  HWND window = Create(WS_POPUP);
  IWidget* widget = GetWidgetForWindow(window);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(GetWidgetForWindow(window), widget);
  EXPECT_EQ(GetFrameworkWidget(window), widget);
  EXPECT_EQ(widget->GetHandle(), window);
  EXPECT_EQ(CountRegisteredAdapters(), 1);
  EXPECT_EQ(GetWidgetForWindow(nullptr), nullptr);
}

TEST_F(WidgetAdapterTest, AnotherThreadsWindowGetsNoAdapter) {
  std::mutex mutex;
  std::condition_variable changed;
  HWND foreign = nullptr;
  bool done = false;
  std::thread owner([&] {
    HWND window = CreateWindowExA(0, WidgetTest::kClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  WidgetTest::kInstance, nullptr);
    std::unique_lock<std::mutex> lock(mutex);
    foreign = window;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
    lock.unlock();
    DestroyWindow(window);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return foreign != nullptr; });
  }
  EXPECT_EQ(GetWidgetForWindow(foreign), nullptr);
  EXPECT_FALSE(HasFrameworkWidget(foreign));
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    changed.notify_all();
  }
  owner.join();
}

TEST_F(WidgetAdapterTest, AnAdapterGoesWithItsWindowAndTheRegistryReleasesTheRest) {
  HWND gone = Create(WS_POPUP);
  HWND kept = Create(WS_POPUP);
  HWND other = Create(WS_POPUP);
  CCounter goneDeleted, keptDeleted, otherDeleted;
  Adapt(gone)->GetDeletedEvent().AddListener(goneDeleted);
  Adapt(kept)->GetDeletedEvent().AddListener(keptDeleted);
  Adapt(other)->GetDeletedEvent().AddListener(otherDeleted);
  EXPECT_EQ(CountRegisteredAdapters(), 3);
  DestroyWindow(gone);
  EXPECT_EQ(goneDeleted.count, 1);
  EXPECT_EQ(CountRegisteredAdapters(), 2);
  // Destroy through the widget itself: the adapter goes once the call is done.
  GetWidgetForWindow(other)->Destroy();
  EXPECT_FALSE(IsWindow(other));
  EXPECT_EQ(otherDeleted.count, 1);

  ReleaseRegisteredAdapters();
  EXPECT_EQ(keptDeleted.count, 1);
  EXPECT_EQ(CountRegisteredAdapters(), 0);
  // The window lives on with its own procedure.
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_FALSE(HasFrameworkWidget(kept));
  EXPECT_EQ(GetWindowLongPtrA(kept, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&WidgetTest::PlainProc));
  SendMessageA(kept, WM_USER, 0, 0);
  EXPECT_EQ(Count(kept, WM_USER), 1);
}

TEST_F(WidgetAdapterTest, TheFacadeActsOnTheWidgetAndReadsTheProperties) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 200, 200);
  HWND child = Create(WS_CHILD | WS_VISIBLE, parent, 10, 20, 40, 30);
  EXPECT_FALSE(HasFrameworkWidget(child));
  IWidget* widget = GetWidgetForWindow(child);
  EXPECT_TRUE(HasFrameworkWidget(child));
  EXPECT_EQ(GetWindowForHandle(child), nullptr);

  NativeWindow::SetVisible(child, false);
  EXPECT_FALSE(widget->IsVisible());
  EXPECT_TRUE(IsWindowVisible(child));  // the widget hides it through its invoker
  Pump();
  EXPECT_FALSE(IsWindowVisible(child));
  widget->SetPosition(C2DPoint(12, 22));
  EXPECT_EQ(NativeWindow::GetPosition(child), C2DPoint(12, 22));
  // The widget's hit test: the point as given.
  EXPECT_TRUE(NativeWindow::HitTest(child, C2DPoint(300, 200)));
  EXPECT_GE(Count(child, WM_NCHITTEST), 1);
}

// A child window: the facade's Win32 answers, before the window has a
// widget, and the widget's answers agree on its parent, place, size, client
// area and top-level window; moving it by the facade moves it in its
// parent's client area. A pop-up given a parent by SetParent answers as a
// top-level window (NativeWidgetTest).
TEST_F(WidgetAdapterTest, TheFacadeAndTheWidgetAgreeOnAChildWindow) {
  using Pollux::Core::C2DRectangle;
  using Pollux::Core::C2DSize;
  HWND host = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
  struct SAnswers {
    C2DPoint inParent, position, onScreen;
    C2DSize size;
    C2DRectangle client;
    HWND parent, top;
  };
  const auto facade = [](HWND window) {
    return SAnswers{NativeWindow::GetPositionInParent(window), NativeWindow::GetPosition(window),
                    NativeWindow::GetScreenPosition(window),   NativeWindow::GetSize(window),
                    NativeWindow::GetClientRectangle(window),  NativeWindow::GetParentWindow(window),
                    NativeWindow::GetTopLevelWindow(window)};
  };
  const auto expectSame = [](const SAnswers& a, const SAnswers& b, const char* what) {
    EXPECT_EQ(a.inParent, b.inParent) << what;
    EXPECT_EQ(a.position, b.position) << what;
    EXPECT_EQ(a.onScreen, b.onScreen) << what;
    EXPECT_EQ(a.size, b.size) << what;
    EXPECT_EQ(a.client, b.client) << what;
    EXPECT_EQ(a.parent, b.parent) << what;
    EXPECT_EQ(a.top, b.top) << what;
  };
  HWND window = Create(WS_CHILD | WS_VISIBLE, host, 0, 0, 40, 30);
  MoveWindow(window, 10, 20, 40, 30, TRUE);
  NativeWindow::MoveBy(window, Pollux::Core::C2DVector(5, 5));
  const SAnswers plain = facade(window);
  expectSame(plain,
             SAnswers{C2DPoint(15, 25), C2DPoint(15, 25), C2DPoint(115, 125), C2DSize(40, 30),
                      C2DRectangle(0, 0, 40, 30), host, host},
             "through Win32");
  IWidget* widget = Adapt(window);
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->GetParent(), nullptr);
  expectSame(
      SAnswers{widget->GetPositionInParent(), widget->GetPosition(), widget->GetScreenPosition(), widget->GetSize(),
               widget->GetClientRectangle(), widget->GetParent()->GetHandle(), widget->GetOwnerWindowHandle()},
      plain, "through the widget");
  expectSame(facade(window), plain, "through the facade over the widget");
  DestroyWindow(window);
}

// A push button made of an adapter: records what it is told.
class CTestButton : public CWidgetAdapter, public IButton {
 public:
  explicit CTestButton(HWND window) : CWidgetAdapter(window) {}
  void SetDefault(bool isDefault) override { told.push_back(isDefault); }
  void Click() override {}
  std::vector<bool> told;
};

TEST_F(WidgetAdapterTest, DefaultButtonsFollowTheFocusAndDeletedButtonsAreForgotten) {
  HWND top = Create(WS_POPUP | WS_VISIBLE);
  auto* first = new CTestButton(Create(WS_CHILD | WS_VISIBLE, top));
  auto* second = new CTestButton(Create(WS_CHILD | WS_VISIBLE, top));
  {
    CDefaultButtonManager manager;
    manager.SetDefaultButton(first);
    manager.SetDefaultButton(first);
    EXPECT_EQ(first->told, (std::vector<bool>{true, false, true}));
    manager.SetDefaultButton(second);
    first->told.clear();
    // A registered button that takes the focus becomes the default.
    first->SetFocus(true);
    EXPECT_EQ(manager.GetDefaultButton(), first);
    EXPECT_EQ(first->told.back(), true);
    // Deleted before the manager: forgotten, never called again.
    delete second;
    first->SetFocus(true);
    EXPECT_EQ(manager.GetDefaultButton(), first);
  }
  delete first;
}

}  // namespace
