#include "host/views/leaf/StaticTextView.h"

#include "host/library/utilities/CountedString.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class StaticTexts : public ViewFixture {
 protected:
  // A text view made from a description, attached and drawn; the text calls of that drawing.
  std::vector<std::string> Drawn(const std::string& text, const char* justification, const Rect& frame) {
    auto view = Describe("!StaticText(('tx01')(\"" + text + "\" " + justification + "))", nullptr, frame);
    EXPECT_NE(view, nullptr);
    if (!view) return {};
    view->SetPort(port_);
    HostTestDriver::ClearDrawingCalls();
    view->Update(nullptr);
    return Calls("text");
  }
};

// A text view that takes the keyboard focus, so that it edits in place.
class EditableText : public CStaticTextView {
 public:
  bool WantsFocus() override { return true; }
};

// An enabled editable text with the text in (10, 10, 50, 110) of the root.
EditableText* AddEditableText(CCustomView& root, const std::string& text) {
  root.SetSize(R(0, 0, 100, 200));
  auto* view = new EditableText;
  view->SetSize(R(10, 10, 50, 110));
  view->SetEnabled(true);
  root.AddSubView(view, false);
  view->SetText(Counted(text).data());
  return view;
}

std::string Characters(char c, size_t n) { return std::string(n, c); }

}  // namespace

TEST_F(StaticTexts, ABoxOneLineHighIsTheHostsTextBoxALowerOneDrawsOneLineOrNothing) {
  // Lines are 12 pixels high (ascent 9, descent 2, leading 1); the text is
  // drawn 3 pixels inside the frame.
  struct Case {
    int frameBottom;
    std::vector<std::string> drawn;
  } cases[] = {
      {18, {"text box 'Hello' 3,3,15,97 just 0"}},
      {16, {"text 'Hello' at 3,11"}},  // 2 short: one line, 2 pixels higher
      {15, {}},                        // 3 short: nothing
  };
  for (const Case& c : cases) {
    const auto calls = Drawn("Hello", "default", R(0, 0, c.frameBottom, 100));
    std::vector<std::string> drawn = Lines(calls, "text box");
    for (const std::string& run : Lines(calls, "text '")) drawn.push_back(run);
    EXPECT_EQ(drawn, c.drawn) << c.frameBottom;
    // Drawn in font 3, size 9, plain, mode 1; the port's own settings come back.
    EXPECT_THAT(std::vector<std::string>(calls.begin() + 1, calls.begin() + 5),
                ElementsAre("text mode 1", "text font 3", "text size 9", "text face 0"));
    EXPECT_THAT(std::vector<std::string>(calls.end() - 4, calls.end()),
                ElementsAre("text mode 8", "text font 0", "text size 9", "text face 0"));
  }
  auto view = Describe("!StaticText(('tx01')(\"Hello\"))", nullptr, R(0, 0, 16, 100));
  view->SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  view->Update(nullptr);
  EXPECT_THAT(Calls("erase"), ElementsAre("erase 0,0,16,100", "erase 1,3,13,97"));  // the view, then the line
}

TEST_F(StaticTexts, OneLineIsJustifiedInItsBoxAndCutToFit) {
  // "abc" is 18 pixels wide; the frames leave boxes 21 and 20 pixels wide.
  struct Case {
    const char* text;
    const char* justification;
    int frameRight;
    const char* drawn;
  } cases[] = {
      {"abc", "center", 27, "text 'abc' at 4,11"},  // 1 pixel on the left, 2 on the right
      {"abc", "right", 27, "text 'abc' at 6,11"},
      {"abc", "left", 27, "text 'abc' at 3,11"},
      {"abcdefgh", "default", 26, "text 'abc' at 3,11"},  // cut character by character
      {"w", "center", 10, nullptr},                       // a box 4 wide: the one character is not drawn
  };
  for (const Case& c : cases) {
    const auto calls = Drawn(c.text, c.justification, R(0, 0, 16, c.frameRight));
    const auto runs = Lines(calls, "text '");
    if (c.drawn)
      EXPECT_THAT(runs, ElementsAre(c.drawn)) << c.text << " " << c.justification;
    else
      EXPECT_THAT(runs, IsEmpty()) << c.text;
  }
}

