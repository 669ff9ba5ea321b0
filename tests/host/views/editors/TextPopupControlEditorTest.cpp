#include "host/views/editors/TextPopupControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "host/views/popups/TextPopupMenu.h"
#include "testdriver/Clock.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A control view whose steps have names; a shorter length asked for gives
// the name cut to it. Every length asked for and every step set is kept.
class NamedSteps : public CControlView {
 public:
  explicit NamedSteps(std::vector<std::string> names) : names_(std::move(names)) {
    numSteps_ = static_cast<int32_t>(names_.size());
    value_ = StepToValue(0);
  }
  void GetValueString(int32_t value, StringPtr text, int32_t maximumLength) override {
    lengths.push_back(maximumLength);
    SetCountedString(text, names_[ValueToStep(value)].substr(0, maximumLength).c_str());
  }
  void SetValue(int32_t value) override {
    steps.push_back(ValueToStep(value));
    CControlView::SetValue(value);
  }

  std::vector<int32_t> lengths;
  std::vector<int32_t> steps;

 private:
  std::vector<std::string> names_;
};

// The port sits on the screen at v 100, h 200: a local point (h, v) is the
// global (h + 200, v + 100).
constexpr Point kPortOnScreen = {100, 200};

class TextPopups : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    port_ = HostTestDriver::NewPort({0, 0}, kPortOnScreen);
  }
  void TearDown() override {
    root_.reset();
    ViewFixture::TearDown();
    EXPECT_THAT(HostTestDriver::LiveMenus(), IsEmpty());
    EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
    EXPECT_EQ(HostTestDriver::LivePolygonCount(), 0);
  }
  // A pop-up in the frame on a control of the named steps, at a step,
  // attached to the port.
  CTextPopupControlEditor& Popup(std::vector<std::string> names, int32_t step = 0,
                                 const Rect& frame = R(10, 10, 30, 110)) {
    root_ = std::make_unique<CPlugInView>();
    root_->SetSize(R(0, 0, 300, 400));
    control_ = new NamedSteps(std::move(names));
    control_->SetId(Code("ctl1"));
    control_->SetStep(step);
    root_->AddSubView(control_, false);
    auto* popup = new CTextPopupControlEditor;
    popup->SetControlId(Code("ctl1"));
    popup->SetSize(frame);
    popup->SetEnabled(true);
    root_->AddSubView(popup, false);
    root_->Open();
    popup->Open();
    root_->SetPort(port_);
    control_->steps.clear();
    control_->lengths.clear();
    HostTestDriver::ClearDrawingCalls();
    return *popup;
  }
  // A click at the local point with the button held along the global path.
  void ClickAlong(Point local, const std::vector<Point>& path) {
    HostTestDriver::SetMousePath(path);
    EventRecord click = MouseEvent(local.h, local.v);
    root_->HandleMouseDown(&click);
  }
  // The rows drawn while the menu tracked the mouse, each "selected" or
  // "plain" by the foreground it was drawn in.
  static std::vector<std::string> RowsWhileTracking() {
    std::vector<std::string> rows;
    bool tracking = false;
    std::string fore;
    for (const std::string& line : HostTestDriver::DrawingCalls()) {
      tracking = tracking || line.find("message 1") != std::string::npos;
      if (line.find("answer") != std::string::npos) break;
      if (line.compare(0, 5, "fore ") == 0) fore = line;
      if (tracking && line.compare(0, 6, "text '") == 0)
        rows.push_back((fore == "fore F5F5 F7F7 FBFB" ? "selected " : "plain ") + line.substr(6, 1));
    }
    return rows;
  }
  static std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::string(1, static_cast<char>('a' + i % 26)));
    return names;
  }

  std::unique_ptr<CPlugInView> root_;
  NamedSteps* control_ = nullptr;
};

}  // namespace

TEST_F(TextPopups, TheBoxShowsTheCurrentStepsTextCentred) {
  CTextPopupControlEditor& popup = Popup({"Flow", "Loop", "Trigger"}, 1);
  Rect box;
  popup.GetBoxRect(&box);
  EXPECT_EQ(box, R(11, 11, 28, 109));  // inset by 1, the bottom one more pixel up

  popup.Update(nullptr);
  // 92 pixels for the text: "Loop" (24) starts 34 in, on the baseline
  // 28 - descent 2 - 1.
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'Loop' at 48,25"));

  control_->SetStep(2);
  HostTestDriver::ClearDrawingCalls();
  control_->RefreshEditors();
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'Trigger' at 39,25"));
  EXPECT_EQ(popup.GetDisplayedStep(), 2);
  HostTestDriver::ClearDrawingCalls();
  control_->RefreshEditors();  // the step shown already: no redraw
  EXPECT_THAT(Calls("text '"), IsEmpty());
}

