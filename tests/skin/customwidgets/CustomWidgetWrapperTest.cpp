// The light widget around a custom widget: drawing, hit test, transparency
// and size through the view, the redraws the widget asks for, and the end of
// its life.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/windows/FrameWindow.h"
#include "skin/customwidgets/CustomWidgetWrapper.h"
#include "testdriver/Clock.h"
#include "tests/skin/customwidgets/support/RecordingCustomWidget.h"

using namespace CustomWidgetTest;
using Pollux::AppEngine::CCustomWidgetWrapper;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;

namespace {

// A 32-bit picture filled with one colour, and its surface.
struct CPicture {
  explicit CPicture(const C2DSize& size) : bitmap(size, 32), surface(bitmap.CreateDrawSurface(nullptr)) {
    surface->SetFillColor(CRGBColor(10, 20, 30));
    surface->FillRectangle(C2DRectangle(C2DPoint(0, 0), size));
  }
  uint32_t Pixel(int x, int y) const {
    const auto* bits = static_cast<const uint32_t*>(bitmap.GetBits());
    return bits[static_cast<size_t>(bitmap.GetSize().height - 1 - y) * bitmap.GetSize().width + x] & 0x00FFFFFFu;
  }
  Pollux::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
};

TEST(CustomWidgetWrapperTest, WithoutAViewNothingIsDrawnOrHitAndOnlyTheSizeIsStored) {
  for (const bool withWidget : {false, true}) {
    SCOPED_TRACE(withWidget ? "a widget without view" : "no widget");
    CJournal journal;
    CCustomWidgetWrapper wrapper(withWidget ? new CRecordingWidget(journal, "", false, 30, 20, true) : nullptr);
    wrapper.SetSize(C2DSize(40, -5));
    EXPECT_EQ(C2DSize(40, 0), wrapper.GetSize());
    EXPECT_TRUE(wrapper.IsTransparent());
    EXPECT_FALSE(wrapper.GetOwnGraphics()->HitTest(C2DPoint(1, 1)));
    EXPECT_FALSE(wrapper.HitTest(C2DPoint(1, 1)));
    CPicture picture(C2DSize(40, 10));
    const uint32_t before = picture.Pixel(5, 5);
    wrapper.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
    EXPECT_EQ(before, picture.Pixel(5, 5));
    EXPECT_TRUE(journal.entries.empty());
  }
}

TEST(CustomWidgetWrapperTest, TheViewDrawsIsSizedAndAnswersHitTestsAndTransparency) {
  CJournal journal;
  auto* widget = new CRecordingWidget(journal, "", true, 30, 20, true);
  CCustomWidgetWrapper wrapper(widget);

  // Each dimension reaches the view raised to 0; the stored size follows the
  // graphics base.
  wrapper.SetSize(C2DSize(-3, 7));
  EXPECT_EQ((std::vector<std::string>{"width 0", "height 7"}), journal.entries);
  EXPECT_EQ(C2DSize(0, 7), wrapper.GetSize());
  wrapper.SetSize(C2DSize(50, 40));
  EXPECT_EQ(C2DSize(50, 40), wrapper.GetSize());

  journal.entries.clear();
  CPicture picture(C2DSize(50, 40));
  wrapper.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ((std::vector<std::string>{"draw"}), journal.entries);
  EXPECT_EQ(picture.surface->GetHandle(), journal.drawnInto);

  journal.entries.clear();
  EXPECT_TRUE(wrapper.GetOwnGraphics()->HitTest(C2DPoint(5, 6)));
  EXPECT_FALSE(wrapper.GetOwnGraphics()->HitTest(C2DPoint(12, 3)));
  EXPECT_EQ((std::vector<std::string>{"hit 5,6", "hit 12,3"}), journal.entries);

  EXPECT_FALSE(wrapper.GetOwnGraphics()->IsTransparent());
  widget->View().transparent = true;
  EXPECT_TRUE(wrapper.GetOwnGraphics()->IsTransparent());
  EXPECT_EQ(widget, wrapper.GetCustomWidget());
}

TEST(CustomWidgetWrapperTest, OnceDisconnectedTheWidgetIsAskedNothingAndThenDestroyed) {
  CJournal journal;
  {
    CCustomWidgetWrapper wrapper(new CRecordingWidget(journal, "", true, 30, 20, true));
    Pollux::Core::IDisconnect& disconnect = wrapper;
    disconnect.Disconnect();
    disconnect.Disconnect();
    EXPECT_EQ(nullptr, wrapper.GetCustomWidget());
    wrapper.SetSize(C2DSize(10, 10));
    EXPECT_EQ(C2DSize(10, 10), wrapper.GetSize());
    EXPECT_TRUE(wrapper.IsTransparent());
    EXPECT_FALSE(wrapper.GetOwnGraphics()->HitTest(C2DPoint(1, 1)));
    CPicture picture(C2DSize(10, 10));
    wrapper.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
    EXPECT_EQ(1, journal.widgetsAlive);
  }
  EXPECT_EQ((std::vector<std::string>{"disconnect", "destroyed"}), journal.entries);
  EXPECT_EQ(0, journal.widgetsAlive);
}

// A window whose content is a 200 x 150 opaque root light widget with the
// wrapper at (20, 30), 60 x 40.
class CustomWidgetWrapperWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    window.reset(new Pollux::GUI::CFrameWindow);
    window->SetPosition(C2DPoint(100, 100));
    ASSERT_TRUE(window->Create(nullptr));
    root = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
        new Pollux::Graphics::CColorDrawer(CRGBColor(255, 255, 255), false), true);
    root->SetSize(C2DSize(200, 150));
    widget = new CRecordingWidget(journal, "", true, 30, 20, true);
    wrapper = new CCustomWidgetWrapper(widget);
    wrapper->SetPosition(C2DPoint(20, 30));
    wrapper->SetSize(C2DSize(60, 40));
    root->AddChild(wrapper, true);
    host.reset(new Pollux::GUI::CLightWidgetAdapter(root, true));
    ASSERT_TRUE(host->CreateInWindow(*window));
    host->SetSize(C2DSize(200, 150));
  }
  void TearDown() override {
    host.reset();
    window.reset();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Win32TestDriver::UseVirtualClock(false);
    Pollux::GUI::ReleaseRegisteredAdapters();
  }

  CJournal journal;
  std::unique_ptr<Pollux::GUI::CFrameWindow> window;
  Pollux::GUI::LightWidgets::CGraphicsLightWidget* root = nullptr;
  CRecordingWidget* widget = nullptr;
  CCustomWidgetWrapper* wrapper = nullptr;
  std::unique_ptr<Pollux::GUI::CLightWidgetAdapter> host;
};

