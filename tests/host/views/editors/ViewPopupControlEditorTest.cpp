#include "host/views/editors/ViewPopupControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "host/views/dialogs/DialogView.h"
#include "host/views/editors/SliderControlEditor.h"
#include "host/views/popups/ViewPopupMenu.h"
#include "testdriver/Clock.h"
#include "tests/host/views/support/ItemLists.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int16_t kDialogId = 300;
constexpr int16_t kListId = 301;

// A control view that keeps every value set.
class ValueLog : public CControlView {
 public:
  ValueLog() { value_ = 0; }
  void SetValue(int32_t value) override {
    values.push_back(value);
    CControlView::SetValue(value);
  }
  std::vector<int32_t> values;
};

// A view that keeps the clicks the tree hands it.
class ClickLog : public TestView {
 public:
  ClickLog(std::vector<std::string>& log, const Rect& frame) : TestView(log, "clicked", frame) {}
  void TrackMouse(EventRecord* event, bool noTracking) override {
    clicks.push_back(*event);
    untracked.push_back(noTracking);
  }
  std::vector<EventRecord> clicks;
  std::vector<bool> untracked;
};

// The port sits on the screen at v 100, h 200: a local point (h, v) is the
// global (h + 200, v + 100).
constexpr Point kPortOnScreen = {100, 200};

class ViewPopups : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    port_ = HostTestDriver::NewPort({0, 0}, kPortOnScreen);
    // A 200 by 100 dialog with a horizontal slider (100 wide from h 10, at
    // v 10) on a control of its own.
    UseResources({DialogTemplateResource(kDialogId, R(40, 40, 140, 240), kListId),
                  ItemListResource(kListId, {{R(10, 10, 30, 110), 4, Text("!Slider(('sl01')('ctl9')())")}})});
  }
  void TearDown() override {
    root_.reset();
    ViewFixture::TearDown();
    EXPECT_THAT(HostTestDriver::LiveMenus(), IsEmpty());
    EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
  }
  // A pop-up in the frame on control 'ctl1', showing the dialog with the
  // slider as its first inner editor (unless told otherwise), attached to
  // the port.
  CViewPopupControlEditor& Popup(OSType inner = Code("sl01")) {
    root_ = std::make_unique<CPlugInView>();
    root_->SetSize(R(0, 0, 300, 400));
    control_ = new ValueLog;
    control_->SetId(Code("ctl1"));
    root_->AddSubView(control_, false);
    auto* popup = new CViewPopupControlEditor;
    popup->SetControlId(Code("ctl1"));
    popup->SetDialogId(kDialogId);
    popup->SetInnerEditorId(0, inner);
    popup->SetSize(R(10, 10, 30, 110));
    popup->SetEnabled(true);
    root_->AddSubView(popup, false);
    root_->Open();
    popup->Open();
    root_->SetPort(port_);
    control_->values.clear();
    HostTestDriver::ClearDrawingCalls();
    return *popup;
  }
  void ClickAlong(Point local, const std::vector<Point>& path) {
    HostTestDriver::SetMousePath(path);
    EventRecord click = MouseEvent(local.h, local.v);
    root_->HandleMouseDown(&click);
  }
  static std::vector<CControlEditor*> EditorsOf(CControlView& control) {
    std::vector<CControlEditor*> editors;
    for (CControlEditor* editor = control.GetFirstEditor(); editor != nullptr; editor = editor->GetNextEditor())
      editors.push_back(editor);
    return editors;
  }

  std::unique_ptr<CPlugInView> root_;
  ValueLog* control_ = nullptr;
};

}  // namespace

