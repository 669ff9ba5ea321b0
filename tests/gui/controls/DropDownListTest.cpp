// The drop-down list: its handler's calls for a choice, a repeated choice and
// a cancel, in the list's order; the item operations with and without window.
#include "gui/controls/DropDownList.h"

#include "ControlTestSupport.h"

namespace {

using ControlTest::Lines;
using Pollux::GUI::Widgets::CDropDownListWidgetBase;

// Acts as its own events handler and writes all three callbacks into one log, which makes their
// order testable.
class CTestDropDownList : public CDropDownListWidgetBase, public Pollux::GUI::IDropDownListEventsHandler {
 public:
  void OnSelectionEndOk() override { log.push_back("end ok"); }
  void OnSelectionChanged(std::int32_t index) override { log.push_back("changed " + std::to_string(index)); }
  void OnSelectionEndCancel() override { log.push_back("end cancel"); }
  Lines log;

 protected:
  Pollux::GUI::IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
};

class DropDownListTest : public ControlTest::ControlFixture {
 protected:
  // The window comes before the items, because items added without one are dropped. Selecting item
  // 0 here logs nothing: the first test finds only the lines of its own choice without clearing
  // the log.
  void SetUp() override {
    ControlFixture::SetUp();
    list_.SetSize(WidgetTest::C2DSize(100, 24));
    ASSERT_TRUE(list_.Create(&panel_));
    list_.ReserveItems(3, 30);
    for (const char* item : {"one", "two", "three"}) list_.AddItem(item);
    list_.SetSelection(0);
  }
  // The user opens the list with a click, or with Alt+Down once it has the
  // focus, and the script answers.
  void Open(long long answer, bool withKeys = false) {
    // The answer is queued before the input, as it is used up while the input is being pumped.
    Win32TestDriver::ScriptModalAnswer(
        Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::DropDownList, answer, "", ""});
    if (withKeys) {
      // Alt stays down until Tap has pumped, so that Down is handled as Alt+Down and not as a
      // plain arrow.
      Win32TestDriver::SetKeyDown(VK_MENU, true);
      Tap(VK_DOWN);
      Win32TestDriver::SetKeyDown(VK_MENU, false);
    } else {
      Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(20, 10));
      PumpTranslated();
    }
    // An answer left over would mean that the list never opened, and it would also answer the next
    // Open.
    EXPECT_EQ(Win32TestDriver::CountScriptedAnswers(), 0u);
  }
  CTestDropDownList list_;
};

TEST_F(DropDownListTest, AChoiceIsAcceptedThenChangesTheSelectionAndACancelIsReported) {
  Open(2);
  EXPECT_EQ(list_.log, (Lines{"end ok", "changed 2"}));
  EXPECT_EQ(list_.GetSelection(), 2);
  list_.log.clear();
  Open(2);  // the item already selected
  EXPECT_EQ(list_.log, Lines{"end ok"});
  list_.log.clear();
  // Relies on the clicks before it for the focus, since Alt+Down goes to whichever window has it.
  // The answer -1 picks no item.
  Open(-1, true);
  EXPECT_EQ(list_.log, Lines{"end cancel"});
  EXPECT_EQ(list_.GetSelection(), 2);
}

TEST_F(DropDownListTest, ItemOperationsActOnTheControl) {
  EXPECT_EQ(list_.GetItemCount(), 3);
  list_.InsertItem(0, "zero");
  // The items are now zero, one, two, three: the selection moves from 0 to 1 with its item.
  EXPECT_EQ(list_.GetSelection(), 1);  // still "one"
  // Deletes the selected "one". The count goes from 4 back to 3 and no neighbour takes over the
  // selection.
  list_.DeleteItem(1);
  EXPECT_EQ(list_.GetItemCount(), 3);
  EXPECT_EQ(list_.GetSelection(), -1);
  list_.SetSelection(7);
  EXPECT_EQ(list_.GetSelection(), -1);
  list_.RemoveAllItems();
  EXPECT_EQ(list_.GetItemCount(), 0);
  EXPECT_TRUE(GetWindowLongPtrA(list_.GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // CBS_DROPDOWNLIST is 3, both bits of the combo box type; a test for non-zero would also accept
  // CBS_DROPDOWN, which is 2.
  EXPECT_EQ(GetWindowLongPtrA(list_.GetHandle(), GWL_STYLE) & CBS_DROPDOWNLIST, CBS_DROPDOWNLIST);
  EXPECT_TRUE(list_.GetFont() != nullptr);  // described from DEFAULT_GUI_FONT
  // A negative height in GDI means character height rather than cell height; 8 points at 96 dpi
  // give 8 * 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(list_.GetFont()->GetHeight(), -11);
}

TEST(DropDownListWithoutWindow, ItemOperationsDoNothing) {
  CTestDropDownList list;
  list.AddItem("one");
  list.SetSelection(0);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetSelection(), -1);
  EXPECT_EQ(list.GetFont(), nullptr);
}

}  // namespace