TEST_F(CustomWidgetWrapperWindowTest, ARedrawTheWidgetAsksForInvalidatesOnlyThatRectangle) {
  HWND handle = host->GetHandle();
  ASSERT_TRUE(ValidateRect(handle, nullptr));
  Pollux::AppEngine::IAppGuiNotifier& notifier = *wrapper;
  notifier.InvalidateRect(5, 5, 10, 10);

  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(SIMPLEREGION, GetUpdateRgn(handle, update, FALSE));
  RECT box{};
  GetRgnBox(update, &box);
  DeleteObject(update);
  EXPECT_EQ(25, box.left);
  EXPECT_EQ(35, box.top);
  EXPECT_EQ(35, box.right);
  EXPECT_EQ(45, box.bottom);
}

// The custom widget's look changes and it asks for its redraw through its
// notifier; then a widget below it asks for a redraw of its whole self. What
// reaches the host window is what remains once the siblings drawn after it,
// walked one by one, have cut what they hide: nothing under an opaque custom
// widget, all of it under a transparent one.
TEST_F(CustomWidgetWrapperWindowTest, ALookChangedThroughTheNotifierCutsWhatTheWalkCuts) {
  // The wrapper goes above a widget that lies wholly under it.
  ASSERT_TRUE(root->RemoveChild(wrapper));
  auto* below = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
      new Pollux::Graphics::CColorDrawer(CRGBColor(0, 0, 255), false), true);
  below->SetPosition(C2DPoint(30, 40));
  below->SetSize(C2DSize(20, 10));
  root->AddChild(below, true);
  root->AddChild(wrapper, true);
  HWND handle = host->GetHandle();
  const struct {
    bool transparentBefore, transparentAfter;
    const char* name;
  } changes[] = {{true, false, "transparent to opaque"},
                 {false, true, "opaque to transparent"},
                 {false, false, "opaque, redrawn"},
                 {true, true, "transparent, redrawn"}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    // Shown again with the look before: the wrapper is placed afresh.
    wrapper->SetVisible(false);
    widget->View().transparent = change.transparentBefore;
    wrapper->SetVisible(true);
    widget->View().transparent = change.transparentAfter;
    Pollux::AppEngine::IAppGuiNotifier& notifier = *wrapper;
    notifier.InvalidateRect(0, 0, 60, 40);
    ASSERT_TRUE(ValidateRect(handle, nullptr));

    // The walk: every sibling after the widget, in order.
    C2DRectangle left(below->GetPosition(), below->GetSize());
    std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> sibling(root->CreateChildIterator());
    bool after = false;
    for (sibling->Reset(); !sibling->IsDone(); sibling->Next()) {
      if (after) Pollux::GUI::CLightWidget::SubtractCoveredArea(left, *sibling->GetCurrent());
      after = after || sibling->GetCurrent() == below;
    }
    EXPECT_EQ(left.width > 0 && left.height > 0, change.transparentAfter);

    below->Invalidate();
    RECT box{};
    const bool reached = GetUpdateRect(handle, &box, FALSE) != FALSE;
    EXPECT_EQ(reached, left.width > 0 && left.height > 0);
    if (reached) {
      EXPECT_EQ(box.left, left.x);
    }
  }
}

}  // namespace
