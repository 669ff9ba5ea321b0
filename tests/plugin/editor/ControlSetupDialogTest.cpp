// The control setup dialog: its two variants (with and without the
// automation flag), the values written into the setting limited to their
// ranges, the learner inside, each edit forwarded to the parameter's capture
// as one gesture, and the content rebuilt at every opening without leaking.
// Snapshots of both variants are written beside the test as
// control_setup_dialog.png and control_setup_dialog_automation.png.
#include "plugin/editor/dialogs/ControlSetupDialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/midi/MIDIController.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"
#include "tests/support/ManualTimerProvider.h"
#include "tests/support/WindowQueries.h"

namespace {

using Pollux::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Pollux::Audio::Plugin::CGUIControlSetupDialog;
using Pollux::Audio::Plugin::CMIDICCMessage;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::DataModel::ICaptureParam;
using Pollux::DataModel::GUIWidgets::CGUIParamTextControl;
using Pollux::DataModel::Objects::CParamInfo;
using Win32TestDriver::ClickButton;
using Win32TestDriver::MouseButton;

// Records the gestures the dialog forwards.
class CRecordingCapture : public Pollux::Core::CCapture {
 public:
  // The note is written before the base class runs, so the record keeps the order of the calls as
  // well as their number: one complete gesture reads "capture;release;".
  void Capture() override {
    record += "capture;";
    CCapture::Capture();
  }
  void Release() override {
    record += "release;";
    CCapture::Release();
  }
  // Grows for as long as the fixture lives; a test that counts gestures a second time clears it
  // first.
  std::string record;
};

using TestSupport::ClassOf;

// The queue read as a message loop reads it, keys translated.
void PumpTranslated() {
  // TranslateMessage posts a WM_CHAR for a key press that makes a character, and the loop runs
  // until the queue is empty, so those posted characters are dispatched in the same call.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The point is in screen coordinates, as GetWindowRect gives them: edges at 10 and 50 give 30. The
// rectangle starts zeroed, so a failed query gives (0, 0).
POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Holds one dialog with the setting it edits, a message source driven by hand and a recording
// capture. A test calls Open first, then works on the dialog through its model values (Value), its
// native controls (Controls) or its light widgets (RangeControls), and reads the outcome from
// setting_ and capture_.
class ControlSetupDialogTest : public WidgetTest::WindowFixture {
 protected:
  void SetUp() override {
    WidgetTest::WindowFixture::SetUp();
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    owner_ = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 300, 200);
  }
  void TearDown() override {
    // The dialog goes first, while the virtual clock and the fixture's windows are still there;
    // the pump then dispatches what its end left in the queue.
    dialog_.reset();
    WidgetTest::Pump();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
    WidgetTest::WindowFixture::TearDown();
  }

  // A null info stands for gain_. A dialog that is still open is replaced, but the assignment
  // deletes it only after the new object is constructed.
  CGUIControlSetupDialog& Open(bool automationFlag, const CParamInfo* info = nullptr) {
    dialog_ = std::make_unique<CGUIControlSetupDialog>(setting_, proxy_, info ? *info : gain_, capture_,
                                                       automationFlag);
    // ASSERT_TRUE can't be used here, since it returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(dialog_->Create(owner_));
    dialog_->SetPosition(Pollux::Core::C2DPoint(200, 150));
    WidgetTest::Pump();
    return *dialog_;
  }
  // Looks the value up in the model at each call, and gives null for an id the variant doesn't
  // have. Ask again after the content is rebuilt instead of keeping the pointer.
  ICaptureParam* Value(const char* id) {
    return Pollux::AppEngine::GetObjectAs<ICaptureParam>(dialog_->GetSkinModel().GetObjects(), id, false);
  }
  // The native controls of one class, from left to right.
  std::vector<HWND> Controls(const char* className) {
    std::vector<HWND> found;
    // Walks the direct children of the content's window, so the dialog must have its content:
    // after Destroy the adapter is null.
    for (HWND child = GetWindow(dialog_->GetContentAdapter()->GetHandle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == className) found.push_back(child);
    }
    // The walk follows the Z order, which needn't match the layout. Sorting by centre makes an
    // index mean a place: with the automation flag, button 0 is the automation box and button 1
    // the MIDI box.
    std::sort(found.begin(), found.end(), [](HWND a, HWND b) { return CentreOf(a).x < CentreOf(b).x; });
    return found;
  }
  // The minimum's and the maximum's text controls.
  std::vector<CGUIParamTextControl*> RangeControls() {
    std::vector<CGUIParamTextControl*> found;
    Pollux::GUI::ILightWidget* root = dialog_->GetContentAdapter()->GetRootLightWidget();
    // The caller owns the iterator, hence the unique_ptr. It visits the children of the root, and
    // the cast keeps just the text controls, in child order.
    std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> it(root->CreateChildIterator());
    for (it->Reset(); !it->IsDone(); it->Next()) {
      if (auto* control = dynamic_cast<CGUIParamTextControl*>(it->GetCurrent())) found.push_back(control);
    }
    return found;
  }
  // Fills in the whole message before the tick, so a timer callback that reads it finds channel,
  // number and value already set.
  void Receive(int channel, int number) {
    message_.SetChannel(channel);
    message_.SetNumber(number);
    message_.SetValue(1);
    timers_.Tick();
  }

  HWND owner_ = nullptr;
  CMIDICCSetting setting_;
  CMIDICCMessage message_;
  Pollux::Testing::CManualTimerProvider timers_;
  // Built from message_ and timers_, so both have to be declared above it.
  CConstMIDICCMessageTimerProxy proxy_{message_, timers_};
  // Its range of -24 to 12 supplies the defaults of the minimum and maximum fields and the limit
  // that a written maximum of 99 meets.
  CParamInfo gain_{2, -24.0, 12.0, 0.0, "Gain", "dB", "", nullptr, nullptr};
  CRecordingCapture capture_;
  // Declared last, so it would be destroyed before the setting, proxy and capture handed to it.
  std::unique_ptr<CGUIControlSetupDialog> dialog_;
};

TEST_F(ControlSetupDialogTest, TheAutomationFlagChoosesTheColumnsTheChannelRangeAndTheCurveOrder) {
  struct Case {
    bool automationFlag;
    int columns;
    size_t buttons;
    double firstChannel;
    const char* firstCurve;
    const char* snapshot;
  };
  for (const Case& c : {Case{false, 9, 2, 0, "Fast 5", "control_setup_dialog.png"},
                        Case{true, 10, 3, 1, "Slow 5", "control_setup_dialog_automation.png"}}) {
    SCOPED_TRACE(c.automationFlag);
    // The round before leaves curve 6 in the shared setting; without this reset the list would not
    // open with item 0 selected, as checked below.
    setting_.SetCurve(0);
    CGUIControlSetupDialog& dialog = Open(c.automationFlag);
    EXPECT_EQ(TestSupport::TextOf(dialog.GetHandle()), "\"Gain\" - MIDI & Automation Setttings");
    EXPECT_EQ(GetWindowLongPtrA(dialog.GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(dialog.GetHandle(), GW_OWNER), owner_);
    EXPECT_EQ(dialog.GetColumnCount(), c.columns);
    EXPECT_EQ(Value("automationEnabled") != nullptr, c.automationFlag);
    EXPECT_EQ(Controls("Button").size(), c.buttons);
    EXPECT_EQ(Controls("Edit").size(), 2u);
    EXPECT_EQ(RangeControls().size(), 2u);
    ASSERT_NE(Value("channel"), nullptr);
    EXPECT_EQ(Value("channel")->GetInfo().GetMin(), c.firstChannel);
    EXPECT_EQ(Value("channel")->GetInfo().GetMax(), 16);
    EXPECT_EQ(Value("channel")->GetInfo().GetDefault(), c.firstChannel);
    EXPECT_EQ(Value("number")->GetInfo().GetDefault(), 65);
    EXPECT_EQ(Value("min")->GetInfo().GetDefault(), -24);
    EXPECT_EQ(Value("max")->GetInfo().GetDefault(), 12);

    // "Linear" is item 6 in both orders, and item i is curve code i.
    const std::vector<HWND> lists = Controls("ComboBox");
    ASSERT_EQ(lists.size(), 1u);
    // The answer has to be scripted before the click, because the click opens the list and the
    // list takes its answer while it is open.
    Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::DropDownList, 6, "", ""});
    ClickButton(MouseButton::Left, CentreOf(lists[0]));
    WidgetTest::Pump();
    const Win32TestDriver::ModalCall call = Win32TestDriver::GetModalCalls().back();
    // The recorded text has one item per line, so the part before the first line break is the
    // first item. The search for "Linear" with a break on both sides matches a whole item, not
    // part of a longer name.
    EXPECT_EQ(call.text.substr(0, call.text.find('\n')), c.firstCurve);
    EXPECT_NE(call.text.find("\nLinear\n"), std::string::npos);
    EXPECT_EQ(call.selection, 0);
    EXPECT_EQ(setting_.GetCurve(), 6);

    EXPECT_TRUE(Win32TestDriver::WriteWindowPng(dialog.GetHandle(), c.snapshot));
    dialog_.reset();
    WidgetTest::Pump();
  }
}

