// The string text widgets: TEXT redrawing and growing with its string, and
// TEXT_FIELD's editor (opened at the mouse on the screen, replaced by the
// next click, destroyed with the widget) and its right press that writes the
// default text inside one gesture.
#include "gui/skinwidgets/text/StringTextWidgets.h"

#include "datamodel/capture/CaptureString.h"
#include "gui/dialogs/FineEditDialogs.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"
#include "tests/support/CaptureEventLog.h"

#include <string>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CGUIStringEditableViewer;
using Pollux::DataModel::GUIWidgets::CGUIStringViewer;
using Pollux::DataModel::Objects::CCaptureString;
using Pollux::Testing::CCaptureEventLog;
using Strings = std::vector<std::string>;

// A string that logs its gestures and every text handed to it, also one
// equal to the text it holds.
class CLoggingString : public CCaptureString {
 public:
  // Logged before the base class runs, so the entry stands ahead of whatever the base call sets
  // off. Capture and Release keep the same order.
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
  Strings log;
};

using StringViewerTest = HostFixture;

TEST_F(StringViewerTest, RedrawsAndGrowsWithALongerText) {
  CCaptureString string;
  // One character to start with, so the later text is sure to need more width.
  string.SetValue("A");
  CGUIStringViewer widget(string, true);
  EXPECT_TRUE(widget.GetTextDrawer().IsTransparent());
  widget.SetHost(host.get(), &manager);
  const C2DSize before = widget.GetSize();
  EXPECT_GT(before.width, 0);
  CRectangleRecorder requests;
  widget.GetRedrawRequestEvent().AddListener(requests);

  string.SetValue("A much longer text");
  EXPECT_FALSE(requests.rectangles.empty());
  EXPECT_GT(widget.GetSize().width, before.width);
  // The longer text stays on one line: just the width grows.
  EXPECT_EQ(widget.GetSize().height, before.height);

  // With a width of its own it keeps it.
  widget.GetTextDrawer().SetAutoSize(false, true);
  widget.SetSize(C2DSize(40, before.height));
  string.SetValue("An even longer text than before");
  EXPECT_EQ(widget.GetSize().width, 40);
  widget.GetRedrawRequestEvent().RemoveListener(requests);
  widget.SetHost(nullptr, nullptr);
}

// A TEXT_FIELD at (20, 30) of a window at (100, 100), 250 x 150, on a root
// that takes no input.
class StringFieldTest : public AdapterTest::AdapterFixture {
 protected:
  // The held text differs from the default, so a reset is visible. The log is cleared after the
  // set-up's own write, and each test then sees its own gestures alone.
  void SetUp() override {
    AdapterFixture::SetUp();
    string.GetStringInfo().SetName("Title");
    string.GetStringInfo().SetDefaultValue("Untitled");
    string.SetValue("Mine");
    string.log.clear();
    root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
    field = new CGUIStringEditableViewer(string, true);
    field->GetTextDrawer().SetAutoSize(false);
    field->SetSize(C2DSize(250, 150));
    field->SetPosition(C2DPoint(20, 30));
    root->AddChild(field, true);
    Show(root);
  }
  void Click(int x, int y, Win32TestDriver::MouseButton button = Win32TestDriver::MouseButton::Left) {
    Win32TestDriver::ClickButton(button, Screen(x, y));
    Pump();
  }
  // Null while the field has no editor. A handle kept from an earlier call can outlive its window,
  // which is how the tests check that an editor was destroyed.
  HWND Editor() const {
    Pollux::GUI::CWindow* editor = field->GetMouseEvents().GetEditor();
    return editor ? editor->GetHandle() : nullptr;
  }
  static POINT TopLeft(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return POINT{place.left, place.top};
  }

  // A member and not a local of a test, so it is still there when the tear-down destroys the tree
  // with the field.
  CLoggingString string;
  Pollux::GUI::ILightWidget* root = nullptr;
  CGUIStringEditableViewer* field = nullptr;
};