TEST_F(ViewPopups, TheInnerEditorsEditTheControlWhileTheMenuIsUpAndLeaveItAfterwards) {
  CViewPopupControlEditor& popup = Popup();
  auto* slider = dynamic_cast<CSliderControlEditor*>(popup.GetInnerEditor(0));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetControlView(), nullptr);  // unbound from the dialog's own control
  EXPECT_THAT(EditorsOf(*control_), ElementsAre(&popup));

  // The click at global (220, 120) lands on the slider's knob: at value 0
  // its centre is (59, 20) in the dialog, so the dialog's corner goes to
  // (161, 100).
  std::vector<CControlEditor*> during;
  control_->values.clear();
  ClickAlong(At(20, 20), {At(220, 120), At(250, 120)});
  EXPECT_EQ(popup.GetMenuLayout().content, R(100, 161, 200, 361));
  EXPECT_EQ(popup.GetMenuLayout().visible, R(100, 161, 200, 361));
  EXPECT_EQ(popup.GetMenuLayout().arrows, 0);
  // Dragged 30 pixels right: the control took the slider's value.
  ASSERT_EQ(control_->values.size(), 1u);
  EXPECT_GT(control_->values[0], 0);
  EXPECT_EQ(control_->GetValue(), control_->values[0]);
  // Afterwards the slider has left the control, and the dialog the port.
  EXPECT_THAT(EditorsOf(*control_), ElementsAre(&popup));
  EXPECT_EQ(slider->GetControlView(), nullptr);
  EXPECT_EQ(popup.GetDialogView()->GetPort(), nullptr);
  EXPECT_EQ(popup.GetSystemFont(), 3);
  EXPECT_EQ(popup.GetSystemFontSize(), 9);
  EXPECT_THAT(Calls("system font"),
              ElementsAre("system font 3", "system font size 9", "system font 0", "system font size 12"));
  // The menu is sized by the dialog, opens with no item and chooses none.
  const std::string menu = Text(R(100, 161, 200, 361));
  EXPECT_THAT(Calls("menu"), ElementsAre("menu 1 insert before -1", "menu 1 message 2 rect 0,0,0,0 point 0,0 items 0,0",
                                         "menu 1 width 200", "menu 1 height 100", "menu 1 pop up at 220,120 item 0",
                                         "menu 1 message 3 rect 0,0,0,0 point 220,120 items 0,0",
                                         "menu 1 message 0 rect " + menu + " point 220,120 items 0,0",
                                         "menu 1 message 1 rect " + menu + " point 220,120 items 0,0",
                                         "menu 1 answer 0,0", "menu delete 1000"));
  // The dialog is drawn in its dark blue.
  EXPECT_FALSE(Calls("fore 0000 0000 2222").empty());
}

TEST_F(ViewPopups, ClicksInTheMenuReachTheDialogAsSyntheticClicksAndChooseNothing) {
  CViewPopupControlEditor& popup = Popup();
  auto* clicked = new ClickLog(log_, R(60, 10, 90, 110));
  clicked->SetEnabled(true);
  popup.GetDialogView()->AddSubView(clicked, false);

  for (bool find : {false, true}) {
    HostTestDriver::UseMenuFindMessages(find);
    clicked->clicks.clear();
    HostTestDriver::ClearDrawingCalls();
    // The dialog's corner goes to (161, 100): (211, 170) is on the view.
    ClickAlong(At(20, 20), {At(211, 170)});
    ASSERT_EQ(clicked->clicks.size(), 1u) << find;  // a find clicks as a choose does; a hilite does nothing
    const EventRecord& click = clicked->clicks[0];
    EXPECT_EQ(click.what, 1);
    const uint32_t message = click.message;  // a packed field: read by value
    EXPECT_EQ(message, CPlugInView::kSyntheticClickMarker);
    EXPECT_EQ(click.modifiers, 128);
    EXPECT_EQ(click.where.h, 211);
    EXPECT_EQ(click.where.v, 170);
    EXPECT_TRUE(clicked->untracked[0]);  // the marker: the view does not track it
    EXPECT_THAT(Calls("menu 1 answer"), ElementsAre("menu 1 answer 0,0")) << find;
  }

  // Both item fields come back 0, whatever they held.
  MenuItemPair items = {3, 4};
  DigiExt::SetPort()(port_);
  ViewPopupMenuDefinition(kMenuFindItemMessage, popup.GetMenu(), nullptr, At(0, 0), &items);
  EXPECT_EQ(items.first, 0);
  EXPECT_EQ(items.second, 0);
  items = {3, 4};
  ViewPopupMenuDefinition(kMenuChooseMessage, popup.GetMenu(), nullptr, At(0, 0), &items);
  EXPECT_EQ(items.first, 0);
  EXPECT_EQ(items.second, 0);
  // Other messages do nothing.
  HostTestDriver::ClearDrawingCalls();
  for (int16_t message : {4, 5, 6, 7, 8, 9, 11}) {
    items = {3, 4};
    ViewPopupMenuDefinition(message, popup.GetMenu(), nullptr, At(0, 0), &items);
    EXPECT_EQ(items.first, 3) << message;
    EXPECT_EQ(items.second, 4) << message;
  }
  EXPECT_THAT(HostTestDriver::DrawingCalls(), IsEmpty());
}