TEST_F(StaticTexts, ANewTextIsRedrawnByTheParentTheSameTextIsNot) {
  TestCustomView parent(log_, "parent", R(0, 0, 40, 120));
  auto* text = new CStaticTextView;
  text->SetSize(R(10, 10, 30, 110));
  parent.AddSubView(text, false);
  parent.SetPort(port_);
  const auto hello = Counted("Hello");
  text->SetText(hello.data());
  EXPECT_THAT(log_, ElementsAre("parent: draw 10,10,30,110"));
  EXPECT_THAT(Calls("text box"), ElementsAre("text box 'Hello' 13,13,27,107 just 0"));
  log_.clear();
  HostTestDriver::ClearDrawingCalls();
  text->SetText(Counted("Hello").data());
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_THAT(HostTestDriver::DrawingCalls(), IsEmpty());
  EXPECT_EQ(TextOf(text->GetText()), "Hello");
}

TEST_F(StaticTexts, TheEditRectangleIsCentredOnTheLine) {
  struct Case {
    Rect given, adjusted;
  } cases[] = {{R(0, 0, 40, 100), R(13, 1, 49, 97)},
               {R(0, 0, 18, 50), R(2, 1, 16, 47)},  // 12 high: one pixel down
               {R(0, 0, 17, 50), R(1, 1, 14, 47)},  // 11 high: not moved
               {R(0, 0, 14, 50), R(1, 1, 11, 47)}};
  CStaticTextView view;
  for (const Case& c : cases) {
    Rect rect = c.given;
    view.AdjustEditRect(&rect);
    EXPECT_EQ(rect, c.adjusted) << Text(c.given);
  }
}

TEST_F(StaticTexts, TheForegroundFollowsTheHighlightAndThePlateColourSet) {
  HighlightingView parent;
  auto* text = new CStaticTextView;
  parent.AddSubView(text, false);
  struct Case {
    bool parentEnabled, highlighted, hilite;
    int16_t code, plateSet;
    RGBColor colour;
  } cases[] = {
      {true, true, true, 0, 0, {0xFFFF, 0x3333, 0x3333}},   // colour 4 of set 2
      {true, true, true, 1, 0, {0x3333, 0x6666, 0x9999}},   // of set 5
      {true, true, true, 2, 0, {0x3333, 0x6666, 0x3333}},   // of set 3
      {true, true, true, 3, 0, {0x6666, 0x6666, 0x0000}},   // of set 6
      {true, true, true, 4, 4, {0x0000, 0x6666, 0xFFFF}},   // no such code: the hilited base colour
      {false, true, true, 0, 4, {0x0000, 0x0000, 0xAAAA}},  // a disabled parent: the plate's set decides
      {true, true, false, 0, 1, {0x0000, 0x6666, 0xFFFF}},  {true, false, true, 0, 4, {0x0000, 0x0000, 0xAAAA}},
      {true, false, false, 0, 0, {0x0000, 0x0000, 0x2222}},  // the view's own foreground
  };
  for (const Case& c : cases) {
    parent.SetEnabled(c.parentEnabled);
    parent.highlighted = c.highlighted;
    parent.colourCode = c.code;
    text->SetHilite(c.hilite);
    text->SetPlate(false, c.plateSet, 0);
    RGBColor colour;
    text->GetForeColor(&colour);
    EXPECT_EQ(colour, c.colour) << c.code << " " << c.plateSet;
  }
}

