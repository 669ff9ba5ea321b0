// The tab widget: pages made the first time their tab shows, selection kept
// until the window exists, presses on the control, and what goes with the tabs.
#include "graphics/bitmaps/Bitmap.h"
#include "gui/controls/TabWidget.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/Controls.h"

#include <memory>

namespace {

using namespace Pollux::GUI;
using Pollux::GUI::Widgets::CTabWidget;
using WidgetTest::C2DPoint;
using WidgetTest::C2DSize;
using WidgetTest::CTestWidget;
using WidgetTest::Pump;
using Log = std::vector<std::string>;

// A page that writes its visibility changes, and its deletion, into a log.
class CPage : public CTestWidget {
 public:
  // The page listens to its own visibility event from construction on, so changes made while it is
  // being added to a tab are logged too.
  CPage(Log& log, std::string name) : log_(log), name_(std::move(name)), visibility_(this, &CPage::OnVisibility) {
    ownMouse = ownKeyboard = ownEvents = false;
    GetVisibilityChangedEvent().AddListener(visibility_);
  }
  // The listener leaves before visibility_ is destroyed and before the base destructor runs, so
  // whatever the latter does to the visibility is not logged and a deletion leaves just its
  // "delete" line.
  ~CPage() override {
    GetVisibilityChangedEvent().RemoveListener(visibility_);
    log_.push_back("delete " + name_);
  }
  // Asks Windows, which also requires the parents to be visible. IsVisible is the widget's own
  // flag and can be true while no window exists.
  bool Shown() const { return IsCreated() && IsWindowVisible(GetHandle()); }

 private:
  // The event passes no value, so the new state is read from the page; a log line therefore tells
  // the state after the change.
  void OnVisibility() { log_.push_back((IsVisible() ? "show " : "hide ") + name_); }