TEST_F(ViewPopups, AClickOnNoScreenDeviceIsRefusedAndTheInnerEditorsStillLeave) {
  CViewPopupControlEditor& popup = Popup();
  HostTestDriver::SetScreenDevices({R(0, 1000, 500, 1800)});  // not under the click at (220, 120)
  HostTestDriver::SetMousePath({At(220, 120)});
  EventRecord click = MouseEvent(20, 20);
  EXPECT_EQ(Thrown([&] { root_->HandleMouseDown(&click); }), DAEErrorCode::kCheckFailed);
  EXPECT_THAT(EditorsOf(*control_), ElementsAre(&popup));
  EXPECT_EQ(popup.GetInnerEditor(0)->GetControlView(), nullptr);
  EXPECT_EQ(popup.GetDialogView()->GetPort(), nullptr);
  EXPECT_EQ(HostTestDriver::SystemFontSize(), 12);
  EXPECT_THAT(Calls("menu delete"), ElementsAre("menu delete 1000"));

  // On the second of two screens the menu goes onto that one. Crossing its
  // right edge, the menu is not moved: the visible part keeps the menu's
  // width, ending at the screen's edge, and the rest of the content hides
  // behind a right arrow.
  HostTestDriver::SetScreenDevices({R(0, 0, 1080, 1920), R(0, 1920, 1080, 3840)});
  Rect visible;
  DigiExt::SetPort()(port_);
  PlaceViewPopupMenu(popup, &visible, At(3800, 500));
  EXPECT_EQ(popup.GetMenuLayout().content, R(480, 3741, 580, 3941));
  EXPECT_EQ(visible, R(480, 3635, 580, 3835));
  EXPECT_EQ(popup.GetMenuLayout().arrows, kPopupArrowRight);
  EXPECT_EQ(popup.GetMenuLayout().rows, R(480, 3635, 580, 3823));
}

TEST_F(ViewPopups, AMenuLowerThanTheScreenScrollsTheDialogWithItsContent) {
  // A screen 150 high: the menu from v 100 to 200 shows in a window of its
  // height ending at the screen's bottom (145), its lower part behind a down
  // arrow.
  HostTestDriver::SetScreenDevices({R(0, 0, 150, 1920)});
  CViewPopupControlEditor& popup = Popup();
  Win32TestDriver::UseVirtualClock(true);  // the pauses move it on
  // The pointer stays 8 pixels below the rows: each point scrolls the
  // content up, 16 pixels at most and then as far as it hides, with a pause
  // of 4 ticks each.
  ClickAlong(At(20, 20), std::vector<Point>(5, At(300, 140)));
  Win32TestDriver::UseVirtualClock(false);
  EXPECT_THAT(Calls("scroll"), ElementsAre("scroll 45,161,133,361 by 0,-16", "scroll 45,161,133,361 by 0,-16",
                                           "scroll 45,161,133,361 by 0,-16", "scroll 45,161,133,361 by 0,-7"));
  EXPECT_THAT(Calls("pause"), ElementsAre("pause 4", "pause 4", "pause 4", "pause 4"));
  const PopupMenuLayout& layout = popup.GetMenuLayout();
  EXPECT_EQ(layout.content, R(45, 161, 145, 361));
  EXPECT_EQ(layout.visible, R(45, 161, 145, 361));
  EXPECT_EQ(layout.arrows, 0);
  // The dialog went along.
  Rect dialog;
  popup.GetDialogView()->GetFrame(&dialog);
  EXPECT_EQ(dialog, layout.content);
}

