// The stand-in's "ComboBox" drop-down list: the notices of a choice, a
// repeated choice, a cancel and an answer that is missing or does not fit,
// what the modal record keeps, the ways of opening the list, the item
// messages, and the scroll-bar style taking nothing from the box.
#include "ControlTestSupport.h"

#include "testdriver/Controls.h"

#include <functional>
#include <sstream>

namespace {

using namespace ControlTests;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;

// Used both when a notice is recorded and when TakeNamedNotices checks it. A code outside this
// list becomes "?" and so shows up as a mismatch in the compared lines instead of vanishing.
const char* CodeName(WORD code) {
  switch (code) {
    case CBN_SELCHANGE:
      return "SELCHANGE";
    case CBN_DROPDOWN:
      return "DROPDOWN";
    case CBN_CLOSEUP:
      return "CLOSEUP";
    case CBN_SELENDOK:
      return "SELENDOK";
    case CBN_SELENDCANCEL:
      return "SELENDCANCEL";
    default:
      return "?";
  }
}

class ComboBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    // The base clears Describe(), so the hook has to be set after this call. Set earlier, it would
    // be gone again and the lines would lack the name and selection that TakeNamedNotices reads.
    ControlTest::SetUp();
    // Each notice with the selection at that moment.
    Describe() = [](HWND control, WORD code) {
      // The leading space separates the name from the number the parent has just written, as in
      // "command 7 7 DROPDOWN 1". The selection is asked for while the box is still inside its
      // notification, so the line shows the state at that step.
      return std::string(" ") + CodeName(code) + " " + std::to_string(SendMessageA(control, CB_GETCURSEL, 0, 0));
    };
  }
  // The items go in before the selection because an index outside the list clears it. The default
  // of -1 leaves nothing selected.
  HWND CreateList(std::initializer_list<const char*> items, int selection = -1) {
    HWND box = Create("ComboBox", WS_VSCROLL | CBS_DROPDOWNLIST, 100, 24, "", WS_EX_CLIENTEDGE);
    for (const char* item : items) SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    return box;
  }
  // The notices so far as "<code name> <selection>", checking that each came
  // from the box (id 7) with its code in the high word.
  static Lines TakeNamedNotices() {
    Lines named;
    // Taking the notices empties the parent's log, so each call covers only what came since the
    // last one.
    for (const std::string& notice : TakeNotices()) {
      std::istringstream fields(notice);  // "command 7 <code> <name> <selection>"
      std::string command, id, name, selection;
      int code = 0;
      // Fields are split at white space. A line without a name leaves name and selection empty,
      // and the comparison with CodeName then fails.
      fields >> command >> id >> code >> name >> selection;
      EXPECT_EQ(id, "7");
      EXPECT_EQ(name, CodeName(static_cast<WORD>(code)));
      named.push_back(name + " " + selection);
    }
    return named;
  }
  // Has to run before the message that opens the list, since the answer waits in the script until
  // then. The code is the index of the chosen item, or -1 for a cancel.
  static void Answer(long long code) { Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::DropDownList, code, "", ""}); }
};

TEST_F(ComboBoxTest, AChoiceARepeatedChoiceAndACancelNotifyInOrder) {
  // The box starts with item 1 selected. A real choice takes effect between SELENDOK and
  // SELCHANGE, which is why the first still reports 1 and the second 2. Choosing the same item
  // ends with SELENDOK too, but there is no SELCHANGE.
  const struct {
    const char* name;
    long long answer;
    Lines notices;
    int selection;
  } cases[] = {
      {"a choice", 2, {"DROPDOWN 1", "SELENDOK 1", "SELCHANGE 2", "CLOSEUP 2"}, 2},
      {"the item already selected", 1, {"DROPDOWN 1", "SELENDOK 1", "CLOSEUP 1"}, 1},
      {"a cancel", -1, {"DROPDOWN 1", "SELENDCANCEL 1", "CLOSEUP 1"}, 1},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    HWND box = CreateList({"one", "two", "three"}, 1);
    Answer(one.answer);
    // Sent rather than queued, so the list has opened, taken its answer and closed when the call
    // returns, and no Pump is needed before the checks.
    SendMessageA(box, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(TakeNamedNotices(), one.notices);
    EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), one.selection);
    const auto calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, ModalKind::DropDownList);
    EXPECT_EQ(calls[0].owner, reinterpret_cast<uintptr_t>(box));
    EXPECT_EQ(calls[0].text, "one\ntwo\nthree");
    // The selection on opening, so it stays 1 even in the case that goes on to choose item 2.
    EXPECT_EQ(calls[0].selection, 1);
    EXPECT_TRUE(calls[0].answered);
    EXPECT_EQ(calls[0].code, one.answer);
    // Calls pile up in the record. Without the reset the next case would find two of them, with
    // this one still at index 0.
    Win32TestDriver::ResetModalScript();
    DestroyWindow(box);
  }
}

TEST_F(ComboBoxTest, AMissingOrUnfittingAnswerClosesAsACancelAndIsRecordedUnanswered) {
  HWND box = CreateList({"one", "two"}, 0);
  // With two items only 0, 1 and the cancel's -1 fit: 5 is past the end and -2 lies below the
  // cancel.
  for (long long answer : {5LL, -2LL}) {
    Answer(answer);
    SendMessageA(box, WM_KEYDOWN, VK_F4, 0);
  }
  SendMessageA(box, WM_KEYDOWN, VK_F4, 0);  // nothing scripted
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);  // another kind's answer stays
  SendMessageA(box, WM_KEYDOWN, VK_F4, 0);
  // One answer left is the message box's. It also shows that 5 and -2 were used up although they
  // did not fit.
  EXPECT_EQ(Win32TestDriver::CountScriptedAnswers(), 1u);
  const Lines cancel{"DROPDOWN 0", "SELENDCANCEL 0", "CLOSEUP 0"};
  Lines expected;
  // Four openings, each closing as a cancel: two unfitting answers, an empty script and an answer
  // of another kind.
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), cancel.begin(), cancel.end());
  EXPECT_EQ(TakeNamedNotices(), expected);
  const auto calls = Win32TestDriver::GetModalCalls();
  ASSERT_EQ(calls.size(), 4u);
  for (const auto& call : calls) EXPECT_FALSE(call.answered);
}

