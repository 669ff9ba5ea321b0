// The stand-in's "Edit": the EN_UPDATE, EN_CHANGE pair of every change of the
// text (WM_SETTEXT included) with the new text in place, what typing does
// (case conversion, read-only, the keys left to others), caret keys and the
// selection messages, focus and its notices, dialog code, password display,
// and the colours asked from the parent.
#include "ControlTestSupport.h"

#include "testdriver/Controls.h"

#include <functional>

namespace {

using namespace ControlTests;

// Holds up to 255 characters and cuts longer text. The zeroed buffer gives an empty string if
// nothing is copied.
std::string Text(HWND edit) {
  char buffer[256] = {};
  GetWindowTextA(edit, buffer, sizeof buffer);
  return buffer;
}

// A command line as the parent records it, with the text the box held then.
std::string Notice(WORD code, const std::string& text) {
  // Has to match, character for character, what ParentProcedure and the hook set in SetUp build
  // together. The quotes keep an empty text visible in the line.
  return "command 7 " + std::to_string(code) + " '" + text + "'";
}

class EditTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Set after the base has cleared the hook. It reads the text while the box is still notifying,
    // which is how the tests can tell that the new text was already in place at EN_UPDATE.
    Describe() = [](HWND control, WORD) { return " '" + Text(control) + "'"; };
  }
  HWND CreateEdit(const char* text = "", DWORD style = 0) { return Create("Edit", ES_AUTOHSCROLL | style, 100, 20, text); }
  // A failed read marks the test as failed but does not stop it, and the caller then gets facts
  // that were not filled in.
  static Win32TestDriver::EditFacts Facts(HWND edit) {
    Win32TestDriver::EditFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadEdit(edit, facts));
    return facts;
  }
  // The cast by way of unsigned char keeps a character above 0x7F from being sign-extended into a
  // huge WPARAM.
  static void Char(HWND edit, char character) { SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(character), 0); }
  // Goes past the message loop, so TranslateMessage makes no WM_CHAR from it. That is why the
  // tests send Backspace with Char and Delete with Key.
  static void Key(HWND edit, WPARAM key) { SendMessageA(edit, WM_KEYDOWN, key, 0); }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    // 99 lies past the end of the texts used with this helper, so a value the box failed to write
    // stands out.
    DWORD start = 99, end = 99;
    const LRESULT both = SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The same range also comes back packed in the result, start in the low word and end in the
    // high word.
    EXPECT_EQ(both, MAKELONG(start, end));
    return {start, end};
  }
};

TEST_F(EditTest, EveryChangeOfTheTextSendsUpdateThenChangeWithTheNewTextInPlace) {
  // Each case starts from "abcd" with "bc" selected. Typing x replaces the selection and gives
  // "axd", while Backspace and Delete remove just the selection and both give "ad". WM_SETTEXT
  // replaces everything, whatever is selected.
  const struct {
    const char* name;
    std::function<void(HWND)> edit;
    const char* text;
  } cases[] = {
      {"WM_SETTEXT", [](HWND edit) { SetWindowTextA(edit, "new"); }, "new"},
      {"typing over the selection", [](HWND edit) { Char(edit, 'x'); }, "axd"},
      {"Backspace", [](HWND edit) { Char(edit, VK_BACK); }, "ad"},
      {"Delete", [](HWND edit) { Key(edit, VK_DELETE); }, "ad"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    HWND edit = CreateEdit("abcd");
    EXPECT_EQ(TakeNotices(), Lines{});  // the creation's text is no change
    SendMessageA(edit, EM_SETSEL, 1, 3);
    one.edit(edit);
    EXPECT_EQ(TakeNotices(), (Lines{Notice(EN_UPDATE, one.text), Notice(EN_CHANGE, one.text)}));
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, BackspaceAndDeleteWithoutSelectionTakeOneCharacterAndNothingAtTheEnds) {
  HWND edit = CreateEdit("abc");
  SendMessageA(edit, EM_SETSEL, 0, 0);
  Char(edit, VK_BACK);
  EXPECT_EQ(TakeNotices(), Lines{});
  Key(edit, VK_DELETE);
  EXPECT_EQ(Text(edit), "bc");
  // The text is "bc" here. End puts the caret at 2, where Delete has nothing to take, and
  // Backspace then removes "c".
  Key(edit, VK_END);
  Key(edit, VK_DELETE);
  Char(edit, VK_BACK);
  EXPECT_EQ(Text(edit), "b");
}

TEST_F(EditTest, TypingConvertsCaseRefusesReadOnlyAndLeavesReturnTabAndEscape) {
  const struct {
    DWORD style;
    const char* typed;
    const char* text;
  } cases[] = {
      {0, "aB1\r\t\x1b", "aB1"},
      {ES_UPPERCASE, "aB1", "AB1"},
      {ES_LOWERCASE, "aB1", "ab1"},
      {ES_READONLY, "aB1\b", "x"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.typed);
    HWND edit = CreateEdit(one.style & ES_READONLY ? "x" : "", one.style);
    // Puts the caret behind the "x" of the read-only box, so that its Backspace would have a
    // character to delete if it were obeyed. In the empty boxes the position is clamped to 0.
    SendMessageA(edit, EM_SETSEL, 1, 1);
    for (const char* c = one.typed; *c; ++c) Char(edit, *c);
    EXPECT_EQ(Text(edit), one.text);
    DestroyWindow(edit);
  }
  HWND edit = CreateEdit();
  // The message switches the style bit of a living box: "a" is refused while it is set, and "b" is
  // accepted once it is cleared.
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY);
  Char(edit, 'a');
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  Char(edit, 'b');
  EXPECT_EQ(Text(edit), "b");
}

TEST_F(EditTest, CaretKeysMoveOrExtendTheSelection) {
  HWND edit = CreateEdit("abcdef");
  SendMessageA(edit, EM_SETSEL, 2, 4);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{2}, DWORD{4}));
  Key(edit, VK_LEFT);  // a selection collapses to its start
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{2}, DWORD{2}));
  Key(edit, VK_RIGHT);
  EXPECT_EQ(Facts(edit).caret, 3u);
  // WM_KEYDOWN does not carry the state of Shift, so it has to be set as a key held down.
  Win32TestDriver::SetKeyDown(VK_SHIFT, true);
  // The anchor stays at 3 while the caret moves. Home gives 0 to 3, and End then swings over the
  // anchor to 3 to 6 instead of growing the range to 0 to 6.
  Key(edit, VK_HOME);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{3}));
  EXPECT_EQ(Facts(edit).anchor, 3u);
  Key(edit, VK_END);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{6}));
  Win32TestDriver::SetKeyDown(VK_SHIFT, false);
  // Without Shift, Home collapses the selection at 0, and Left has nowhere further to go.
  Key(edit, VK_HOME);
  Key(edit, VK_LEFT);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  EXPECT_EQ(TakeNotices(), Lines{});  // moving changes no text
}