TEST_F(TextPopups, TextsTooWideAreAskedForAgainAtShorterLengths) {
  // 20 characters of 6 pixels in 92: the control is asked down to 15.
  CTextPopupControlEditor& wide = Popup({"abcdefghijklmnopqrst"});
  wide.Update(nullptr);
  ASSERT_FALSE(control_->lengths.empty());
  EXPECT_EQ(control_->lengths.front(), 255);
  EXPECT_EQ(control_->lengths.back(), 15);
  EXPECT_EQ(control_->lengths.size(), 241u);  // each length once, from 255
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'abcdefghijklmno' at 15,25"));

  // No room at all: down to a single character.
  Popup({"abcdef"}, 0, R(10, 10, 30, 16));
  root_->Update(nullptr);
  EXPECT_EQ(control_->lengths.back(), 1);
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'a' at 10,25"));  // centred on too little room
}

TEST_F(TextPopups, TheMenuPutsTheCurrentStepsRowUnderThePointer) {
  CTextPopupControlEditor& popup = Popup(Names(6), 3);
  // A click at local (20, 20), global (220, 120); released on the row
  // under it.
  ClickAlong(At(20, 20), {At(240, 120)});
  EXPECT_EQ(popup.GetRowHeight(), 15);  // ascent 9 + descent 2 + 4
  // The menu's top 3 * 15 + 10 above the pointer, its left 10 to the right;
  // one bold letter and 14 wide, and 2 more.
  const Rect menu = R(120 - 55, 230, 120 - 55 + 6 * 15, 230 + 7 + 14 + 2);
  EXPECT_EQ(popup.GetMenuLayout().content, menu);
  EXPECT_EQ(popup.GetMenuLayout().visible, menu);
  EXPECT_EQ(popup.GetMenuLayout().arrows, 0);
  EXPECT_THAT(Calls("menu"), ElementsAre("menu 1 insert before -1", "menu 1 message 2 rect 0,0,0,0 point 0,0 items 0,0",
                                         "menu 1 width 21", "menu 1 height 90", "menu 1 pop up at 220,120 item 4",
                                         "menu 1 message 3 rect 0,0,0,0 point 220,120 items 4,0",
                                         "menu 1 message 0 rect " + Text(menu) + " point 220,120 items 0,0",
                                         "menu 1 message 1 rect " + Text(menu) + " point 240,120 items 0,0",
                                         "menu 1 answer 1000,4", "menu delete 1000"));
  // The current step's item chosen: nothing changes.
  EXPECT_THAT(control_->steps, IsEmpty());
  // The host's system font is the menu's while it is up, and comes back.
  EXPECT_THAT(Calls("system font"),
              ElementsAre("system font 3", "system font size 9", "system font 0", "system font size 12"));
  EXPECT_EQ(HostTestDriver::SystemFontSize(), 12);
  EXPECT_FALSE(popup.IsHilited());
}

TEST_F(TextPopups, ReleasingOnAnotherItemSetsItsStep) {
  CTextPopupControlEditor& popup = Popup(Names(6), 3);
  // The menu spans v 65 to 155 and h 230 to 253; item n's row starts at
  // 65 + 15 (n - 1).
  struct Case {
    std::vector<Point> path;
    std::vector<int32_t> steps;
    std::string answer;
  } cases[] = {
      {{At(240, 70)}, {0}, "menu 1 answer 1000,1"},
      {{At(240, 120), At(240, 150)}, {5}, "menu 1 answer 1000,6"},
      {{At(240, 80), At(300, 80)}, {}, "menu 1 answer 0,0"},       // released outside
      {{At(240, 130), At(240, 110)}, {}, "menu 1 answer 1000,4"},  // the current step's item
  };
  for (const Case& c : cases) {
    control_->SetStep(3);
    control_->steps.clear();
    HostTestDriver::ClearDrawingCalls();
    ClickAlong(At(20, 20), c.path);
    EXPECT_EQ(control_->steps, c.steps) << c.answer;
    EXPECT_THAT(Calls("menu 1 answer"), ElementsAre(c.answer));
  }

  // The menu's rows: the shown step's in bold, each erased in the menu's
  // grey and drawn from 3 pixels in, on its baseline.
  HostTestDriver::ClearDrawingCalls();
  DigiExt::SetPort()(port_);
  Rect whole = popup.GetMenuLayout().visible;
  MenuItemPair none = {0, 0};
  TextPopupMenuDefinition(kMenuDrawMessage, popup.GetMenu(), &whole, At(0, 0), &none);
  EXPECT_THAT(Calls("text '"), ElementsAre("text 'a' at 233,77", "text 'b' at 233,92", "text 'c' at 233,107",
                                           "text 'd' at 233,122", "text 'e' at 233,137", "text 'f' at 233,152"));
  EXPECT_THAT(Calls("text face 1"), ElementsAre("text face 1"));  // one bold row
  EXPECT_THAT(Calls("erase 110,230,125,253"), ElementsAre("erase 110,230,125,253"));
  EXPECT_THAT(Calls("back F5F5"), ElementsAre("back F5F5 F7F7 FBFB"));
  EXPECT_THAT(Calls("clip"), ElementsAre("clip " + Text(popup.GetMenuLayout().rows), "clip -32767,-32767,32767,32767"));
}

