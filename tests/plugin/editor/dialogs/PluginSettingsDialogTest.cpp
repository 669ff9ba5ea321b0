// The settings dialog: its tabs (no control tab without settings), Ok and
// Cancel (clicked or sent BM_CLICK) and Escape through the modal loop, the
// last tab of each mode kept in its saved state, and the buttons' listeners
// registered once.
#include "plugin/editor/dialogs/PluginSettingsDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/serialization/MemDataObject.h"
#include "tests/plugin/editor/dialogs/support/SettingsDialogFixture.h"

namespace {

using Pollux::Audio::Plugin::CPluginSettingsDialog;
using SettingsDialogTest::CentreOf;
using SettingsDialogTest::Mode;
using Win32TestDriver::ClickButton;
using Win32TestDriver::MouseButton;

class PluginSettingsDialogTest : public SettingsDialogTest::Fixture {
 protected:
  // Opens, restores the mode's saved tab, runs the loop with the user's
  // actions, saves the tab again, as the settings commands do.
  bool Run(Mode mode, const std::function<void()>& user) {
    Pollux::Serialization::CMemDataObject& state = mode == Mode::Preset ? presetState_ : globalState_;
    Open(mode);
    dialog_->DeSerialize(state);
    Win32TestDriver::QueueIdleStep(user);
    const bool accepted = dialog_->ShowModal();
    state.Clear();
    dialog_->Serialize(state);
    return accepted;
  }
  // Inside the modal loop: the loop reads the input.
  void Click(Pollux::GUI::Widgets::CButton& button) {
    ClickButton(MouseButton::Left, CentreOf(button.GetHandle()));
  }