TEST_F(ControlSetupDialogTest, TheRangeFieldsShowTheUnitOnlyWhenTheParameterHasOne) {
  const CParamInfo plain(2, -24.0, 12.0, 0.0, "Plain", "", "", nullptr, nullptr);
  setting_.SetMin(-6.0);
  setting_.SetMax(3.0);
  // The cast gives both list elements the same pointer type; gain_ is not const here and plain is,
  // so the list's type could not be deduced without it.
  for (const CParamInfo* info : {static_cast<const CParamInfo*>(&gain_), &plain}) {
    Open(false, info);
    const std::vector<CGUIParamTextControl*> fields = RangeControls();
    ASSERT_EQ(fields.size(), 2u);
    const std::string unit = info->GetUnit();
    for (CGUIParamTextControl* field : fields) {
      const std::string text = field->GetTextViewer().GetValue();
      // Compares two truths: "dB" must appear for gain_ and must be absent for plain. The width of
      // 70 is expected either way.
      EXPECT_EQ(text.find("dB") != std::string::npos, !unit.empty()) << text;
      EXPECT_EQ(field->GetTextDrawer().GetSize().width, 70);
    }
    EXPECT_NE(std::string(fields[0]->GetTextViewer().GetValue()).find("-6"), std::string::npos);
    EXPECT_NE(std::string(fields[1]->GetTextViewer().GetValue()).find("3"), std::string::npos);
  }
}

