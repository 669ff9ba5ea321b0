// The two settings commands: the dialog runs modally over the editor, and
// what Ok confirms reaches the controller, the flags, the skin and the
// global settings; the tab shown is kept for the next opening.
#include <gtest/gtest.h>

#include "gui/services/WindowProperties.h"
#include "plugin/editor/dialogs/PluginSettingsDialog.h"
#include "core/containers/DynamicCollection.h"
#include "plugin/midi/MIDICCSetting.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "tests/plugin/editor/support/MenuFixtures.h"

namespace EditorTest {
namespace {

using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::Audio::Plugin::CPluginSettingsDialog;

// Drives the editor's settings commands through their modal dialog. A test queues a step with
// Answer and then calls the command, which returns only after that step has pressed Ok or Cancel.
// The step copies what it saw into seenTitle, seenTab and hostEnabled, and the checks after the
// command read those copies. The answer has to be queued before the command, because the test gets
// no turn of its own while the dialog is open. SetUp fills the connection table before the editor
// opens, so a test can still take entries out.
class SettingsCommandsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    auto* setting = new CMIDICCSetting(true);
    // 11 is the number to recognise later: still 11 means the preset's own setting stayed, 42
    // means the global one replaced it.
    setting->SetNumber(11);
    controller.AddInput(setting);
    params.Add(&param);
    table.SetInputParams(&params);
    table.SetOutputParams(&outputParams);
    table.SetMIDIController(&controller);
    table.SetMIDIInputDefaultFlag(&inputDefault);
    table.SetMIDIOutputDefaultFlag(&outputDefault);
    table.SetHistoryManager(&history);
    table.SetProductInfo(&product);
    Win32TestDriver::SetNeverBlocking(true);
  }
  void TearDown() override {
    // Queued steps capture the fixture, so one that never ran must be dropped before the fixture
    // goes.
    Win32TestDriver::ClearIdleScripts();
    MenuFixture::TearDown();
  }
  // The dialog on top while the modal loop waits.
  CPluginSettingsDialog* ShownDialog() const {
    HWND top = GetWindow(host, GW_HWNDFIRST);
    // Walks the host's sibling windows from the top of the Z order down; the cast gives null for a
    // window object of another type, and the walk goes on.
    for (HWND w = top; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      if (auto* dialog = dynamic_cast<CPluginSettingsDialog*>(Pollux::GUI::GetWindowForHandle(w))) return dialog;
    }
    return nullptr;
  }
  // A click in the middle of the button.
  static void Press(HWND button) {
    RECT r{};
    // The rectangle is in screen coordinates, so the click point is too: edges at 100 and 180 give
    // 140.
    GetWindowRect(button, &r);
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left,
                                 POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // Queues the answer: the dialog seen (title, tab) and then Ok or Cancel.
  void Answer(bool ok, int selectTab = -1) {
    // ok and selectTab are captured by value, as the step runs after Answer has returned.
    Win32TestDriver::QueueIdleStep([this, ok, selectTab] {
      CPluginSettingsDialog* dialog = ShownDialog();
      // A failed assertion leaves only this step, not the test, and then no button is pressed.
      ASSERT_NE(nullptr, dialog);
      seenTitle = dialog->GetTitle().GetCString();
      // Read before SelectTab below, so seenTab is the tab the dialog opened with, not the one
      // chosen here.
      seenTab = dialog->GetTabs().GetCurrentTab();
      hostEnabled = IsWindowEnabled(host) != FALSE;
      if (selectTab >= 0) dialog->GetTabs().SelectTab(selectTab);
      Press(ok ? dialog->GetOkButton().GetHandle() : dialog->GetCancelButton().GetHandle());
    });
  }

  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IParam> params;
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IConstParam> outputParams;
  Pollux::DataModel::Objects::CCaptureParam param;
  Pollux::Core::TValue<bool> inputDefault{false};
  Pollux::Core::TValue<bool> outputDefault{false};
  std::string seenTitle;
  // Starts at a value no test expects, so a step that never ran cannot pass for tab 0; hostEnabled
  // starts true for the same reason.
  int seenTab = -2;
  bool hostEnabled = true;
};

TEST_F(SettingsCommandsTest, PresetSettingsOkMarksModifiedAddsAStepAndNotifies) {
  OpenEditor();
  CCounter stateChanged;
  editor->GetStateChangedEvent().AddListener(stateChanged);
  const int steps = history.steps;
  Answer(true);
  Editor().OpenPresetSettings();
  editor->GetStateChangedEvent().RemoveListener(stateChanged);
  EXPECT_EQ("Tracewell Current Preset Settings", seenTitle);
  EXPECT_FALSE(hostEnabled) << "modal over the editor";
  EXPECT_TRUE(IsWindowEnabled(host));
  EXPECT_TRUE(editor->IsPresetModified());
  EXPECT_EQ(steps + 1, history.steps);
  EXPECT_EQ(1, stateChanged.count);
  // The input flag is off here, so Ok leaves the preset's own number in place.
  EXPECT_EQ(11, controller.GetInputSettings().GetAt(0)->GetNumber());
}

TEST_F(SettingsCommandsTest, InputSwitchOnTakesTheGlobalInputSettings) {
  // One global setting, one parameter info and one controller input, so the counts agree.
  Pollux::CoreUtilities::TDynamicCollection<CMIDICCSetting, Pollux::Audio::Plugin::IMIDICCSetting> global(1);
  global.GetItem(0).SetNumber(42);
  Pollux::DataModel::Objects::CParamInfo info;
  Tests::TPointerVector<Pollux::DataModel::Objects::IConstParamInfo> inputInfos, outputInfos;
  inputInfos.Add(&info);
  settings->Initialize(inputInfos, outputInfos);
  settings->SetInputCCSettings(global);
  OpenEditor();
  // Switched on only after the editor has opened, so the opening cannot have brought in the 42.
  inputDefault.SetValue(true);
  Answer(true);
  Editor().OpenPresetSettings();
  EXPECT_TRUE(inputDefault.GetValue());
  EXPECT_EQ(42, controller.GetInputSettings().GetAt(0)->GetNumber());
}

TEST_F(SettingsCommandsTest, CancelChangesNothingAndTheTabIsKept) {
  OpenEditor();
  const int steps = history.steps;
  Answer(false, 1);
  Editor().OpenPresetSettings();
  EXPECT_FALSE(editor->IsPresetModified());
  EXPECT_EQ(steps, history.steps);
  // Selects no tab, so seenTab shows what the cancelled dialog before it left behind.
  Answer(false);
  Editor().OpenPresetSettings();
  EXPECT_EQ(1, seenTab);

  Answer(false);
  Editor().OpenGlobalSettings();
  EXPECT_EQ("Tracewell Global Settings", seenTitle);
  EXPECT_EQ(0, seenTab) << "the global dialog keeps its own state";
}

TEST_F(SettingsCommandsTest, MissingConnectionsOpenNothing) {
  table.SetMIDIInputDefaultFlag(nullptr);
  table.SetInputParams(nullptr);
  OpenEditor();
  // No answer is queued: a dialog that did open would have nothing to press its buttons.
  Editor().OpenPresetSettings();
  Editor().OpenGlobalSettings();
  EXPECT_EQ(nullptr, ShownDialog());
  EXPECT_FALSE(editor->IsPresetModified());
}

TEST_F(SettingsCommandsTest, GlobalSkinChangeKeepsAPresetSkinShowing) {
  // The two skins differ in width, 50 against 90, so the width checked at the end tells which one
  // shows.
  const std::string presetSkin = ScratchFile("preset.xml", "<SKIN width='50' height='40'/>");
  const std::string newGlobal = ScratchFile("global2.xml", "<SKIN width='90' height='70'/>");
  OpenEditor();
  ASSERT_TRUE(editor->SetSkinFile(presetSkin.c_str()));
  ASSERT_FALSE(editor->IsUsingGlobalSkin());
  // Cleared so that the last check speaks only for the global dialog and not for SetSkinFile.
  editor->ClearPresetModified();
  // Capturing the locals by reference works because the step runs inside OpenGlobalSettings below,
  // while they still exist.
  Win32TestDriver::QueueIdleStep([&] {
    CPluginSettingsDialog* dialog = ShownDialog();
    ASSERT_NE(nullptr, dialog);
    dialog->GetGeneralPane().GetPathBox().SetText(newGlobal.c_str());
    Press(dialog->GetOkButton().GetHandle());
  });
  Editor().OpenGlobalSettings();
  Pollux::Core::CCharString global;
  settings->GetSkinFile(global);
  EXPECT_EQ(newGlobal, global.GetCString());
  EXPECT_EQ(presetSkin, editor->GetSkinFile());
  EXPECT_EQ(50, editor->GetSkinWindow().GetSize().width);
  EXPECT_FALSE(editor->IsPresetModified());
}

}  // namespace
}  // namespace EditorTest
