// The text box over its text value: live and deferred writing, Return's
// commit inside an open edit gesture, Tab, values set elsewhere shown without
// a second change, case styles, the colours and brush it answers with, and a
// commit listener that closes the window.
#include "gui/controls/TextEditBox.h"

#include "ControlTestSupport.h"

#include "testdriver/Gdi.h"

namespace {

using ControlTest::CLogCommand;
using ControlTest::Lines;
using Pollux::GUI::Widgets::CTextEditBox;

// Appends the value each time it changes.
class CValueLog : public Pollux::Core::ICommand {
 public:
  // Listens from construction to destruction, so the text has to outlive the log.
  explicit CValueLog(Pollux::DataModel::CCaptureText& text) : text_(&text) {
    text_->GetValueChangedEvent().AddListener(*this);
  }
  ~CValueLog() override { text_->GetValueChangedEvent().RemoveListener(*this); }
  // Each value is copied into a string, so later changes of the text do not alter earlier entries.
  void Execute() override { values.push_back(text_->GetValue()); }
  Lines values;

 private:
  Pollux::DataModel::CCaptureText* text_;
};

class TextEditBoxTest : public ControlTest::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    box_.SetPosition(WidgetTest::C2DPoint(10, 10));
    ASSERT_TRUE(box_.Create(&panel_));
    // The focus opens the edit gesture, so every test of this fixture starts with the text
    // captured.
    box_.SetFocus(true);
    PumpTranslated();
  }
  // What the native control displays, which differs from Text() while writing is deferred. The
  // buffer cuts it at 255 characters.
  std::string Shown() {
    char text[256] = {};
    GetWindowTextA(box_.GetHandle(), text, sizeof text);
    return text;
  }
  Pollux::DataModel::CCaptureText& Text() { return box_.GetHeld(); }

  CTextEditBox box_;
};

TEST_F(TextEditBoxTest, LiveUpdateWritesEveryChangeWithinTheFocusGesture) {
  EXPECT_TRUE(Text().IsCaptured());
  CValueLog log(Text());
  Win32TestDriver::TypeText("ab");
  PumpTranslated();
  Tap(VK_BACK);
  // One write per key: "a", "ab", then Backspace gives "a" again. None of them ends the gesture.
  EXPECT_EQ(log.values, (Lines{"a", "ab", "a"}));
  EXPECT_TRUE(Text().IsCaptured());
}

TEST_F(TextEditBoxTest, WithoutLiveUpdateOnlyReturnAndLeavingWrite) {
  box_.SetLiveTextUpdate(false);
  CValueLog log(Text());
  Lines commits;
  CLogCommand commit(commits, "commit");
  box_.GetCommitEvent().AddListener(commit);
  Win32TestDriver::TypeText("ab");
  PumpTranslated();
  // The typed characters are in the control only; the value has not changed yet.
  EXPECT_EQ(log.values, Lines{});

  Tap(VK_RETURN);
  EXPECT_EQ(log.values, Lines{"ab"});
  EXPECT_EQ(commits, Lines{"commit"});
  EXPECT_TRUE(Text().IsCaptured());  // a new gesture is open
  EXPECT_EQ(Shown(), "ab");          // Return did not reach the control

  Win32TestDriver::TypeText("c");
  PumpTranslated();
  // Losing the focus writes the pending text and also closes the gesture, unlike Return, which
  // opens a new one.
  SetFocus(panel_.GetHandle());
  EXPECT_EQ(log.values, (Lines{"ab", "abc"}));
  EXPECT_FALSE(Text().IsCaptured());
  box_.GetCommitEvent().RemoveListener(commit);
}

TEST_F(TextEditBoxTest, TabIsSwallowed) {
  CValueLog log(Text());
  // Covers both ways in: the bare character, then a real key whose character the pump makes. The
  // pump does no dialog navigation, so Tab moves the focus only if the box itself does.
  EXPECT_EQ(SendMessageA(box_.GetHandle(), WM_CHAR, VK_TAB, 0), 0);
  Tap(VK_TAB);
  EXPECT_EQ(GetFocus(), box_.GetHandle());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(log.values, Lines{});
}