TEST_F(ControlSetupDialogTest, WritesAreLimitedToTheRangesAndANaNWritesNothing) {
  Open(false);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* id;
    double written;
    int stored;
  };
  // The rows run in order on one dialog, and a NaN row expects what the row before it stored:
  // number goes 300 to 127, then 12, and NaN leaves 12.
  for (const Case& c : {Case{"channel", 40, 16}, Case{"channel", -3, 0}, Case{"channel", nan, 0},
                        Case{"number", 300, 127}, Case{"number", 12, 12}, Case{"number", nan, 12},
                        Case{"curve", 20, 12}, Case{"curve", -1, 0}}) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.written));
    Value(c.id)->SetValue(c.written);
    const std::string id = c.id;
    // The id is compared as a std::string, since comparing the char pointers would compare
    // addresses, not text.
    EXPECT_EQ(id == "channel" ? setting_.GetChannel() : id == "number" ? setting_.GetNumber() : setting_.GetCurve(),
              c.stored);
  }
  Value("max")->SetValue(99.0);
  EXPECT_EQ(setting_.GetMax(), 12.0);

  // Typed into the channel's box.
  const std::vector<HWND> boxes = Controls("Edit");
  ASSERT_EQ(boxes.size(), 2u);
  ClickButton(MouseButton::Left, CentreOf(boxes[0]));
  WidgetTest::Pump();
  // Selects the old text so that the typed digits replace it instead of joining it.
  SendMessageA(boxes[0], EM_SETSEL, 0, -1);
  Win32TestDriver::TypeText("40");
  Win32TestDriver::TapKey(VK_RETURN);
  PumpTranslated();
  EXPECT_EQ(setting_.GetChannel(), 16);
}

