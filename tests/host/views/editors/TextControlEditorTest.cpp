#include "host/views/editors/TextControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "host/views/leaf/StaticTextView.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <climits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A control view of three steps that takes digits, '.', '-' and backspace,
// and converts a text into a set value, or refuses it.
class TypedControl : public CControlView {
 public:
  TypedControl() {
    numSteps_ = 3;
    value_ = 0x00050000;  // shows as "5"
  }
  int32_t ConvertTextToValue(int32_t* value, const char* text) override {
    converted.emplace_back(text);
    *value = convertsTo;
    return answer;
  }
  void IsKeyAccepted(int16_t character, bool* accepted) override {
    *accepted = std::isdigit(character) || character == '.' || character == '-' || character == 8;
  }

  std::vector<std::string> converted;
  int32_t convertsTo = 0x000C8000;  // 12.5, shown as "12"
  int32_t answer = 0;
};

class TextEditors : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    root_ = std::make_unique<CPlugInView>();
    root_->SetSize(R(0, 0, 100, 200));
    control_ = new TypedControl;
    control_->SetId(Code("ctl1"));
    root_->AddSubView(control_, false);
    editor_ = new CTextControlEditor;
    editor_->SetControlId(Code("ctl1"));
    editor_->SetSize(R(10, 10, 30, 110));
    editor_->SetEnabled(true);
    root_->AddSubView(editor_, false);
    text_ = new CStaticTextView;
    text_->SetId(Code("text"));
    editor_->AddSubView(text_, false);
    root_->Open();
    root_->SetPort(port_);
    root_->Activate();
    HostTestDriver::ClearDrawingCalls();
  }
  void TearDown() override {
    root_.reset();
    ViewFixture::TearDown();
  }
  // A click on the editor: it takes the focus and the edit begins.
  void Focus() {
    EventRecord click = MouseEvent(20, 20);
    root_->HandleMouseDown(&click);
  }
  void Keys(const std::string& keys) {
    for (char key : keys) {
      EventRecord event = KeyEvent(key);
      root_->HandleKeyDown(&event, nullptr);
    }
  }
  static std::string Shown(CStaticTextView& view) { return TextOf(view.GetText()); }

  std::unique_ptr<CPlugInView> root_;
  TypedControl* control_ = nullptr;
  CTextControlEditor* editor_ = nullptr;
  CStaticTextView* text_ = nullptr;
};

constexpr char kTab = 9, kEscape = 27;

}  // namespace

TEST_F(TextEditors, AFocusedEditorEditsTheValuesTextInARecordOverTheTextView) {
  EXPECT_EQ(editor_->GetTextView(), text_);
  Rect frame;
  text_->GetFrame(&frame);
  EXPECT_EQ(frame, R(10, 10, 30, 110));  // the editor's frame
  EXPECT_EQ(Shown(*text_), "5");

  Focus();
  EXPECT_EQ(root_->GetFocus(), editor_);
  const auto records = HostTestDriver::LiveTextEdits();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "5");
  EXPECT_EQ(records[0].selStart, 0);  // all of it selected
  EXPECT_EQ(records[0].selEnd, 1);
  EXPECT_TRUE(records[0].active);
  EXPECT_EQ(records[0].justification, -1);
  EXPECT_TRUE(text_->IsHilited());
  // The record takes the text view's edit rectangle; the editor's redraw
  // shows it over the text view.
  EXPECT_THAT(Calls("te 1"),
              ElementsAre("te 1 new 13,11,29,107", "te 1 align -1", "te 1 update 10,10,30,110", "te 1 text '5'",
                          "te 1 select 0,1", "te 1 update 13,11,29,107", "te 1 activate"));
  // The edit draws in black on white, with the text view's text settings,
  // and the port's own come back.
  EXPECT_EQ(Calls("text font").front(), "text font 3");
  EXPECT_EQ(Calls("text font").back(), "text font 0");
  EXPECT_EQ(HostTestDriver::ForeColorOf(port_), (RGBColor{0, 0, 0}));
  EXPECT_EQ(HostTestDriver::BackColorOf(port_), (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));

  // Idle blinks the caret; a second focus keeps the one record.
  HostTestDriver::ClearDrawingCalls();
  editor_->Idle(nullptr);
  editor_->BeginEdit();
  EXPECT_THAT(Calls("te 1"), ElementsAre("te 1 idle"));
  EXPECT_EQ(HostTestDriver::LiveTextEdits().size(), 1u);
}

