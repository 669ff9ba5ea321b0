// The "General" page: its rows in each mode, "Use global skin" switching the
// path controls, Browse with and without a place to start, and the rate
// kept within its range.
#include "plugin/editor/dialogs/GeneralSettingsPane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/skinwidgets/native/ParamCheckBox.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "tests/plugin/editor/dialogs/support/SettingsDialogFixture.h"
#include "tests/plugin/support/PluginTestPaths.h"

namespace {

using Pollux::Audio::Plugin::CGeneralSettingsPane;
using SettingsDialogTest::CentreOf;
using SettingsDialogTest::Contains;
using SettingsDialogTest::LabelsOf;
using SettingsDialogTest::Mode;
using Win32TestDriver::ClickButton;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

// The queue read as a message loop reads it, keys translated.
void PumpTranslated() {
  MSG message;
  // TranslateMessage posts a WM_CHAR for a key that types something, and a later turn of this same
  // loop dispatches it. PeekMessageA ends the loop once the queue is empty, where GetMessage would
  // wait.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

class GeneralSettingsPaneTest : public SettingsDialogTest::Fixture {
 protected:
  CGeneralSettingsPane& OpenPane(Mode mode) { return Open(mode).GetGeneralPane(); }
  // The path box and Browse must switch together. If they differ, the expectation fails the test
  // but the run goes on, and the answer is false.
  bool PathControlsEnabled(CGeneralSettingsPane& pane) {
    const bool box = IsWindowEnabled(pane.GetPathBox().GetHandle()) != FALSE;
    const bool button = IsWindowEnabled(pane.GetBrowseButton().GetHandle()) != FALSE;
    EXPECT_EQ(box, button);
    return box && button;
  }
};

TEST_F(GeneralSettingsPaneTest, EachModeShowsItsOwnRows) {
  struct Case {
    Mode mode;
    bool useGlobalRow;
    bool rateRow;
  };
  // The two modes are opposites here: the global page has the rate row and no "Use global skin",
  // the preset page the reverse.
  for (const Case& c : {Case{Mode::Global, false, true}, Case{Mode::Preset, true, false}}) {
    SCOPED_TRACE(c.rateRow);
    CGeneralSettingsPane& pane = OpenPane(c.mode);
    const std::vector<std::string> labels = LabelsOf(pane.GetContent());
    // Control and label are compared apart, since a row could lose one and keep the other. The
    // accessor gives null in the mode that lacks the row.
    EXPECT_EQ(pane.GetUseGlobalCheckBox() != nullptr, c.useGlobalRow);
    EXPECT_EQ(Contains(labels, "Use global skin"), c.useGlobalRow);
    EXPECT_EQ(pane.GetRateBox() != nullptr, c.rateRow);
    EXPECT_EQ(Contains(labels, "Output data refresh rate:"), c.rateRow);
    EXPECT_EQ(Contains(labels, "Hz"), c.rateRow);
    EXPECT_TRUE(Contains(labels, "Skin file path:"));
    EXPECT_EQ(pane.GetPathBox().GetSize(), Pollux::Core::C2DSize(450, 20));
    EXPECT_EQ(SettingsDialogTest::TextOf(pane.GetBrowseButton().GetHandle()), "Browse...");
    EXPECT_TRUE(PathControlsEnabled(pane));
    // GetRateBox() is null on the preset page, so the text is read just where the row exists.
    if (c.rateRow) {
      EXPECT_EQ(SettingsDialogTest::TextOf(pane.GetRateBox()->GetHandle()), "20");
    }
    // The page's content stays inside the page.
    EXPECT_EQ(pane.GetContentWidget(), &pane.GetContent());
    // 685 is the page's own width, which the dialog's test checks as 685 by 510.
    EXPECT_LE(pane.GetContent().GetSize().width, 685);
  }
}

TEST_F(GeneralSettingsPaneTest, UseGlobalSkinDisablesThePathControlsFromTheFirstDisplay) {
  // Set before the page opens, so the controls must take their state from the current value and
  // not from a change reported later.
  useGlobalSkin_.SetValue(true);
  CGeneralSettingsPane& pane = OpenPane(Mode::Preset);
  EXPECT_FALSE(PathControlsEnabled(pane));
  HWND check = pane.GetUseGlobalCheckBox()->GetHandle();
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The click is queued input, so the value flips (true to false here) while Pump serves it.
  ClickButton(MouseButton::Left, CentreOf(check));
  WidgetTest::Pump();
  EXPECT_FALSE(useGlobalSkin_.GetValue());
  EXPECT_TRUE(PathControlsEnabled(pane));
  ClickButton(MouseButton::Left, CentreOf(check));
  WidgetTest::Pump();
  EXPECT_TRUE(useGlobalSkin_.GetValue());
  EXPECT_FALSE(PathControlsEnabled(pane));

  // Built again with the window, still in step.
  dialog_->Destroy();
  // Destroy ends the windows but not the pane object, so the pane reference still holds after
  // Create. The handle in check belongs to the old window and is not used again.
  WidgetTest::Pump();
  ASSERT_TRUE(dialog_->Create(owner_));
  WidgetTest::Pump();
  EXPECT_FALSE(PathControlsEnabled(pane));
  // Changed from code and not pumped afterwards: the path controls have to follow within SetValue
  // itself.
  useGlobalSkin_.SetValue(false);
  EXPECT_TRUE(PathControlsEnabled(pane));
}

TEST_F(GeneralSettingsPaneTest, BrowseStartsAtAnExistingPathOnlyAndCancelKeepsThePath) {
  struct Case {
    std::string path;
    bool startsThere;
  };
  // A real folder with a skin in it.
  const char* documents = std::getenv("TRACEWELL_DOCUMENTS");
  // Stops here when the variable is not set, before the null pointer reaches the path and string
  // constructors below.
  ASSERT_NE(documents, nullptr);
  std::filesystem::create_directories(documents);
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // dialog looks for it. It is written under the environment's path and named below through
  // DocumentsFolder(); both must mean the same folder.
  std::ofstream(std::string(documents) + "/dark.xml") << "<skin/>";
  const std::string folder = Tests::DocumentsFolder();
  const std::string skin = folder + "\\dark.xml";
  for (const Case& c : {Case{"", false}, Case{"C:\\no\\such\\skin.xml", false}, Case{folder, true}}) {
    SCOPED_TRACE(c.path);
    skinPath_.SetValue(c.path.c_str());
    CGeneralSettingsPane& pane = OpenPane(Mode::Global);
    // Clears the earlier cases' calls, so the single call counted below belongs to this case. The
    // answer has to be scripted before the click, because the file dialog asks for it while the
    // click is being served.
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::OpenFileDialog, -1, "", ""});
    ClickButton(MouseButton::Left, CentreOf(pane.GetBrowseButton().GetHandle()));
    WidgetTest::Pump();
    const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, ModalKind::OpenFileDialog);
    EXPECT_EQ(calls[0].owner, reinterpret_cast<uintptr_t>(pane.GetHandle()));
    ASSERT_EQ(calls[0].filters.size(), 1u);
    EXPECT_EQ(calls[0].filters[0].first, "Skin Files (*.xml)");
    EXPECT_EQ(calls[0].filters[0].second, "*.xml");
    EXPECT_TRUE(calls[0].fileName.empty()) << calls[0].fileName;
    // This compares just whether a start folder was given. Its exact name is checked at the end of
    // the test.
    EXPECT_EQ(!calls[0].initialFolder.empty(), c.startsThere);
    // The parameter may hand back null for an empty path, and std::string must not be built from
    // null.
    EXPECT_EQ(std::string(skinPath_.GetValue() ? skinPath_.GetValue() : ""), c.path);
  }

  // A chosen file becomes the path, and the box shows it.
  CGeneralSettingsPane& pane = OpenPane(Mode::Global);
  // Code 0 with a file name is a choice, where -1 above was a cancel. The script is not reset from
  // here on, so the later checks read the last call with back().
  Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::OpenFileDialog, 0, skin, ""});
  ClickButton(MouseButton::Left, CentreOf(pane.GetBrowseButton().GetHandle()));
  WidgetTest::Pump();
  EXPECT_EQ(std::string(skinPath_.GetValue()), skin);
  EXPECT_EQ(SettingsDialogTest::TextOf(pane.GetPathBox().GetHandle()), skin);

  // Started at an existing file: its folder and its name.
  Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::OpenFileDialog, -1, "", ""});
  ClickButton(MouseButton::Left, CentreOf(pane.GetBrowseButton().GetHandle()));
  WidgetTest::Pump();
  // The path is now folder\dark.xml, which is split into the start folder and the proposed name.
  EXPECT_EQ(Win32TestDriver::GetModalCalls().back().initialFolder, folder);
  EXPECT_EQ(Win32TestDriver::GetModalCalls().back().fileName, "dark.xml");
  EXPECT_EQ(std::string(skinPath_.GetValue()), skin);
}