TEST_F(TextPopups, FindMessagesChooseTheLastItemFoundAndHiliteTheWay) {
  CTextPopupControlEditor& popup = Popup(Names(6), 3);
  HostTestDriver::UseMenuFindMessages(true);
  ClickAlong(At(20, 20), {At(240, 70), At(240, 85)});
  EXPECT_THAT(control_->steps, ElementsAre(1));
  const std::string menu = Text(popup.GetMenuLayout().visible);
  EXPECT_THAT(Calls("menu 1 message 1 "), IsEmpty());
  EXPECT_THAT(Calls("menu 1 message 11"), ElementsAre("menu 1 message 11 rect " + menu + " point 240,70 items 0,1",
                                                      "menu 1 message 11 rect " + menu + " point 240,85 items 1,2"));
  // The first row selected (in the menu's grey on black), then plain again
  // as the second is selected.
  EXPECT_THAT(RowsWhileTracking(), ElementsAre("selected a", "plain a", "selected b"));
}

TEST_F(TextPopups, AMenuTallerThanTheScreenScrollsWhileThePointerIsBelowItsRows) {
  // A click at global v 1078, by the screen's bottom: 100 rows of 15 do not
  // fit. Placed at the bottom, the menu moves up a quarter of the screen and
  // then 16 more to show the row of the click; the rest hides below a down
  // arrow.
  Win32TestDriver::UseVirtualClock(true);  // the pauses move it on
  port_ = HostTestDriver::NewPort({0, 0}, {1058, 200});
  CTextPopupControlEditor& popup = Popup(Names(100));
  ClickAlong(At(20, 20), {At(500, 1078)});
  const PopupMenuLayout placed = popup.GetMenuLayout();
  EXPECT_EQ(placed.arrows, kPopupArrowDown);
  EXPECT_EQ(placed.visible, R(785, 230, 1059, 253));
  EXPECT_EQ(placed.rows, R(785, 230, 1047, 253));  // pulled in by 12
  EXPECT_EQ(placed.content, R(785, 230, 2285, 253));

  HostTestDriver::ClearDrawingCalls();
  ClickAlong(At(20, 20), {At(240, 1050), At(240, 1070), At(240, 1058)});
  // 3 pixels beyond the rows: a step with the pause; 23 beyond: without it;
  // 12 beyond: with it. The first step brings the up arrow: the whole menu
  // is drawn anew, both arrows with it; later steps draw what they uncover.
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "scroll"),
              ElementsAre("scroll 785,230,1047,253 by 0,-16", "scroll 797,230,1047,253 by 0,-16",
                          "scroll 797,230,1047,253 by 0,-16"));
  EXPECT_THAT(Calls("pause"), ElementsAre("pause 10", "pause 10"));
  EXPECT_EQ(popup.GetMenuLayout().arrows, kPopupArrowDown | kPopupArrowUp);
  EXPECT_EQ(popup.GetMenuLayout().content.top, 785 - 3 * 16);
  EXPECT_EQ(Calls("fill poly").size(), 1u + 2u);
  EXPECT_THAT(Calls("menu 1 answer"), ElementsAre("menu 1 answer 0,0"));  // no item while scrolling
  Win32TestDriver::UseVirtualClock(false);
}