TEST_F(EditTest, SetSelTakesMinusOneAsTheEndOrAsDeselectingAndClampsToTheText) {
  HWND edit = CreateEdit("abcdef");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{6}));
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
  SendMessageA(edit, EM_SETSEL, 50, 3);  // anchor past the end, caret before it
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{6}));
  // EM_GETSEL answers the range in ascending order, so only the facts show that the caret is the
  // lower end, with the anchor clamped from 50 to 6.
  EXPECT_EQ(Facts(edit).caret, 3u);
  // Both pointers may be null, and the packed result is then the only answer.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(3, 6));
}

TEST_F(EditTest, APressTakesTheFocusAndPutsTheCaretAtTheNearestBoundary) {
  HWND other = CreateEdit("other");
  HWND edit = CreateEdit("abcdef");
  // Create puts every control at (10, 10). Moved away, this box no longer shares the spot that is
  // clicked below.
  MoveWindow(other, 10, 100, 100, 20, TRUE);
  SetFocus(other);
  Pump();
  TakeNotices();
  // Selects everything first, so that the collapsed range afterwards can only come from the press.
  SendMessageA(edit, EM_SETSEL, 0, 6);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, OnScreen(edit, 95, 5));
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));  // past the text: its end
  EXPECT_EQ(TakeNotices(), (Lines{Notice(EN_KILLFOCUS, "other"), Notice(EN_SETFOCUS, "abcdef")}));
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, OnScreen(edit, 0, 5));
  Pump();
  EXPECT_EQ(Facts(edit).caret, 0u);
}

TEST_F(EditTest, AnswersItsDialogCodeAndShowsPasswordCharactersOnly) {
  HWND edit = CreateEdit("secret");
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), 0x89);
  // Only the shown text is masked, one character for each of the six. The window text stays
  // readable, and setting the character to 0 ends the masking.
  SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
  EXPECT_EQ(Facts(edit).shown, "******");
  EXPECT_EQ(Text(edit), "secret");
  SendMessageA(edit, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(Facts(edit).shown, "secret");
}

TEST_F(EditTest, PaintingAsksForEditColoursAndStaticOnesWhenReadOnly) {
  CreateEdit("x");
  HWND readOnly = CreateEdit("x", ES_READONLY);
  // Both boxes start at the same place. Apart, neither covers the other and both have something to
  // paint.
  MoveWindow(readOnly, 10, 100, 100, 20, TRUE);
  Pump();
  EXPECT_EQ(ColourRequests(), (Lines{"static", "edit"}));  // siblings paint from the bottom up
}

TEST_F(EditTest, AParentThatDestroysTheBoxOnUpdateStopsTheNotices) {
  HWND edit = CreateEdit();
  // The box is gone when its EN_UPDATE returns, so it has to notice that and send no EN_CHANGE.
  // The line for EN_UPDATE is still there because the parent records before it runs this hook.
  OnCommand() = [](HWND control, WORD code) {
    if (code == EN_UPDATE) DestroyWindow(control);
  };
  Char(edit, 'a');
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(TakeNotices(), Lines{Notice(EN_UPDATE, "a")});
}

}  // namespace
