// The TEXT_EDIT_BOX string box through the stand-in's "Edit": when typed
// text reaches the string (live update on and off), its focus gesture, and
// a string changed elsewhere (a different text replaces the box's content,
// the same text leaves the caret alone).
#include "gui/skinwidgets/native/StringEditBox.h"

#include "datamodel/capture/CaptureString.h"
#include "testdriver/Controls.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include <string>
#include <vector>

namespace {

using ControlTest::Lines;
using Pollux::DataModel::GUIWidgets::CGUISysStringEditBox;

// A string that logs its gestures and every text handed to it.
class CLoggingString : public Pollux::DataModel::Objects::CCaptureString {
 public:
  void SetValue(const char* text) override {
    log.push_back(std::string("set ") + text);
    CCaptureString::SetValue(text);
  }
  void Capture() override {
    log.push_back("capture");
    CCaptureString::Capture();
  }
  void Release() override {
    log.push_back("release");
    CCaptureString::Release();
  }
  // Reports a change without one, as a string fed from elsewhere may.
  void Renotify() { NotifyValueChanged(); }
  Lines log;
};

class StringEditBoxTest : public ControlTest::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    string_.SetValue("ab");
    box_.SetPosition(WidgetTest::C2DPoint(10, 10));
    ASSERT_TRUE(box_.Create(&panel_));
    string_.log.clear();
  }
  void Focus() {
    box_.SetFocus(true);
    PumpTranslated();
  }
  Win32TestDriver::EditFacts Edit() const {
    Win32TestDriver::EditFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadEdit(box_.GetHandle(), facts));
    return facts;
  }
  // The caret at the end of the text.
  void ToEnd() {
    const int end = GetWindowTextLengthA(box_.GetHandle());
    SendMessageA(box_.GetHandle(), EM_SETSEL, static_cast<WPARAM>(end), end);
  }

  CLoggingString string_;
  CGUISysStringEditBox box_{string_};
};

TEST_F(StringEditBoxTest, WritesEveryKeystrokeOrOnlyAtReturnAndFocusLoss) {
  EXPECT_TRUE(box_.IsLiveTextUpdate());  // as constructed
  struct SCase {
    bool live;
    Lines whileTyping;
    Lines atReturn;
    Lines atLeaving;
  } const cases[] = {
      {true, {"capture", "set abx", "set abxy"}, {"set abxy", "release", "capture"}, {"set abxy", "release"}},
      {false, {"capture"}, {"set abxy", "release", "capture"}, {"set abxy", "release"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.live ? "live" : "not live");
    string_.SetValue("ab");
    string_.log.clear();
    box_.SetLiveTextUpdate(c.live);
    Focus();
    ToEnd();
    Win32TestDriver::TypeText("xy");
    PumpTranslated();
    EXPECT_EQ(string_.log, c.whileTyping);
    EXPECT_STREQ(string_.GetValue(), c.live ? "abxy" : "ab");
    string_.log.clear();
    Tap(VK_RETURN);
    EXPECT_EQ(string_.log, c.atReturn);
    EXPECT_EQ(GetFocus(), box_.GetHandle());
    string_.log.clear();
    SetFocus(panel_.GetHandle());
    PumpTranslated();
    EXPECT_EQ(string_.log, c.atLeaving);
    EXPECT_STREQ(string_.GetValue(), "abxy");
    EXPECT_FALSE(string_.IsCaptured());
  }
}

TEST_F(StringEditBoxTest, WithoutLiveUpdateTheFocusLossAloneWritesTheEntry) {
  box_.SetLiveTextUpdate(false);
  Focus();
  ToEnd();
  Win32TestDriver::TypeText("c");
  PumpTranslated();
  EXPECT_STREQ(string_.GetValue(), "ab");
  SetFocus(panel_.GetHandle());
  PumpTranslated();
  EXPECT_STREQ(string_.GetValue(), "abc");
  EXPECT_EQ(string_.log, (Lines{"capture", "set abc", "release"}));
}

TEST_F(StringEditBoxTest, AStringChangedElsewhereReplacesOnlyADifferentText) {
  Focus();
  // The caret in the middle of "ab|cd".
  string_.SetValue("abcd");
  EXPECT_EQ(Edit().text, "abcd");
  SendMessageA(box_.GetHandle(), EM_SETSEL, 2, 2);

  string_.Renotify();  // the same text: the caret stays
  Win32TestDriver::EditFacts facts = Edit();
  EXPECT_EQ(facts.text, "abcd");
  EXPECT_EQ(facts.anchor, 2u);
  EXPECT_EQ(facts.caret, 2u);

  string_.SetValue("wxyz");  // another text replaces the content
  EXPECT_EQ(Edit().text, "wxyz");
}

TEST_F(StringEditBoxTest, FollowsTheStringItIsConnectedTo) {
  CLoggingString other;
  other.SetValue("other");
  box_.GetStringControl().Connect(&other);
  EXPECT_EQ(Edit().text, "other");
  Focus();
  ToEnd();
  Win32TestDriver::TypeText("!");
  PumpTranslated();
  EXPECT_STREQ(other.GetValue(), "other!");
  EXPECT_STREQ(string_.GetValue(), "ab");
  SetFocus(panel_.GetHandle());
  PumpTranslated();
  EXPECT_FALSE(other.IsCaptured());
  box_.GetStringControl().Connect(&string_);  // other goes first
}

}  // namespace