TEST_F(TextPopups, AClickAboveTheVisibleMenuMovesItDownAsOneBelowMovesItUp) {
  CTextPopupControlEditor& popup = Popup(Names(6), 3);
  // At step 3 the menu would begin 55 above a click at global v 2: it fits
  // onto the screen's top (5) instead, 3 below the click, and moves 3 + 12
  // further down. Rows are measured in bold in the current port.
  DigiExt::SetPort()(port_);
  Rect visible;
  PlacePopupMenu(popup, &visible, At(240, 2));
  EXPECT_EQ(visible, R(20, 250, 110, 273));
  EXPECT_EQ(popup.GetMenuLayout().content, visible);
  // By the screen's bottom the menu moves up instead; a visible part that
  // would leave the screen stays.
  PlacePopupMenu(popup, &visible, At(240, 1078));
  EXPECT_EQ(popup.GetMenuLayout().content, R(985 - 16, 250, 1075 - 16, 273));
  EXPECT_EQ(visible, R(985 - 16, 250, 1075 - 16, 273));
}

TEST_F(TextPopups, TheRoutineAnswersItsSignatureAndIgnoresOtherMessages) {
  CTextPopupControlEditor& popup = Popup(Names(3));
  Rect rect = R(1, 2, 3, 4);
  MenuItemPair items = {5, 6};
  TextPopupMenuDefinition(7, popup.GetMenu(), &rect, At(0, 0), &items);
  EXPECT_EQ(items.first, 29811);
  EXPECT_EQ(items.second, 6);
  for (int16_t message : {4, 5, 6, 8, 9, 12}) {
    items = {5, 6};
    HostTestDriver::ClearDrawingCalls();
    TextPopupMenuDefinition(message, popup.GetMenu(), &rect, At(0, 0), &items);
    EXPECT_EQ(items.first, 5) << message;
    EXPECT_EQ(items.second, 6) << message;
    EXPECT_EQ(rect, R(1, 2, 3, 4)) << message;
    EXPECT_THAT(HostTestDriver::DrawingCalls(), IsEmpty()) << message;
  }

  // A menu without an editor: nothing at all.
  MenuRef bare = DigiExt::NewCustomMenu()(&TextPopupMenuDefinition, 1000);
  items = {5, 6};
  HostTestDriver::ClearDrawingCalls();
  for (int16_t message : {0, 1, 2, 3, 7, 10, 11}) TextPopupMenuDefinition(message, bare, &rect, At(0, 0), &items);
  EXPECT_EQ(items.first, 5);
  EXPECT_THAT(HostTestDriver::DrawingCalls(), IsEmpty());
  DigiExt::DisposeMenu()(bare);
}

TEST_F(TextPopups, TheMenuAndItsRegionLiveAsLongAsTheEditor) {
  {
    CTextPopupControlEditor popup;
    popup.Open();
    const auto menus = HostTestDriver::LiveMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].id, 1000);
    EXPECT_EQ(menus[0].reference, reinterpret_cast<intptr_t>(&popup));
    EXPECT_EQ(HostTestDriver::LiveRegionCount(), 1);
    popup.Open();  // again: still one of each
    EXPECT_EQ(HostTestDriver::LiveMenus().size(), 1u);
  }
  EXPECT_THAT(HostTestDriver::LiveMenus(), IsEmpty());
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);

  CTextPopupControlEditor failing;
  HostTestDriver::FailRegionCreation(true);
  EXPECT_EQ(Thrown([&] { failing.Open(); }), DAEErrorCode::kNullPointer);
  HostTestDriver::FailRegionCreation(false);

  // A click while the button is up already pops nothing up.
  CTextPopupControlEditor& popup = Popup(Names(3));
  HostTestDriver::ClearDrawingCalls();
  EventRecord click = MouseEvent(20, 20);
  root_->HandleMouseDown(&click);
  EXPECT_THAT(Calls("menu"), IsEmpty());
  EXPECT_FALSE(popup.IsHilited());
}

TEST_F(TextPopups, TheDescriptionNamesTheControl) {
  bool described = false;
  auto view = Describe("!TextPopup(('tp01' plate 2)('ctl1'))", &described);
  auto* popup = dynamic_cast<CTextPopupControlEditor*>(view.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetControlId(), Code("ctl1"));
  EXPECT_TRUE(popup->HasPlate());
  EXPECT_EQ(popup->GetDisplayedStep(), -1);
  EXPECT_EQ(Describe("!TextPopup(('tp01')('ctl1' reverse))", &described), nullptr);
}