TEST_F(ComboBoxTest, TheRecordShowsItemsTheParentAddsOnDropDown) {
  HWND box = CreateList({});
  // The list is empty until this hook runs inside the DROPDOWN notice. The answer 0 fits only
  // because the items are looked at after the parent has returned.
  OnCommand() = [](HWND control, WORD code) {
    if (code == CBN_DROPDOWN) SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("late"));
  };
  Answer(0);
  SendMessageA(box, WM_KEYDOWN, VK_F4, 0);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 0);
  ASSERT_EQ(Win32TestDriver::GetModalCalls().size(), 1u);
  EXPECT_EQ(Win32TestDriver::GetModalCalls()[0].text, "late");
}

TEST_F(ComboBoxTest, APressF4AndAltDownOpenTheListButNotAPlainDownOrADisabledBox) {
  HWND box = CreateList({"one"});
  Pump();
  // The press comes first because it gives the box the focus. The later rows tap keys without
  // naming a window and depend on that focus.
  const struct {
    const char* name;
    std::function<void()> act;
    bool opens;
  } cases[] = {
      {"press",
       [box] {
         Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, OnScreen(box, 5, 5));
         Pump();
         Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, OnScreen(box, 5, 5));
         Pump();
       },
       true},
      {"F4", [] { Win32TestDriver::TapKey(VK_F4); Pump(); }, true},
      {"Alt+Down",
       [] {
         // Alt stays down until Pump has dispatched the key, so the box still finds it pressed
         // when it handles Down.
         Win32TestDriver::SetKeyDown(VK_MENU, true);
         Win32TestDriver::TapKey(VK_DOWN);
         Pump();
         Win32TestDriver::SetKeyDown(VK_MENU, false);
       },
       true},
      {"Down", [] { Win32TestDriver::TapKey(VK_DOWN); Pump(); }, false},
      {"F4 while disabled",
       [box] {
         EnableWindow(box, FALSE);
         // Sent straight to the box, past the keyboard routing, so that the box's own handling of
         // being disabled is what gets tested.
         SendMessageA(box, WM_KEYDOWN, VK_F4, 0);
         EnableWindow(box, TRUE);
         // Disabling a window can cost it the focus, and the loop expects the box to have it after
         // every case.
         SetFocus(box);
       },
       false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    // No answer is scripted here, so an opened list closes as a cancel. It is still recorded, and
    // the reset makes the count this case's own.
    Win32TestDriver::ResetModalScript();
    one.act();
    EXPECT_EQ(GetFocus(), box);  // the press took the focus
    EXPECT_EQ(Win32TestDriver::GetModalCalls().size(), one.opens ? 1u : 0u);
  }
}

TEST_F(ComboBoxTest, ItemMessagesKeepTheSelectionOnItsItem) {
  HWND box = CreateList({"a", "c"}, 1);
  // From "a", "c" with "c" selected at 1, putting "b" at 1 moves the selection to 2. Index -1
  // appends, giving 3, and 9 is refused because the list then has only four items.
  EXPECT_EQ(SendMessageA(box, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessageA(box, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("d")), 3);
  EXPECT_EQ(SendMessageA(box, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 2);  // still "c"
  // A deletion answers the number of items left. Removing "a" from in front of the selected item
  // also lowers the selection from 2 to 1.
  EXPECT_EQ(SendMessageA(box, CB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageA(box, CB_DELETESTRING, 7, 0), CB_ERR);
  Win32TestDriver::ComboBoxFacts facts;
  ASSERT_TRUE(Win32TestDriver::ReadComboBox(box, facts));
  EXPECT_EQ(facts.items, (Lines{"b", "c", "d"}));
  EXPECT_EQ(facts.selection, 1);
  EXPECT_EQ(SendMessageA(box, CB_DELETESTRING, 1, 0), 2);  // the selected item goes, and the selection
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(box, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(box, CB_SETCURSEL, 5, 0), CB_ERR);  // outside: clears
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
  // The answer is the total reserved so far, not the latest request: 10, then 10 + 5 = 15.
  EXPECT_EQ(SendMessageA(box, CB_INITSTORAGE, 10, 100), 10);
  EXPECT_EQ(SendMessageA(box, CB_INITSTORAGE, 5, 50), 15);
  EXPECT_EQ(SendMessageA(box, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(TakeNotices(), Lines{});  // none of these notify
}

TEST_F(ComboBoxTest, TheListsScrollBarTakesNothingFromTheBoxWhichWantsCharactersAndArrows) {
  HWND box = CreateList({});
  RECT client{};
  // CreateList passes WS_VSCROLL, so a scroll bar counted as part of the box's own frame would
  // leave less than 96 px of width.
  GetClientRect(box, &client);
  EXPECT_EQ(client.right, 96);  // 100 less the 2-px client edge on each side
  EXPECT_EQ(client.bottom, 20);
  EXPECT_EQ(SendMessageA(box, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS);
}

}  // namespace