TEST_F(ViewPopups, WithoutAnInnerEditorTheMenuOpensAtThePoint) {
  CViewPopupControlEditor& popup = Popup(CPlugInView::kNoId);
  EXPECT_EQ(popup.GetInnerEditor(0), nullptr);
  Point size{0, 0};
  popup.GetContentSize(&size);
  EXPECT_EQ(size.h, 200);
  EXPECT_EQ(size.v, 100);
  Rect menu;
  int16_t axes = -1;
  popup.CalcMenuRect(&menu, At(50, 60), &axes);
  EXPECT_EQ(menu, R(60, 50, 160, 250));
  EXPECT_EQ(axes, 0);
}

TEST_F(ViewPopups, TheMenuAndTheDialogLiveAsLongAsTheEditor) {
  {
    CViewPopupControlEditor popup;
    popup.SetDialogId(kDialogId);
    popup.Open();
    const auto menus = HostTestDriver::LiveMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].id, 1000);
    EXPECT_EQ(menus[0].reference, reinterpret_cast<intptr_t>(&popup));
    ASSERT_NE(popup.GetDialogView(), nullptr);
  }
  EXPECT_THAT(HostTestDriver::LiveMenus(), IsEmpty());
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);

  CViewPopupControlEditor failing;
  failing.SetDialogId(kDialogId);
  HostTestDriver::FailRegionCreation(true);
  EXPECT_EQ(Thrown([&] { failing.Open(); }), DAEErrorCode::kNullPointer);
  HostTestDriver::FailRegionCreation(false);
}

TEST_F(ViewPopups, TheDescriptionNamesTheDialogAndUpToFourInnerEditors) {
  bool described = false;
  auto view = Describe("!ViewPopup(('vp01')('ctl1')(300 'sl01' 'sl02'))", &described);
  auto* popup = dynamic_cast<CViewPopupControlEditor*>(view.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetControlId(), Code("ctl1"));
  EXPECT_EQ(popup->GetDialogId(), 300);
  EXPECT_EQ(popup->GetInnerEditorId(0), Code("sl01"));
  EXPECT_EQ(popup->GetInnerEditorId(1), Code("sl02"));
  EXPECT_EQ(popup->GetInnerEditorId(2), CPlugInView::kNoId);

  struct Case {
    const char* list;
    int32_t error;
  } cases[] = {
      {"(300)", 0},
      {"(300 'ed01' 'ed02' 'ed03' 'ed04')", 0},
      {"(300 'ed01' 'ed02' 'ed03' 'ed04' 'ed05')", DAEErrorCode::kCheckFailed},
      {"('ed01' 300)", DAEErrorCode::kCheckFailed},
      {"(300 \"ed01\")", DAEErrorCode::kCheckFailed},
      {"(300 'ed01' 7)", DAEErrorCode::kCheckFailed},
      {"()", DAEErrorCode::kNullPointer},
      {"", DAEErrorCode::kNullPointer},
  };
  for (const Case& c : cases) {
    CViewPopupControlEditor reader;
    EXPECT_EQ(DescriptionError(reader, std::string("!ViewPopup(('vp01')('ctl1')") + c.list + ")"), c.error) << c.list;
  }
}