TEST_F(TextEditBoxTest, AValueSetElsewhereShowsWithoutASecondChange) {
  // A source listened to before the box: a nested change would reach it.
  Pollux::DataModel::CCaptureText text;
  CValueLog log(text);
  // This base class works on a text owned by someone else, whereas CTextEditBox brings its own.
  // Declared last, the box is destroyed before the text it uses.
  Pollux::GUI::Widgets::CTextEditBoxBase box(text);
  box.SetPosition(WidgetTest::C2DPoint(10, 50));
  ASSERT_TRUE(box.Create(&panel_));
  log.values.clear();
  // A single-line edit control reports a text set by the program as a change too. With live
  // updating that report could be written back as a second change, so both modes are tried.
  for (bool live : {true, false}) {
    box.SetLiveTextUpdate(live);
    const std::string value = live ? "from elsewhere" : "again";
    text.SetValue(value.c_str());
    char shown[64] = {};
    GetWindowTextA(box.GetHandle(), shown, sizeof shown);
    EXPECT_EQ(std::string(shown), value);
    EXPECT_EQ(log.values, Lines{value}) << "live " << live;
    log.values.clear();
  }
}

TEST_F(TextEditBoxTest, CaseStylesChangeOnlyWhatTheyName) {
  HWND window = box_.GetHandle();
  const LONG_PTR before = GetWindowLongPtrA(window, GWL_STYLE);
  box_.SetUpperCase(false);
  box_.SetLowerCase(false);
  // Clearing a style that is not set must leave the whole style word equal, not just the case
  // bits.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), before);
  box_.SetUpperCase(true);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), before | ES_UPPERCASE);
  Win32TestDriver::TypeText("aB");
  PumpTranslated();
  // The control converts while typing, so the value receives "AB" and never the "aB" that was
  // typed.
  EXPECT_STREQ(Text().GetValue(), "AB");
  box_.SetEditable(false);
  Win32TestDriver::TypeText("c");
  PumpTranslated();
  // Had the read-only box taken the key, the value would be "ABC".
  EXPECT_STREQ(Text().GetValue(), "AB");
}

TEST_F(TextEditBoxTest, ReadTextAndSelectAllFollowTheControlAndTheSource) {
  // Longer than a 256-byte buffer, so a read of fixed size would come back cut.
  const std::string longText(300, 'x');
  box_.SetText(longText.c_str());
  EXPECT_EQ(std::string(box_.ReadText()), longText);
  box_.SetText("");
  // Nothing of the 300 characters read before may remain.
  EXPECT_STREQ(box_.ReadText(), "");
  Text().SetValue("abcd");
  box_.SelectAll();
  DWORD start = 0, end = 0;
  SendMessageA(box_.GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The end is exclusive: 4 is the position behind "d".
  EXPECT_EQ(end, 4u);
  box_.SetPasswordCharacter('*');
  EXPECT_STREQ(box_.ReadText(), "abcd");  // masking is display only
}

TEST_F(TextEditBoxTest, PaintsWithItsColoursAndItsBrushLeaksNothing) {
  box_.SetBackgroundColor(Pollux::Graphics::CRGBColor(10, 200, 30));
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(box_.GetHandle(), pixels));
  // The pixel is read as red, green, blue from the high byte down: 10, 200, 30 are 0A, C8, 1E. The
  // mask drops the unused top byte.
  EXPECT_EQ(pixels.At(60, 11) & 0xFFFFFF, 0x0AC81Eu);  // inside the client edge, right of the text

  // Counted once the colour is set and the window read. A brush leaked by each repaint would add
  // 100 to the count.
  const int objects = Win32TestDriver::CountGdiObjects();
  for (int i = 0; i < 100; ++i) {
    InvalidateRect(box_.GetHandle(), nullptr, TRUE);
    UpdateWindow(box_.GetHandle());
  }
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objects);
}

TEST_F(TextEditBoxTest, ACommitListenerMayCloseTheWindow) {
  struct CClose : Pollux::Core::ICommand {
    explicit CClose(CTextEditBox& box) : box(&box) {}
    // Destroys the window while the box is still handling Return, so whatever the box does after
    // the event has to cope with having no window.
    void Execute() override { box->Destroy(); }
    CTextEditBox* box;
  } close(box_);
  box_.GetCommitEvent().AddListener(close);
  Win32TestDriver::TypeText("v");
  PumpTranslated();
  Tap(VK_RETURN);
  EXPECT_FALSE(box_.IsCreated());
  // The value lives in the box, not in the window; it was written before the commit event and
  // outlasts the control.
  EXPECT_STREQ(Text().GetValue(), "v");
  box_.GetCommitEvent().RemoveListener(close);
}

TEST(TextEditBoxWithoutWindow, KeepsItsStateAndReadsEmpty) {
  CTextEditBox box;
  EXPECT_EQ(box.GetSize(), Pollux::Core::C2DSize(75, 23));
  EXPECT_STREQ(box.ReadText(), "");
  // Without a window the text is dropped rather than stored: neither ReadText nor the value shows
  // it later.
  box.SetText("ignored");
  box.SelectAll();
  EXPECT_EQ(box.GetFont(), nullptr);
  EXPECT_STREQ(box.GetHeld().GetValue(), "");
}

}  // namespace