TEST_F(TextEditors, LosingTheFocusConvertsWhatWasTypedOrShowsTheValuesTextAgain) {
  const std::string longText = "123456789012345678901234567890123";
  struct Case {
    std::string keys;
    char finish;  // Tab commits, Escape does not
    int32_t answer;
    std::vector<std::string> converted;
    int32_t value;
    std::string shown;
  } cases[] = {
      {"12.5", kTab, 0, {"12.5"}, 0x000C8000, "12"},
      {"", kTab, 0, {}, 0x00050000, "5"},  // nothing typed: nothing converted
      {longText, kTab, 0, {longText.substr(0, 30)}, 0x000C8000, "12"},
      {"12.5", kTab, -7400, {"12.5"}, 0x00050000, "5"},  // refused: the value's text comes back
      {"12.5", kEscape, 0, {}, 0x00050000, "5"},
      {"12.5x", kTab, 0, {"12.5"}, 0x000C8000, "12"},  // a key the control refuses is left out
  };
  for (const Case& c : cases) {
    control_->SetValue(0x00050000);
    control_->RefreshEditors();
    control_->converted.clear();
    control_->answer = c.answer;
    Focus();
    Keys(c.keys);
    Keys(std::string(1, c.finish));
    EXPECT_EQ(root_->GetFocus(), nullptr) << c.keys;
    EXPECT_EQ(control_->converted, c.converted) << c.keys;
    EXPECT_EQ(control_->GetValue(), c.value) << c.keys;
    control_->RefreshEditors();  // as the control's owner does once the value is set
    EXPECT_EQ(Shown(*text_), c.shown) << c.keys;
    EXPECT_THAT(HostTestDriver::LiveTextEdits(), IsEmpty());
    EXPECT_FALSE(text_->IsHilited());
  }
  // The port's own colours come back with the edit's end.
  EXPECT_EQ(HostTestDriver::ForeColorOf(port_), (RGBColor{0, 0, 0}));
  EXPECT_EQ(HostTestDriver::BackColorOf(port_), (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST_F(TextEditors, ArrowsStepTheControlAndAreHandledEvenAtEitherEnd) {
  struct Case {
    bool reversed;
    int32_t step;
    char key;
    int32_t after;
  } cases[] = {
      {false, 0, CTextEditEditor::kUpArrow, 1},   {false, 2, CTextEditEditor::kUpArrow, 2},
      {false, 1, CTextEditEditor::kDownArrow, 0}, {false, 0, CTextEditEditor::kDownArrow, 0},
      {true, 1, CTextEditEditor::kUpArrow, 0},    {true, 0, CTextEditEditor::kUpArrow, 0},
      {true, 0, CTextEditEditor::kDownArrow, 1},  {true, 2, CTextEditEditor::kDownArrow, 2},
  };
  Focus();
  for (const Case& c : cases) {
    editor_->SetReversed(c.reversed);
    control_->SetStep(c.step);
    bool handled = false;
    editor_->HandleKey(c.key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(control_->GetStep(), c.after) << c.reversed << " " << c.step << " " << int{c.key};
  }

  // An arrow after typing forgets the typing: losing the focus converts nothing.
  Keys("7");
  EXPECT_TRUE(editor_->WasTyped());
  Keys(std::string(1, CTextEditEditor::kUpArrow));
  EXPECT_FALSE(editor_->WasTyped());
  Keys(std::string(1, kTab));
  EXPECT_THAT(control_->converted, IsEmpty());

  // Other keys, and any key while not editing, are not handled.
  bool handled = true;
  editor_->HandleKey('x', &handled);
  EXPECT_FALSE(handled);
  handled = true;
  editor_->HandleKey(CTextEditEditor::kUpArrow, &handled);
  EXPECT_FALSE(handled);
}

TEST_F(TextEditors, ANewValueWhileEditingReplacesTheRecordsText) {
  Focus();
  Keys("9");
  control_->SetValue(0x00020000);
  control_->RefreshEditors();
  EXPECT_EQ(Shown(*text_), "2");
  const auto records = HostTestDriver::LiveTextEdits();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "2");
  EXPECT_EQ(records[0].selEnd, 1);
}

TEST_F(TextEditors, WithoutAPortAnOpenEditIsOnlyClosed) {
  Focus();
  Keys("3");
  root_->SetPort(nullptr);
  EXPECT_THAT(HostTestDriver::LiveTextEdits(), IsEmpty());
  EXPECT_FALSE(text_->IsHilited());
  EXPECT_THAT(control_->converted, IsEmpty());
  EXPECT_EQ(control_->GetValue(), 0x00050000);
}

TEST_F(TextEditors, TheDescriptionNamesTheControlAndMayReverseTheArrows) {
  bool described = false;
  auto view = Describe("!TextEditor(('te01')('ctl1' reverse))", &described);
  ASSERT_TRUE(described);
  auto* editor = dynamic_cast<CTextControlEditor*>(view.get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetId(), Code("te01"));
  EXPECT_EQ(editor->GetControlId(), Code("ctl1"));
  EXPECT_TRUE(editor->IsReversed());

  struct Case {
    const char* list;
    int32_t error;
  } cases[] = {
      {"('ctl1')", 0},
      {"(reverse)", 0},
      {"('ctl1' 5)", DAEErrorCode::kCheckFailed},
      {"('ctl1' left)", DAEErrorCode::kCheckFailed},
      {"(\"ctl1\")", DAEErrorCode::kCheckFailed},
      {"()", DAEErrorCode::kNullPointer},
      {"", DAEErrorCode::kNullPointer},
  };
  for (const Case& c : cases) {
    CTextControlEditor reader;
    EXPECT_EQ(DescriptionError(reader, std::string("!TextEditor(('te01')") + c.list + ")"), c.error) << c.list;
  }
}