TEST_F(StaticTexts, ATextThatTakesTheFocusEditsInPlaceAndKeepsWhatWasTyped) {
  CCustomView root;
  EditableText* text = AddEditableText(root, "Hello");
  auto* inner = new TestView(log_, "inner", R(20, 20, 30, 30), false);
  text->AddSubView(inner, false);
  root.Open();
  root.SetPort(port_);
  root.Activate();
  HostTestDriver::ClearDrawingCalls();

  EventRecord click = MouseEvent(30, 20);
  root.HandleMouseDown(&click);
  ASSERT_EQ(root.GetFocus(), text);
  ASSERT_NE(text->GetEditRecord(), nullptr);
  auto edits = HostTestDriver::LiveTextEdits();
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].text, "Hello");
  EXPECT_EQ(edits[0].selStart, 0);  // all of it selected
  EXPECT_EQ(edits[0].selEnd, 5);
  EXPECT_TRUE(edits[0].active);
  EXPECT_EQ(edits[0].destination, R(23, 11, 59, 107));  // the visible rectangle, adjusted
  EXPECT_TRUE(text->IsHilited());
  EXPECT_FALSE(text->WasTyped());

  // A second click goes to the record; shift extends the selection.
  click.modifiers = 0x0200;
  HostTestDriver::ClearDrawingCalls();
  root.HandleMouseDown(&click);
  EXPECT_THAT(Calls("te 1 click"), ElementsAre("te 1 click 30,20 extend 1"));

  EventRecord key = KeyEvent('x');
  bool handled = false;
  root.HandleKeyDown(&key, &handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(text->WasTyped());
  EXPECT_EQ(HostTestDriver::LiveTextEdits().at(0).text, "xlo");  // the shift-click selected "Hel"
  root.Idle(nullptr);
  EXPECT_THAT(Calls("te 1 idle"), ElementsAre("te 1 idle"));

  // Option-V pastes at most 255 characters of the clipboard and clears the typed flag.
  HostTestDriver::SetKeyDown(58, true);
  HostTestDriver::SetScrapText(Characters('p', 300));
  key = KeyEvent('v');
  root.HandleKeyDown(&key, &handled);
  HostTestDriver::SetKeyDown(58, false);
  EXPECT_FALSE(text->WasTyped());
  EXPECT_EQ(HostTestDriver::LiveTextEdits().at(0).text, Characters('p', 255));
  EXPECT_EQ(TextOf(text->GetText()), Characters('p', 255));

  // The view's own active flag only; the open edit is redrawn.
  inner->Activate();
  HostTestDriver::ClearDrawingCalls();
  text->Deactivate();
  EXPECT_THAT(Calls("text box"), ElementsAre("text box '" + Characters('p', 255) + "' 13,13,47,107 just 0"));
  EXPECT_FALSE(text->IsActive());
  EXPECT_TRUE(inner->IsActive());
  text->Activate();

  // Return ends the edit: at most 254 characters come back.
  key = KeyEvent(13);
  root.HandleKeyDown(&key, &handled);
  EXPECT_EQ(text->GetEditRecord(), nullptr);
  EXPECT_TRUE(HostTestDriver::LiveTextEdits().empty());
  EXPECT_FALSE(text->IsHilited());
  EXPECT_EQ(TextOf(text->GetText()), Characters('p', 254));
  EXPECT_EQ(root.GetFocus(), nullptr);
}

TEST_F(StaticTexts, AnEditEndsWithoutItsTextWhenTheViewLosesItsPortAndAnEmptyClipboardPastesNothing) {
  CCustomView root;
  EditableText* text = AddEditableText(root, "Keep");
  root.SetPort(port_);
  root.Activate();
  EventRecord click = MouseEvent(30, 20);
  root.HandleMouseDown(&click);

  HostTestDriver::SetKeyDown(58, true);
  EventRecord key = KeyEvent('V');
  bool handled = false;
  root.HandleKeyDown(&key, &handled);  // nothing on the clipboard
  HostTestDriver::SetKeyDown(58, false);
  EXPECT_TRUE(handled);
  EXPECT_EQ(HostTestDriver::LiveTextEdits().at(0).text, "Keep");
  key = KeyEvent('x');
  root.HandleKeyDown(&key, &handled);

  root.SetPort(nullptr);
  EXPECT_TRUE(HostTestDriver::LiveTextEdits().empty());
  EXPECT_FALSE(text->IsHilited());
  EXPECT_EQ(TextOf(text->GetText()), "Keep");

  // A view that does not take the focus is clicked without an edit and takes no keys.
  auto* plain = new CStaticTextView;
  plain->SetSize(R(60, 10, 90, 110));
  plain->SetEnabled(true);
  root.AddSubView(plain, false);
  root.SetPort(port_);
  click = MouseEvent(30, 70);
  root.HandleMouseDown(&click);
  EXPECT_EQ(root.GetFocus(), nullptr);
  EXPECT_EQ(plain->GetEditRecord(), nullptr);
  plain->HandleKey('x', &handled);
  EXPECT_FALSE(handled);
}