TEST_F(GeneralSettingsPaneTest, TheRateIsKeptWithinOneToFiveHundredHertz) {
  CGeneralSettingsPane& pane = OpenPane(Mode::Global);
  HWND box = pane.GetRateBox()->GetHandle();
  struct Case {
    const char* typed;
    double applied;
    const char* shown;
  };
  // The cases lie below, inside and above the range: 0 and -40 become 1, 75 passes unchanged, 9000
  // becomes 500.
  for (const Case& c : {Case{"0", 1, "1"}, Case{"-40", 1, "1"}, Case{"75", 75, "75"}, Case{"9000", 500, "500"}}) {
    SCOPED_TRACE(c.typed);
    ClickButton(MouseButton::Left, CentreOf(box));
    WidgetTest::Pump();
    // Selects the whole text so that typing replaces it. Otherwise the 75 would be added to the
    // "1" left by the case before.
    SendMessageA(box, EM_SETSEL, 0, -1);
    Win32TestDriver::TypeText(c.typed);
    Win32TestDriver::TapKey(VK_RETURN);
    // The typed keys need translating to reach the box as characters, and Return then applies
    // them.
    PumpTranslated();
    EXPECT_EQ(rate_.GetValue(), c.applied);
    // The box must show the value applied, not the one typed: after 9000 it reads 500.
    EXPECT_EQ(SettingsDialogTest::TextOf(box), c.shown);
  }
}

}  // namespace
