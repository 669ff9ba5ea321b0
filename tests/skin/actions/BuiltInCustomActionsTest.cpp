// The two custom action types every skin window knows, through the whole
// skin UI factory: the message box answered through the idle script, the
// file dialog through the modal-answer script.
#include <windows.h>

#include <string>
#include <vector>

#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "skin/actions/BuiltInCustomActions.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/WindowQueries.h"

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::GetObjectAs;
using Pollux::DataModel::ICaptureString;
using Pollux::DataModel::Objects::IConstAction;
using Win32TestDriver::QueueIdleStep;

// The box waiting for input and its buttons.
HWND Box() { return GetActiveWindow(); }

using TestSupport::TextOf;

// Tests index this list by button number, so at(1) has to be the button made from button1. The
// first test checks that order through the labels.
std::vector<HWND> ButtonsOf(HWND box) { return TestSupport::ChildWindowsOf(box, "Button"); }

// The owner of a read-only string.
struct CFixedText {
  const char* GetText() const { return "fixed"; }
};
// It has static storage because Load hands its address to a wrapper in the model, and the address
// must stay valid for as long as a harness lives.
CFixedText g_fixed;

// GetWindowRect gives screen coordinates, and the click goes to the middle of the button: edges at
// 10 and 90 give x = 50.
void Click(HWND button) {
  RECT rect{};
  GetWindowRect(button, &rect);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left,
                               POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Execute on a message box action returns only after the box is answered, so each test queues its
// answers first, in the order the boxes open. The queued steps may capture locals by reference,
// because they run while Execute is still on the stack.
class BuiltInCustomActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::SetNeverBlocking(true);
    Win32TestDriver::ResetModalScript();
    // Box() takes the active window for the message box, so a window left active by an earlier
    // test must not be found in its place.
    SetActiveWindow(nullptr);
  }
  void TearDown() override {
    // A step still queued means that a box the test counted on did not open. The queue is cleared
    // afterwards so that the leftover cannot answer a box of the next test.
    EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
  }

  // A model with the parameters r and ran (-1..4), a string s, a read-only
  // string const_s, an action "go" (a box without buttons whose OK writes 0
  // into ran, answered by Return) and the given actions, all referenced.
  bool Load(const std::string& actions) {
    // const_s is registered before the skin is parsed, so an action naming it as its target finds
    // an object of the wrong kind rather than no object.
    h->Model().AddDisconnectableConstString(
        "const_s",
        Pollux::DataModel::MakeConstCaptureStringWrapper(
            &g_fixed, Pollux::DataModel::Objects::CStringInfo("const_s", nullptr, ""), &CFixedText::GetText, nullptr),
        1, 1);
    return h->Load(
        "<SKIN><MODEL><PARAM id='r' min='-1' max='4' default='-1'/><PARAM id='ran' min='-1' max='4' default='-1'/>"
        "<STRING id='s'/><ACTION type='DisplayMessageBox' id='go' result_param_id='ran'/>" +
        actions + "<PERSISTENT_OBJECTS object_ids='box;dlg;go'/></MODEL></SKIN>");
  }
  // The go action answers its box with Return.
  static void AnswerGo() {
    QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
  }
  IConstAction* Action(const char* id) { return GetObjectAs<IConstAction>(h->Model().GetObjects(), id, false); }
  double Result() { return h->Param("r")->GetValue(); }
  // ran starts at -1 and only the go action writes to it. Its box has no buttons, so OK gives 0,
  // and 0 here means that go ran and was answered.
  bool GoRan() { return h->Param("ran")->GetValue() == 0.0; }
  // A missing object and a null string both read as "", so a test can compare the result directly.
  std::string Text() {
    auto* s = GetObjectAs<ICaptureString>(h->Model().GetObjects(), "s", false);
    return s != nullptr && s->GetValue() != nullptr ? s->GetValue() : "";
  }

  // Held by pointer so that a test can replace the whole harness halfway and start with a new
  // model and log.
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(BuiltInCustomActionsTest, PressingASecondButtonWritesItsIndexThenRunsItsAction) {
  ASSERT_TRUE(Load("<ACTION type='DisplayMessageBox' id='box' title='Q' message='Sure?' button0='Yes' button1='No' "
                   "button1_action_id='go' result_param_id='r' style='info'/>"));
  ASSERT_NE(Action("box"), nullptr);
  std::vector<std::string> labels;
  std::string caption;
  bool icon = false;
  // The caption, icon and labels are read before the click, because the click ends the box and its
  // windows. The checks wait until Execute has returned.
  QueueIdleStep([&] {
    caption = TextOf(Box());
    icon = GetDlgItem(Box(), 1000) != nullptr;
    for (HWND button : ButtonsOf(Box())) labels.push_back(TextOf(button));
    Click(ButtonsOf(Box()).at(1));
  });
  // This is the second step in the queue, so it answers the box that go opens after the first box
  // was closed with "No".
  AnswerGo();
  Action("box")->Execute();
  EXPECT_EQ(labels, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(caption, "Q");
  EXPECT_TRUE(icon);
  EXPECT_EQ(Result(), 1.0);
  EXPECT_TRUE(GoRan());
}

// The box's result removes the widget that runs it (the skin is cut from
// its model meanwhile): the gesture still ends on the parameter written, and
// the button's action no longer runs.
TEST_F(BuiltInCustomActionsTest, AnActionDisconnectedByItsOwnResultEndsItsGestureAndRunsNoButtonAction) {
  ASSERT_TRUE(Load("<ACTION type='DisplayMessageBox' id='box' button0='Yes' button1='No' button1_action_id='go' "
                   "result_param_id='r'/>"));
  // The listener runs inside box's Execute, at the moment the result is written to r, so the skin
  // is disconnected while its own action is still under way.
  struct CDisconnect : Pollux::Core::ICommand {
    explicit CDisconnect(CFactoryHarness& harness) : harness(harness) {}
    void Execute() override { harness.window.skinUI.Disconnect(); }
    CFactoryHarness& harness;
  } disconnect(*h);
  // The pointer is kept so that the listener is later removed from the same object it was added
  // to, and removed before the local listener is destroyed.
  Pollux::DataModel::ICaptureParam* r = h->Param("r");
  r->GetValueChangedEvent().AddListener(disconnect);
  // Only one answer is queued, since go's box must not open here.
  QueueIdleStep([] { Click(ButtonsOf(Box()).at(1)); });
  Action("box")->Execute();
  r->GetValueChangedEvent().RemoveListener(disconnect);
  EXPECT_EQ(Result(), 1.0);
  EXPECT_FALSE(r->IsCaptured());
  EXPECT_FALSE(GoRan());
}

TEST_F(BuiltInCustomActionsTest, ButtonsEndAtTheFirstGapAndOnlyShownButtonsAreResolved) {
  // button2's action names nothing, yet the link succeeds: it is never
  // looked up.
  ASSERT_TRUE(Load("<ACTION type='DisplayMessageBox' id='box' button0='A' button2='C' button2_action_id='nowhere' "
                   "result_param_id='r' style='Warning'/>"));
  EXPECT_FALSE(h->Logged("nowhere: Unknown identifier (object does not exist)."));
  // Both start at the opposite of what is expected, count at 0 and icon at true, so the checks
  // fail if the step does not run.
  size_t count = 0;
  bool icon = true;
  QueueIdleStep([&] {
    count = ButtonsOf(Box()).size();
    icon = GetDlgItem(Box(), 1000) != nullptr;
    Click(ButtonsOf(Box()).at(0));
  });
  Action("box")->Execute();
  // button1 is absent, so the row ends after "A" and button2 is not shown although it has a label.
  EXPECT_EQ(count, 1u);
  EXPECT_FALSE(icon);  // "Warning" is not a style word
  EXPECT_EQ(Result(), 0.0);
}

TEST_F(BuiltInCustomActionsTest, WithoutButtonsTheOKButtonGivesZeroAndRunsNothing) {
  // OK gives 0, the same number as button0, but button0 has no label here. Its action id is
  // therefore left unused and go does not run.
  ASSERT_TRUE(Load("<ACTION type='DisplayMessageBox' id='box' button0_action_id='go' result_param_id='r'/>"));
  QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
  Action("box")->Execute();
  EXPECT_EQ(Result(), 0.0);
  EXPECT_FALSE(GoRan());
}

TEST_F(BuiltInCustomActionsTest, ClosingCountsAsTheCloseButtonOrMinusOne) {
  // close is the attribute text added to the action, result the value expected in r, and ran tells
  // whether go is expected to run.
  struct Case {
    const char* close;
    double result;
    bool ran;
  };
  // button3 is not shown: its action is never bound.
  for (const Case& c : {Case{"close_button='button1'", 1.0, true}, Case{"", -1.0, false},
                        Case{"close_button='button3'", 3.0, false}, Case{"close_button='Button1'", -1.0, false}}) {
    SCOPED_TRACE(c.close);
    // A new harness puts r and ran back to -1, so no result carries over from the case before.
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(std::string("<ACTION type='DisplayMessageBox' id='box' button0='Yes' button1='No' "
                                 "button1_action_id='go' button3_action_id='go' result_param_id='r' ") +
                     c.close + "/>"));
    QueueIdleStep([] { Win32TestDriver::TapKey(VK_ESCAPE); });
    // The answer is queued only where go's box opens. In the other cases it would stay in the
    // queue and fail the count in TearDown.
    if (c.ran) AnswerGo();
    Action("box")->Execute();
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(GoRan(), c.ran);
  }
}