TEST_F(StringFieldTest, AClickOpensTheEditorAtTheMouseAndTheNextOneReplacesIt) {
  EXPECT_TRUE(field->IsMouseSensitive());
  EXPECT_TRUE(field->IsEditOnSingleClick());
  Click(30, 40);
  HWND first = Editor();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(GetWindow(first, GW_OWNER), window->GetHandle());
  // Clicks are given in window coordinates but the editor is placed on the screen, so the expected
  // corner is converted first.
  const POINT at = Screen(30, 40);
  EXPECT_EQ(TopLeft(first).x, at.x);
  EXPECT_EQ(TopLeft(first).y, at.y);
  char title[32] = {};
  GetWindowTextA(first, title, sizeof title);
  EXPECT_STREQ(title, "Title");
  EXPECT_TRUE(string.IsCaptured());

  // This point is inside the field, which reaches to (270, 180). It also has to miss the first
  // editor, whose corner is at (30, 40), or the field would not get the click.
  Click(240, 160);
  HWND second = Editor();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindowVisible(second));
  const POINT next = Screen(240, 160);
  EXPECT_EQ(TopLeft(second).x, next.x);
  EXPECT_EQ(TopLeft(second).y, next.y);
  // The first editor's gesture ended, the second's runs.
  EXPECT_EQ(string.log, (Strings{"capture", "set Mine", "release", "capture"}));
}

TEST_F(StringFieldTest, TypingInTheEditorWritesTheString) {
  Click(30, 40);
  ASSERT_NE(Editor(), nullptr);
  Win32TestDriver::TypeText("New");
  Pump();
  // The string is written while typing, before the return key. It holds "New" and not "MineNew",
  // so the typed text replaces what the editor opened with.
  EXPECT_STREQ(string.GetValue(), "New");
  Win32TestDriver::TapKey(VK_RETURN);
  Pump();
  // Holds whether the field has dropped its editor or still keeps the closed one, as IsWindow is
  // false for a null handle too.
  EXPECT_FALSE(IsWindow(Editor()));
  EXPECT_FALSE(string.IsCaptured());
}

TEST_F(StringFieldTest, WithEditOnDoubleClickASingleClickOpensNothing) {
  field->SetEditOnSingleClick(false);
  Click(30, 40);
  EXPECT_EQ(Editor(), nullptr);
  // The clock is not advanced after the first click, so this one at the same point completes a
  // double click.
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, Screen(30, 40));
  Pump();
  EXPECT_NE(Editor(), nullptr);
}

// The reset happens on the press, as the log is read before the button goes up. In the second case
// the string already holds "Untitled" and the write is still made, so the gesture looks the same
// whatever the text was.
TEST_F(StringFieldTest, ARightPressWritesTheDefaultInsideOneGesture) {
  struct SCase {
    const char* held;
  } const cases[] = {{"Mine"}, {"Untitled"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.held);
    // Not a double click.
    Win32TestDriver::AdvanceVirtualClock(1000);
    string.SetValue(c.held);
    // Setting the held text logs an entry of its own, which must not count as part of the gesture.
    string.log.clear();
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Right, Screen(30, 40));
    Pump();
    EXPECT_EQ(string.log, (Strings{"capture", "set Untitled", "release"}));
    EXPECT_STREQ(string.GetValue(), "Untitled");
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Right, Screen(30, 40));
    Pump();
  }
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(StringFieldTest, DestroyingTheWidgetWithItsEditorOpenEndsTheGestureOnce) {
  // Counts the gesture's events from outside the field, so the counts stay readable after the
  // field is gone.
  CCaptureEventLog events(string);
  Click(30, 40);
  HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  delete field;
  // Editor() reads through this pointer, so from here on only the handle saved above may be used.
  field = nullptr;
  Pump();
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(string.IsCaptured());
  EXPECT_EQ(events.Captured(), 1);
  // Closing the editor and destroying the field both end the gesture, yet the string must be
  // released just once.
  EXPECT_EQ(events.Released(), 1);
}

}  // namespace