  Log& log_;
  std::string name_;
  Pollux::Core::TCommand<CPage> visibility_;
};

// The tab widget fills a framework parent that fills the top-level window, so
// the control's notifications come back to it.
class TabWidgetTest : public WidgetTest::NativeWidgetFixture {
 protected:
  void SetUp() override {
    NativeWidgetFixture::SetUp();
    parent_.ownMouse = parent_.ownKeyboard = parent_.ownEvents = false;
    Make(parent_, top_, WidgetTest::C2DRectangle(0, 0, 300, 200));
  }
  // The tabs have to go here rather than with the members: owned pages write to log_ as they are
  // deleted, and log_, declared last, is destroyed before tabs_. The parent's window goes after
  // its child's, and the pump then clears what both left in the queue.
  void TearDown() override {
    tabs_.reset();
    parent_.Destroy();
    Pump();
    NativeWidgetFixture::TearDown();
  }
  // Kept out of SetUp so that a test can choose the order: tabs added before the window exists, or
  // after.
  void CreateTabs() {
    tabs_->SetSize(C2DSize(300, 200));
    ASSERT_TRUE(tabs_->Create(&parent_));
  }
  // The centre of a tab on the screen.
  POINT TabCentre(int index) {
    std::vector<Win32TestDriver::TabFacts> tabs;
    EXPECT_TRUE(Win32TestDriver::ReadTabs(tabs_->GetHandle(), tabs));
    // Tab rectangles are relative to the control, which lies at the origin of its parent and so of
    // the top-level window; they need no offset before At. An index without a tab makes at() throw
    // instead of reading past the end.
    const RECT& r = tabs.at(static_cast<size_t>(index)).rect;
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  CTestWidget parent_;
  std::unique_ptr<CTabWidget> tabs_ = std::make_unique<CTabWidget>();
  Log log_;
};

TEST_F(TabWidgetTest, TheFirstTabOfACreatedControlShowsItsPageTheOthersWaitUntilSelected) {
  EXPECT_EQ(tabs_->GetSize(), C2DSize(200, 200));
  CreateTabs();
  CPage one(log_, "one"), two(log_, "two");
  tabs_->AddTab(&one, "One", false);
  tabs_->AddTab(&two, "Two", false);
  Pump();
  EXPECT_EQ(tabs_->GetTabCount(), 2);
  EXPECT_EQ(tabs_->GetCurrentTab(), 0);
  EXPECT_TRUE(one.Shown());
  EXPECT_EQ(GetParent(one.GetHandle()), tabs_->GetHandle());
  // Adding a tab that is not current only hides its page; the page's window is not made until the
  // tab is selected.
  EXPECT_FALSE(two.IsCreated());
  EXPECT_FALSE(two.IsVisible());

  tabs_->SelectTab(1);
  Pump();
  EXPECT_EQ(tabs_->GetCurrentTab(), 1);
  EXPECT_TRUE(two.Shown());
  EXPECT_FALSE(one.Shown());
  // "hide two" comes from AddTab, as a page starts visible and its tab was not current. The other
  // two lines come from SelectTab. Page one logs no "show", since it was already flagged visible
  // when its tab was added.
  EXPECT_EQ(log_, (Log{"hide two", "hide one", "show two"}));

  // No tab selected shows no page.
  log_.clear();
  tabs_->SelectTab(-1);
  Pump();
  EXPECT_EQ(tabs_->GetCurrentTab(), -1);
  EXPECT_FALSE(one.Shown());
  EXPECT_FALSE(two.Shown());
  // Page one was hidden by the earlier switch, so only page two changes.
  EXPECT_EQ(log_, (Log{"hide two"}));
}

TEST_F(TabWidgetTest, ASelectionBeforeTheWindowIsKeptAndCreateMakesTheTabsAndSelectsIt) {
  CPage one(log_, "one"), two(log_, "two"), three(log_, "three");
  // The index is accepted although there are no tabs yet, and it decides which of the pages added
  // below stays visible.
  tabs_->SelectTab(1);
  EXPECT_EQ(tabs_->GetCurrentTab(), 1);
  tabs_->AddTab(&one, "One", false);
  tabs_->AddTab(&two, "Two", false);
  tabs_->AddTab(&three, "Three", false);
  EXPECT_FALSE(one.IsCreated());
  EXPECT_FALSE(two.IsCreated());
  // Only the flag is set; the window follows in CreateTabs.
  EXPECT_TRUE(two.IsVisible());

  CreateTabs();
  Pump();
  std::vector<Win32TestDriver::TabFacts> tabs;
  ASSERT_TRUE(Win32TestDriver::ReadTabs(tabs_->GetHandle(), tabs));
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[2].title, "Three");
  EXPECT_EQ(tabs_->GetCurrentTab(), 1);
  // Compares the native control's own selection with the widget's, as the two are kept separately
  // until the window exists.
  EXPECT_EQ(SendMessageA(tabs_->GetHandle(), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(two.Shown());
  EXPECT_FALSE(one.IsCreated());
  EXPECT_FALSE(three.IsCreated());
}

TEST_F(TabWidgetTest, WithoutAChoiceBeforeTheWindowTheFirstTabShows) {
  CPage one(log_, "one"), two(log_, "two");
  tabs_->AddTab(&one, "One", false);
  tabs_->AddTab(&two, "Two", false);
  CreateTabs();
  Pump();
  EXPECT_EQ(tabs_->GetCurrentTab(), 0);
  EXPECT_TRUE(one.Shown());
  EXPECT_FALSE(two.IsCreated());
}

TEST_F(TabWidgetTest, APressOnAnotherTabHidesTheOldPageBeforeShowingTheNewOne) {
  CreateTabs();
  CPage one(log_, "one"), two(log_, "two");
  tabs_->AddTab(&one, "One", false);
  tabs_->AddTab(&two, "Two", false);
  Pump();
  // Drops the "hide two" that AddTab logged, leaving only what the press causes.
  log_.clear();

  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, TabCentre(1));
  Pump();
  EXPECT_EQ(tabs_->GetCurrentTab(), 1);
  EXPECT_EQ(log_, (Log{"hide one", "show two"}));
  EXPECT_TRUE(two.Shown());
  EXPECT_FALSE(one.Shown());

  // Back again: the page made before is shown, not made anew.
  const HWND made = two.GetHandle();
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, TabCentre(0));
  Pump();
  EXPECT_TRUE(one.Shown());
  EXPECT_FALSE(two.Shown());
  // An equal handle shows that hiding a page keeps its window, so the state of the controls on it
  // survives a switch.
  EXPECT_EQ(two.GetHandle(), made);
}

TEST_F(TabWidgetTest, RemovingTheTabsDestroysOnlyOwnedPagesAndTheImageList) {
  CreateTabs();
  // The count covers lists made elsewhere too, so the test compares differences and not absolute
  // numbers.
  const int listsBefore = Win32TestDriver::CountImageLists();
  Pollux::Graphics::CDIBBitmap picture(C2DSize(16, 16), 32);
  std::unique_ptr<Pollux::Graphics::IImage> image(picture.CreateImage());
  CPage kept(log_, "kept");
  // With true the widget takes over the page and deletes it. The image is only lent: the
  // unique_ptr still owns it.
  tabs_->AddTab(new CPage(log_, "owned"), "Owned", true, image.get());
  tabs_->AddTab(&kept, "Kept", false);
  // A null page adds no tab, so the count below stays 2.
  tabs_->AddTab(nullptr, "Refused", false);
  EXPECT_EQ(tabs_->GetTabCount(), 2);
  EXPECT_EQ(Win32TestDriver::CountImageLists(), listsBefore + 1);
  std::vector<Win32TestDriver::TabFacts> tabs;
  ASSERT_TRUE(Win32TestDriver::ReadTabs(tabs_->GetHandle(), tabs));
  ASSERT_EQ(tabs.size(), 2u);
  // An index into the image list: the first picture gets 0, and -1 marks a tab without one.
  EXPECT_EQ(tabs[0].image, 0);
  EXPECT_EQ(tabs[1].image, -1);

  log_.clear();
  tabs_->RemoveAllTabs();
  // No line for "kept": a page that is not owned outlives its tab and stays with the test.
  EXPECT_EQ(log_, (Log{"delete owned"}));
  EXPECT_EQ(tabs_->GetTabCount(), 0);
  EXPECT_EQ(tabs_->GetCurrentTab(), -1);
  EXPECT_EQ(Win32TestDriver::CountImageLists(), listsBefore);
  ASSERT_TRUE(Win32TestDriver::ReadTabs(tabs_->GetHandle(), tabs));
  EXPECT_TRUE(tabs.empty());

  // The destructor removes the tabs too.
  tabs_->AddTab(new CPage(log_, "last"), "Last", true);
  log_.clear();
  // Runs the destructor while log_ still exists; the reset in TearDown then finds an empty pointer
  // and does nothing.
  tabs_.reset();
  EXPECT_EQ(log_, (Log{"delete last"}));
}

TEST_F(TabWidgetTest, MultiLineIsTheControlsStyleBit) {
  EXPECT_FALSE(tabs_->IsMultiLine());
  CreateTabs();
  tabs_->SetMultiLine(true);
  EXPECT_TRUE(tabs_->IsMultiLine());
  EXPECT_NE(GetWindowLongA(tabs_->GetHandle(), GWL_STYLE) & TCS_MULTILINE, 0);
  // Read after the change to show that switching one style bit left the others in place.
  EXPECT_NE(GetWindowLongA(tabs_->GetHandle(), GWL_STYLE) & WS_TABSTOP, 0);
  tabs_->SetMultiLine(false);
  EXPECT_FALSE(tabs_->IsMultiLine());
}

}  // namespace