  Pollux::Serialization::CMemDataObject presetState_;
  Pollux::Serialization::CMemDataObject globalState_;
};

TEST_F(PluginSettingsDialogTest, TheTabsThePagesAndTheButtonsAreBuiltAtTheirSizes) {
  struct Case {
    int outputs;
    int tabs;
  };
  for (const Case& c : {Case{1, 3}, Case{0, 2}}) {
    SCOPED_TRACE(c.outputs);
    MakeParams(2, c.outputs);
    CPluginSettingsDialog& dialog = Open(Mode::Global);
    EXPECT_EQ(GetWindow(dialog.GetHandle(), GW_OWNER), owner_);
    ASSERT_EQ(dialog.GetTabs().GetTabCount(), c.tabs);
    EXPECT_EQ(dialog.GetTabs().GetPage(0), &dialog.GetGeneralPane());
    EXPECT_EQ(dialog.GetTabs().GetPage(1), &dialog.GetInputPane());
    EXPECT_EQ(dialog.GetTabs().GetPage(2), c.tabs == 3 ? &dialog.GetOutputPane() : nullptr);
    EXPECT_EQ(dialog.GetTabs().GetSize(), Pollux::Core::C2DSize(700, 540));
    EXPECT_EQ(dialog.GetGeneralPane().GetSize(), Pollux::Core::C2DSize(685, 510));
    EXPECT_EQ(dialog.GetOkButton().GetText(), Pollux::Core::CCharString("Ok"));
    EXPECT_EQ(dialog.GetCancelButton().GetText(), Pollux::Core::CCharString("Cancel"));
    EXPECT_EQ(dialog.GetOkButton().GetSize(), Pollux::Core::C2DSize(75, 23));
    // The buttons sit right below the tabs, Cancel right of Ok.
    const RECT tabs = SettingsDialogTest::ScreenRectOf(dialog.GetTabs().GetHandle());
    const RECT ok = SettingsDialogTest::ScreenRectOf(dialog.GetOkButton().GetHandle());
    const RECT cancel = SettingsDialogTest::ScreenRectOf(dialog.GetCancelButton().GetHandle());
    EXPECT_GT(ok.top, tabs.bottom - 1);
    EXPECT_GT(cancel.left, ok.right - 1);
    EXPECT_GT(cancel.right, tabs.right - 10);
  }
}

TEST_F(PluginSettingsDialogTest, OkAnswersTrueCancelAndEscapeFalseWithOrWithoutOutputs) {
  for (int outputs : {1, 0}) {
    SCOPED_TRACE(outputs);
    MakeParams(2, outputs);
    EXPECT_TRUE(Run(Mode::Preset, [&] { Click(dialog_->GetOkButton()); }));
    EXPECT_FALSE(dialog_->IsCreated());
    EXPECT_FALSE(Run(Mode::Preset, [&] { Click(dialog_->GetCancelButton()); }));
    EXPECT_FALSE(Run(Mode::Global, [&] {
      dialog_->SetFocus(true);
      Win32TestDriver::TapKey(VK_ESCAPE);
    }));
    EXPECT_FALSE(dialog_->IsCreated());
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(PluginSettingsDialogTest, BMClickOnOkAnswersTrueAndOnCancelFalse) {
  // The click is served inside the loop's wait and leaves nothing queued.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    EXPECT_EQ(Run(Mode::Preset, [&] {
                Pollux::GUI::Widgets::CButton& button = ok ? dialog_->GetOkButton() : dialog_->GetCancelButton();
                SendMessageA(button.GetHandle(), BM_CLICK, 0, 0);
              }),
              ok);
    EXPECT_FALSE(dialog_->IsCreated());
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(PluginSettingsDialogTest, EachModeReopensOnItsOwnLastTab) {
  EXPECT_FALSE(Run(Mode::Preset, [&] {
    // The user picks the tab.
    const RECT tabs = SettingsDialogTest::ScreenRectOf(dialog_->GetTabs().GetHandle());
    ClickButton(MouseButton::Left, POINT{tabs.left + 100, tabs.top + 10});
    WidgetTest::Pump();
    EXPECT_EQ(dialog_->GetTabs().GetCurrentTab(), 1);
    Click(dialog_->GetCancelButton());
  }));
  EXPECT_TRUE(Run(Mode::Global, [&] { Click(dialog_->GetOkButton()); }));

  Open(Mode::Preset);
  EXPECT_TRUE(dialog_->DeSerialize(presetState_));
  EXPECT_EQ(dialog_->GetTabs().GetCurrentTab(), 1);
  WidgetTest::Pump();
  EXPECT_TRUE(IsWindowVisible(dialog_->GetInputPane().GetHandle()));
  Open(Mode::Global);
  EXPECT_TRUE(dialog_->DeSerialize(globalState_));
  EXPECT_EQ(dialog_->GetTabs().GetCurrentTab(), 0);

  // A state without both items, or naming no tab, leaves the tab as it is.
  Pollux::Serialization::CMemDataObject partial;
  partial.WriteInt("tab", 1);
  EXPECT_FALSE(dialog_->DeSerialize(partial));
  Pollux::Serialization::CMemDataObject beyond;
  beyond.WriteInt("v", 0);
  beyond.WriteInt("tab", 7);
  EXPECT_TRUE(dialog_->DeSerialize(beyond));
  EXPECT_EQ(dialog_->GetTabs().GetCurrentTab(), 0);
}

TEST_F(PluginSettingsDialogTest, ASecondCreationRegistersTheButtonsOnce) {
  CPluginSettingsDialog& dialog = Open(Mode::Global);
  dialog.Destroy();
  WidgetTest::Pump();
  ASSERT_TRUE(dialog.Create(owner_));
  WidgetTest::Pump();
  EXPECT_EQ(dialog.GetTabs().GetTabCount(), 3);
  auto& okEvent = dynamic_cast<Pollux::Core::CEventProvider&>(dialog.GetOkButton().GetClickEvent());
  auto& cancelEvent = dynamic_cast<Pollux::Core::CEventProvider&>(dialog.GetCancelButton().GetClickEvent());
  EXPECT_EQ(okEvent.GetListenerCount(), 1);
  EXPECT_EQ(cancelEvent.GetListenerCount(), 1);
  Win32TestDriver::QueueIdleStep([&] { Click(dialog.GetOkButton()); });
  EXPECT_TRUE(dialog.ShowModal());
}

}  // namespace