TEST_F(ControlSetupDialogTest, TheLearnerFollowsMessagesOnlyWhileLearnIsOn) {
  Open(false);
  setting_.SetChannel(1);
  setting_.SetNumber(1);
  Receive(4, 21);
  EXPECT_EQ(setting_.GetChannel(), 1);
  EXPECT_EQ(setting_.GetNumber(), 1);

  // The push-like "Learn" box turns it on.
  const std::vector<HWND> buttons = Controls("Button");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_NE(GetWindowLongPtrA(buttons[1], GWL_STYLE) & BS_PUSHLIKE, 0);
  ClickButton(MouseButton::Left, CentreOf(buttons[1]));
  WidgetTest::Pump();
  EXPECT_TRUE(dialog_->GetLearner().IsEnabled());
  Receive(7, 33);
  EXPECT_EQ(setting_.GetChannel(), 7);
  EXPECT_EQ(setting_.GetNumber(), 33);

  // Turned off through the model this time, not by a click, so the next check also shows that the
  // box follows the value.
  Value("learn")->SetValue(0);
  EXPECT_EQ(SendMessageA(buttons[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Receive(2, 5);
  EXPECT_EQ(setting_.GetChannel(), 7);
}

TEST_F(ControlSetupDialogTest, OneEditCapturesAndReleasesTheParameterOnce) {
  Open(true);
  const std::vector<HWND> buttons = Controls("Button");
  ASSERT_EQ(buttons.size(), 3u);
  ClickButton(MouseButton::Left, CentreOf(buttons[1]));
  WidgetTest::Pump();
  EXPECT_TRUE(setting_.IsMIDIEnabled());
  EXPECT_EQ(capture_.record, "capture;release;");

  // A change made elsewhere moves the box without any gesture.
  setting_.SetAutomationEnabled(true);
  // Reads the native box itself, which shows that a change of the setting reaches the control and
  // not just the model.
  EXPECT_EQ(SendMessageA(buttons[0], BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(capture_.record, "capture;release;");
}

TEST_F(ControlSetupDialogTest, ClosingAndReopeningRebuildsTheContentWithoutLeaking) {
  CGUIControlSetupDialog& dialog = Open(true);
  // Destroy takes the window and content but not the object, which dialog_ still owns, so the
  // reference stays good for the openings below.
  dialog.Destroy();
  WidgetTest::Pump();
  EXPECT_EQ(dialog.GetContentAdapter(), nullptr);
  EXPECT_EQ(dialog.GetColumnCount(), 0);
  // Counted after one full opening and closing, so that objects made once and then kept don't pass
  // for a leak.
  const int gdiObjects = Win32TestDriver::CountGdiObjects();

  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(dialog.Create(owner_));
    WidgetTest::Pump();
    ASSERT_NE(dialog.GetContentAdapter(), nullptr);
    EXPECT_EQ(dialog.GetColumnCount(), 10);
    EXPECT_EQ(Controls("Button").size(), 3u);
    // The rebuilt controls forward their gestures once, not once per opening.
    capture_.record.clear();
    // The controls are looked up afresh, as the handles of the last opening are gone.
    ClickButton(MouseButton::Left, CentreOf(Controls("Button")[1]));
    WidgetTest::Pump();
    EXPECT_EQ(capture_.record, "capture;release;");
    dialog.Destroy();
    WidgetTest::Pump();
    // Checked after each round against the same baseline, so even one object left per opening
    // fails the test.
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(), gdiObjects);
  }
}

}  // namespace