TEST_F(BuiltInCustomActionsTest, LookupFailuresAndBadElementsAreReported) {
  // A missing result parameter is reported and the link stays good.
  EXPECT_TRUE(Load("<ACTION type='DisplayMessageBox' id='box' button0='A' result_param_id='gone'/>"));
  EXPECT_TRUE(h->Logged("gone: Unknown identifier (object does not exist)."));

  // Each faulty skin gets its own harness, so its log cannot hold a message from another load.
  CFactoryHarness unknown;
  EXPECT_FALSE(unknown.Load("<SKIN><MODEL><ACTION type='Nope' id='x'/></MODEL></SKIN>"));
  EXPECT_TRUE(unknown.Logged("Nope: unkown action type"));
  CFactoryHarness unnamed;
  EXPECT_FALSE(unnamed.Load("<SKIN><MODEL><ACTION type='DisplayMessageBox'/></MODEL></SKIN>"));
  EXPECT_TRUE(unnamed.Logged("Cannot create action of type DisplayMessageBox: id field is empty."));
}

TEST_F(BuiltInCustomActionsTest, FileDialogOffersOneFilterAndWritesOnlyAChosenPath) {
  ASSERT_TRUE(Load("<ACTION type='DisplayFileOpenDialog' id='dlg' file_path_string_id='s'/>"));
  Win32TestDriver::ModalAnswer cancel;
  cancel.kind = Win32TestDriver::ModalKind::OpenFileDialog;
  // Code -1 scripts a cancelled dialog, which must leave s as it was. Below, code 0 together with
  // a path scripts a choice.
  cancel.code = -1;
  Win32TestDriver::ScriptModalAnswer(cancel);
  Action("dlg")->Execute();
  EXPECT_EQ(Text(), "");
  const auto calls = Win32TestDriver::GetModalCalls();
  // This stops the test if the count is wrong, because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  // The action gives no file_types, so the dialog falls back to the single filter "Files" with the
  // pattern "*".
  EXPECT_EQ(calls[0].filters, (std::vector<std::pair<std::string, std::string>>{{"Files", "*"}}));
  EXPECT_EQ(calls[0].owner, 0u);

  h->Write("chosen.txt", "x");
  Win32TestDriver::ModalAnswer choice;
  choice.kind = Win32TestDriver::ModalKind::OpenFileDialog;
  choice.code = 0;
  choice.text = h->Path("chosen.txt");
  Win32TestDriver::ScriptModalAnswer(choice);
  Action("dlg")->Execute();
  EXPECT_EQ(Text(), h->Path("chosen.txt"));
}

TEST_F(BuiltInCustomActionsTest, FileDialogTargetMustBeAWritableString) {
  // Unlike a missing result parameter, which is only reported, a read-only target makes the whole
  // load fail.
  EXPECT_FALSE(Load("<ACTION type='DisplayFileOpenDialog' id='dlg' file_path_string_id='const_s' file_types='*.wav'/>"));
  EXPECT_TRUE(h->Logged("const_s: Unknown writable string identifier (wrong object type)."));
}

}  // namespace
