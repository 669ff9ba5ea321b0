// The fine-edit dialogs, opened as their openers open them: the window
// around the edit box and its title, the ways out (Return, Escape, a click
// outside, the opener's next opening, the object's destruction) each with
// one gesture on the edited value, the rebinding of the parameter dialog,
// the string dialog's live writes, a dialog let go while a dispatch runs,
// and a creation that fails.
#include "gui/dialogs/FineEditDialogOpener.h"
#include "gui/dialogs/FineEditDialogs.h"

#include "core/threads/DispatchScope.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/native/StringEditBox.h"
#include "testdriver/Controls.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/CaptureEventLog.h"

#include <memory>
#include <string>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::DataModel::Controls::CParamControl;
using Pollux::DataModel::GUIWidgets::CGUISysFineEditDialogBase;
using Pollux::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Pollux::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
using Pollux::DataModel::Objects::CCaptureString;
using Pollux::GUI::CFineEditDialogHolder;
using Pollux::GUI::CWindow;
using Pollux::GUI::OpenFineEditDialog;
using Pollux::Testing::CCaptureEventLog;
using Pollux::Testing::CCountingParam;

class FineEditDialogsTest : public ControlTest::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    param_.GetParamInfo().SetName("Delay");
    string_.GetStringInfo().SetName("Label");
    string_.GetStringInfo().SetDefaultValue("default");
    string_.SetValue("start");
  }
  void TearDown() override {
    dialog_.Reset();
    ControlFixture::TearDown();
  }
  CWindow* OpenParamDialog(C2DPoint at = C2DPoint(400, 300)) {
    CWindow* dialog = OpenFineEditDialog(
        dialog_, top_, at, [this]() -> CGUISysFineEditDialogBase* { return new CGUISysParamFineEditDialog(control_); });
    PumpTranslated();
    return dialog;
  }
  CWindow* OpenStringDialog(C2DPoint at = C2DPoint(400, 300)) {
    CWindow* dialog = OpenFineEditDialog(
        dialog_, top_, at, [this]() -> CGUISysFineEditDialogBase* { return new CGUISysStringFineEditDialog(string_); });
    PumpTranslated();
    return dialog;
  }
  // The dialog's edit box window.
  static HWND Box(CWindow* dialog) { return GetWindow(dialog->GetHandle(), GW_CHILD); }
  static Win32TestDriver::EditFacts Edit(HWND box) {
    Win32TestDriver::EditFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadEdit(box, facts));
    return facts;
  }
  static void Type(const char* text) {
    Win32TestDriver::TypeText(text);
    PumpTranslated();
  }

  CCountingParam param_{2, 0, 10, 5};
  CParamControl control_{param_};
  CCaptureString string_;
  CFineEditDialogHolder dialog_;
};

TEST_F(FineEditDialogsTest, OpensAToolWindowAroundTheEditBoxTitledWithTheValuesName) {
  CWindow* dialog = OpenParamDialog(C2DPoint(400, 300));
  ASSERT_NE(dialog, nullptr);
  HWND window = dialog->GetHandle();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindow(window, GW_OWNER), top_);
  EXPECT_NE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_STREQ(dialog->GetTitle().GetCString(), "Delay");
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 400);
  EXPECT_EQ(outer.top, 300);

  // The client area is the edit box, which sits at its origin.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 75);
  EXPECT_EQ(client.bottom, 23);
  RECT frame = client;
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  EXPECT_EQ(outer.right - outer.left, frame.right - frame.left);
  EXPECT_EQ(outer.bottom - outer.top, frame.bottom - frame.top);
  HWND box = Box(dialog);
  ASSERT_NE(box, nullptr);
  RECT boxPlace{};
  GetWindowRect(box, &boxPlace);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(boxPlace.left, origin.x);
  EXPECT_EQ(boxPlace.top, origin.y);
  EXPECT_EQ(boxPlace.right - boxPlace.left, 75);
  EXPECT_EQ(boxPlace.bottom - boxPlace.top, 23);

  // The box has the focus, its whole text selected.
  EXPECT_EQ(GetFocus(), box);
  const Win32TestDriver::EditFacts facts = Edit(box);
  EXPECT_EQ(facts.anchor, 0u);
  EXPECT_EQ(facts.caret, facts.text.size());
  EXPECT_FALSE(facts.text.empty());
  EXPECT_TRUE(param_.IsCaptured());
}

TEST_F(FineEditDialogsTest, ReturnWritesTheEntryAndClosesInsideOneGesture) {
  CCaptureEventLog paramLog(param_);
  Pollux::Testing::CEventLog controlLog;
  Pollux::Testing::CLogListener controlCaptured(controlLog, control_.GetCapturedEvent(), "captured");
  Pollux::Testing::CLogListener controlReleased(controlLog, control_.GetReleasedEvent(), "released");
  CWindow* dialog = OpenParamDialog();
  HWND window = dialog->GetHandle();
  Type("7.5");
  EXPECT_TRUE(param_.written.empty());  // nothing before Return
  Tap(VK_RETURN);
  EXPECT_DOUBLE_EQ(param_.GetValue(), 7.5);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(dialog->IsCreated());
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_FALSE(control_.IsCaptured());
  EXPECT_EQ(paramLog.Captured(), 1);
  EXPECT_EQ(paramLog.Released(), 1);
  EXPECT_EQ(controlLog.entries, (std::vector<std::string>{"captured", "released"}));
  // The owner has the focus again.
  EXPECT_EQ(GetActiveWindow(), top_);
}

TEST_F(FineEditDialogsTest, EscapeAndAClickOutsideCloseTheDialogWithOneGesture) {
  struct SCase {
    const char* name;
    void (*leave)();
  } const cases[] = {
      {"escape", [] { Tap(VK_ESCAPE); }},
      {"click outside",
       [] {
         // On the owner's client area.
         Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, POINT{120, 120});
         PumpTranslated();
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CCaptureEventLog paramLog(param_);
    CWindow* dialog = OpenParamDialog();
    HWND window = dialog->GetHandle();
    ASSERT_TRUE(IsWindowVisible(window));
    c.leave();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(param_.IsCaptured());
    EXPECT_EQ(paramLog.Captured(), 1);
    EXPECT_EQ(paramLog.Released(), 1);
  }
}

TEST_F(FineEditDialogsTest, TheWindowLosingTheFocusGoesAfterTheCurrentMessage) {
  // A disabled box never takes the focus: the window itself has it.
  CWindow* dialog = OpenFineEditDialog(dialog_, top_, C2DPoint(400, 300), [this]() -> CGUISysFineEditDialogBase* {
    auto* made = new CGUISysParamFineEditDialog(control_);
    made->GetParamEditBox().SetEnabled(false);
    return made;
  });
  PumpTranslated();
  HWND window = dialog->GetHandle();
  ASSERT_EQ(GetFocus(), window);
  SetFocus(top_);
  EXPECT_TRUE(IsWindow(window));  // not inside the focus notification
  PumpTranslated();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(param_.IsCaptured());
}

TEST_F(FineEditDialogsTest, FollowsTheControlToAnotherParameter) {
  CCountingParam other(2, 0, 100, 40);
  other.GetParamInfo().SetName("Other");
  CWindow* dialog = OpenParamDialog();
  auto& box = static_cast<CGUISysParamFineEditDialog*>(dialog)->GetParamEditBox();
  control_.Connect(&other);
  EXPECT_EQ(&box.GetTextControl().GetControlledParam(), &other);
  EXPECT_EQ(Edit(Box(dialog)).text.find("40"), 0u);
  SendMessageA(Box(dialog), EM_SETSEL, 0, -1);
  Type("55");
  Tap(VK_RETURN);
  EXPECT_DOUBLE_EQ(other.GetValue(), 55.0);
  EXPECT_DOUBLE_EQ(param_.GetValue(), 5.0);
  EXPECT_FALSE(other.IsCaptured());
  EXPECT_FALSE(param_.IsCaptured());
  dialog_.Reset();
  control_.Connect(&param_);  // other goes first
}

TEST_F(FineEditDialogsTest, ASecondOpeningReplacesTheDialogAtTheNewPlace) {
  CCaptureEventLog paramLog(param_);
  CWindow* first = OpenParamDialog(C2DPoint(400, 300));
  HWND firstWindow = first->GetHandle();
  CWindow* second = OpenParamDialog(C2DPoint(500, 350));
  EXPECT_FALSE(IsWindow(firstWindow));
  EXPECT_EQ(dialog_.Get(), second);
  RECT place{};
  GetWindowRect(second->GetHandle(), &place);
  EXPECT_EQ(place.left, 500);
  EXPECT_EQ(place.top, 350);
  EXPECT_TRUE(IsWindowVisible(second->GetHandle()));
  EXPECT_EQ(GetFocus(), Box(second));
  EXPECT_TRUE(param_.IsCaptured());
  EXPECT_EQ(paramLog.Released(), 1);
  // Destroying the object with its window open ends the gesture too.
  dialog_.Reset();
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(paramLog.Captured(), 2);
  EXPECT_EQ(paramLog.Released(), 2);
}

// Code of a dialog may still run when its opener lets it go inside a
// dispatch (its box wrote the value whose listener deleted the widget): the
// dialog is taken out then, closed as its window going closes it but only
// hidden, and it and its window go when the dispatch ends.
TEST_F(FineEditDialogsTest, LetGoInsideADispatchTheDialogIsTakenOutUntilItEnds) {
  CCaptureEventLog paramLog(param_);
  CCountingParam other{2, 0, 10, 1};
  HWND window = OpenParamDialog()->GetHandle();
  Type("7.5");
  {
    const Pollux::Core::CDispatchScope dispatch;
    dialog_.Reset();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_DOUBLE_EQ(param_.GetValue(), 7.5);
    EXPECT_FALSE(param_.IsCaptured());
    EXPECT_FALSE(control_.IsCaptured());
    // It no longer follows the control.
    control_.Connect(&other);
    EXPECT_FALSE(other.IsCaptured());
    EXPECT_TRUE(other.written.empty());
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(paramLog.Captured(), 1);
  EXPECT_EQ(paramLog.Released(), 1);
  control_.Connect(&param_);  // other goes first
}

// A dialog taken out refers to nothing outside itself: what it edited may
// go before the dispatch ends (the sanitizers tell).
TEST_F(FineEditDialogsTest, ADialogTakenOutOutlivesWhatItEdited) {
  for (const bool onString : {false, true}) {
    SCOPED_TRACE(onString ? "string" : "parameter");
    HWND window = nullptr;
    {
      const Pollux::Core::CDispatchScope dispatch;
      auto param = std::make_unique<CCountingParam>(2, 0, 10, 5);
      auto control = std::make_unique<CParamControl>(*param);
      auto string = std::make_unique<CCaptureString>();
      CWindow* dialog = OpenFineEditDialog(dialog_, top_, C2DPoint(400, 300), [&]() -> CGUISysFineEditDialogBase* {
        if (onString) return new CGUISysStringFineEditDialog(*string);
        return new CGUISysParamFineEditDialog(*control);
      });
      PumpTranslated();
      window = dialog->GetHandle();
      Type("3");
      dialog_.Reset();
      EXPECT_FALSE(param->IsCaptured());
      EXPECT_FALSE(string->IsCaptured());
      control.reset();
      param.reset();
      string.reset();
      EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(FineEditDialogsTest, WithoutOwnerWindowNothingOpens) {
  EXPECT_EQ(
      OpenFineEditDialog(dialog_, nullptr, C2DPoint(1, 1),
                         [this]() -> CGUISysFineEditDialogBase* { return new CGUISysParamFineEditDialog(control_); }),
      nullptr);
  EXPECT_EQ(dialog_.Get(), nullptr);
  EXPECT_FALSE(param_.IsCaptured());
}

TEST_F(FineEditDialogsTest, TheStringDialogWritesEveryKeystrokeAndEndsOneGesture) {
  CCaptureEventLog stringLog(string_);
  CWindow* dialog = OpenStringDialog();
  HWND window = dialog->GetHandle();
  EXPECT_STREQ(dialog->GetTitle().GetCString(), "Label");
  EXPECT_EQ(Edit(Box(dialog)).text, "start");
  Type("ab");
  EXPECT_STREQ(string_.GetValue(), "ab");
  EXPECT_TRUE(string_.IsCaptured());
  Tap(VK_RETURN);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_STREQ(string_.GetValue(), "ab");
  EXPECT_FALSE(string_.IsCaptured());
  EXPECT_EQ(stringLog.Captured(), 1);
  EXPECT_EQ(stringLog.Released(), 1);
  EXPECT_EQ(stringLog.Changed(), 2);  // "a", then "ab"
}

// A dialog whose window has no content widget to put the edit box in.
class CContentlessDialog : public CGUISysStringFineEditDialog {
 public:
  using CGUISysStringFineEditDialog::CGUISysStringFineEditDialog;
  Pollux::GUI::IWidget* GetContentWidget() override { return nullptr; }
};

TEST_F(FineEditDialogsTest, ACreationThatFailsAfterTheCaptureReleasesIt) {
  CCaptureEventLog stringLog(string_);
  CWindow* dialog = OpenFineEditDialog(dialog_, top_, C2DPoint(10, 10), [this]() -> CGUISysFineEditDialogBase* {
    return new CContentlessDialog(string_);
  });
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsCreated());
  EXPECT_FALSE(string_.IsCaptured());
  EXPECT_EQ(stringLog.Captured(), 1);
  EXPECT_EQ(stringLog.Released(), 1);
}

}  // namespace
