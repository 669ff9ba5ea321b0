// The editor's main menu and presets menu as shown (text, tick and grey
// marks), the entries they run, and the shell openings.
#include <gtest/gtest.h>

#include "testdriver/Input.h"
#include "tests/plugin/editor/support/MenuFixtures.h"

namespace EditorTest {
namespace {

using MenusTest = MenuFixture;

// Closing part that both expected menus share. It begins with its own separator and holds neither
// a manual nor a legal entry, so it fits only while nothing exists at those two paths.
constexpr char kMenuTail[] =
    "---\n"
    "Preset Settings...\n"
    "Global Settings...\n"
    "---\n"
    "Check for Updates\n"
    "Get More Skins\n"
    "---\n"
    "About\n";

TEST_F(MenusTest, MainMenuFollowsTheConnections) {
  struct Case {
    bool presets;
    bool history;
    std::string menu;
  };
  const Case cases[] = {
      {true, true,
       "Presets >\n"
       "  (None) [grey]\n"
       "  ---\n"
       "---\n"
       "Set Preset Skin...\n"
       "[x] Use Global Skin [grey]\n"
       "---\n"
       "Undo [grey]\n"
       "Redo [grey]\n" +
           std::string(kMenuTail)},
      // Without history the two separators meet.
      {false, false, "Set Preset Skin...\n[x] Use Global Skin [grey]\n---\n" + std::string(kMenuTail)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    // Both table entries are written in each round, null included. Otherwise the managers of the
    // first case would still be connected in the second.
    table.SetPresetsManager(c.presets ? &menuPresets : nullptr);
    table.SetHistoryManager(c.history ? &history : nullptr);
    OpenEditor();
    // Both expected texts tick Use Global Skin, so they hold only in this state.
    ASSERT_TRUE(editor->IsUsingGlobalSkin());
    Editor().OpenMenu();
    EXPECT_EQ(c.menu, LastMenu());
    editor->Close();
  }
}

// A skin whose right click runs one of the editor's actions, named nowhere
// else, loads and runs it: the action is made for the skin that refers to it.
TEST_F(MenusTest, ASkinsRightClickMayRunTheEditorsMenuAlone) {
  ASSERT_TRUE(OpenWith("<SKIN width='120' height='80' right_click_action='OpenMenu'/>"));
  ASSERT_TRUE(SkinLoaded());
  ShowWindow(host, SW_SHOW);
  editor->Show(true);
  Pump();
  // The answer has to be waiting before the click, because the menu is modal. Index -1 cancels it,
  // so the text is recorded and no entry runs.
  Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, -1, "", ""});
  // The middle of the 120 by 80 skin in client coordinates. ClientToScreen overwrites it with the
  // screen point that the pointer calls take.
  POINT at{60, 40};
  ClientToScreen(editor->GetSkinWindow().GetHandle(), &at);
  Win32TestDriver::MovePointer(at);
  Pump();
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Right, at);
  Advance(10);
  EXPECT_NE(LastMenu().find("Global Settings..."), std::string::npos) << LastMenu();
}

TEST_F(MenusTest, ManualAndLegalEntriesOnlyWhenTheyExist) {
  // Both paths are set while nothing exists there yet, so the first menu shows that a path alone
  // adds no entry.
  dataPaths.SetManualFile(scratch.WindowsPath() + "\\manual.pdf");
  dataPaths.SetLegalFolder(scratch.WindowsPath() + "\\Legal");
  OpenEditor();
  Editor().OpenMenu();
  EXPECT_EQ(std::string::npos, LastMenu().find("User Manual"));
  EXPECT_EQ(std::string::npos, LastMenu().find("Legal Information"));

  // The editor stays open while the file and folder appear. The second menu must show them, so
  // existence is checked at each opening and not remembered from the first.
  ScratchFile("manual.pdf", "%PDF");
  ASSERT_TRUE(CreateDirectoryA((scratch.WindowsPath() + "\\Legal").c_str(), nullptr));
  Editor().OpenMenu();
  // The separator in the searched text pins the position: the manual leads the group of Check for
  // Updates, the legal entry the group of About.
  EXPECT_NE(std::string::npos, LastMenu().find("---\nUser Manual\nCheck for Updates\n"));
  EXPECT_NE(std::string::npos, LastMenu().find("---\nLegal Information\nAbout\n"));
}

TEST_F(MenusTest, UseGlobalSkinIsTheFourthEntryWithPresets) {
  table.SetPresetsManager(&menuPresets);
  OpenEditor();
  Editor().OpenMenu();
  const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
  ASSERT_FALSE(calls.empty());
  // Positions 0 to 3: the submenu, its separator, the two skin entries.
  std::string text = LastMenu();
  // Entries of a submenu are indented by two spaces in the recorded text. Dropping those lines
  // leaves the top-level positions, separators counted: "Presets >" is 0, "---" is 1, "Set Preset
  // Skin..." is 2 and "Use Global Skin" is 3.
  std::vector<std::string> topLevel;
  size_t start = 0;
  while (start < text.size()) {
    // Relies on each menu line ending in a newline: end + 1 is then the start of the next line, or
    // the text's size after the last one, which ends the loop.
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (line.compare(0, 2, "  ") != 0) topLevel.push_back(line);
    start = end + 1;
  }
  ASSERT_GE(topLevel.size(), 4u);
  EXPECT_EQ("[x] Use Global Skin [grey]", topLevel[3]);
}

TEST_F(MenusTest, CheckForUpdatesAndMoreSkinsOpenTheMakersPages) {
  OpenEditor();
  // Separators count as positions: two skin entries (0, 1), two separators (2, 3), two settings
  // entries (4, 5), a separator (6), then Check for Updates at 7 and Get More Skins at 8.
  ChooseMenuPath("7");  // "Check for Updates" without presets and history
  Editor().OpenMenu();
  ChooseMenuPath("8");
  Editor().OpenMenu();
  EXPECT_EQ((std::vector<std::string>{CAudioPluginSkinGUI::kProductWebPage, CAudioPluginSkinGUI::kSkinsWebPage}),
            ShellTargets());
  EXPECT_EQ(std::string("https://www.tessaly-audio.com/?plugin"), CAudioPluginSkinGUI::kProductWebPage);
  EXPECT_EQ(std::string("https://www.tessaly-audio.com/Skins/?plugin"), CAudioPluginSkinGUI::kSkinsWebPage);
}

TEST_F(MenusTest, ManualAndLegalFolderOpenOnlyWhenPresent) {
  Connect();
  Editor().OpenManual();
  Editor().OpenLegalInformation();
  EXPECT_TRUE(ShellTargets().empty()) << "no paths";
  // Two requests leave one error: a manual that cannot be opened is logged, an absent legal folder
  // is passed over silently. The log is not cleared, so the next round expects 2.
  EXPECT_EQ(1u, log.errors.size());

  const std::string manual = scratch.WindowsPath() + "\\manual.pdf";
  const std::string legal = scratch.WindowsPath() + "\\Legal";
  dataPaths.SetManualFile(manual);
  dataPaths.SetLegalFolder(legal);
  Editor().OpenManual();
  Editor().OpenLegalInformation();
  EXPECT_TRUE(ShellTargets().empty()) << "missing files";
  EXPECT_EQ(2u, log.errors.size()) << "a missing manual is reported once per request";

  ScratchFile("manual.pdf", "%PDF");
  ASSERT_TRUE(CreateDirectoryA(legal.c_str(), nullptr));
  Editor().OpenManual();
  Editor().OpenLegalInformation();
  EXPECT_EQ((std::vector<std::string>{manual, legal}), ShellTargets());
}

// ------------------------------------------------------------ presets menu

class PresetsMenuTest : public MenuFixture {
 protected:
  // The base set-up comes first, then the manager and a plug-in state go into the table, so each
  // test starts with the file entries available.
  void SetUp() override {
    MenuFixture::SetUp();
    table.SetPresetsManager(&menuPresets);
    table.SetStateSerializable(&state);
  }
  // A state with no content that reports success both ways. The menu tests need only its presence,
  // which decides whether the file entries appear.
  struct CState : Pollux::Serialization::ISerializable {
    bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }
  } state;
};

// Follows the presets while a plug-in state is connected. Without one, only the leading separator
// remains.
constexpr char kFileEntries[] = "---\nLoad...\nSave As...\n---\nSave As Default\nReset Default\n";

TEST_F(PresetsMenuTest, EmptyShowsNoneGreyAndTheFileEntries) {
  OpenEditor();
  Editor().OpenPresetsMenu();
  EXPECT_EQ("(None) [grey]\n" + std::string(kFileEntries), LastMenu());
  EXPECT_EQ(1, menuPresets.refreshes);

  // Without a plug-in state the file entries are absent.
  table.SetStateSerializable(nullptr);
  // The table has changed, so the editor is connected again before it reopens.
  Connect();
  ASSERT_TRUE(editor->Open(host));
  Editor().OpenPresetsMenu();
  EXPECT_EQ("(None) [grey]\n---\n", LastMenu());
}

TEST_F(PresetsMenuTest, FactoryFoldersComeFirstThenUserPresetsInline) {
  // Folders refer to presets by their index in this list: Root is 0, Bass 1 is 1 and Bass 2 is 2.
  menuPresets.factory.Add("Root");
  menuPresets.factory.Add("Bass 1");
  menuPresets.factory.Add("Bass 2");
  CCountingFolder& bass = menuPresets.factoryFolder.AddFolder("Bass");
  bass.AddItem(1);
  bass.AddItem(2);
  menuPresets.factoryFolder.AddFolder("Empty");
  menuPresets.factoryFolder.AddItem(0);
  menuPresets.factoryFolder.AddItem(7);  // beyond the vector: no entry
  menuPresets.user->Add("Mine");
  menuPresets.userFolder->AddItem(0);
  OpenEditor();
  Editor().OpenPresetsMenu();
  EXPECT_EQ(
      "Factory >\n"
      "  Bass >\n"
      "    Bass 1\n"
      "    Bass 2\n"
      "  Empty >\n"
      "    (None) [grey]\n"
      "  Root\n"
      "Mine\n" +
          std::string(kFileEntries),
      LastMenu());
}

TEST_F(PresetsMenuTest, ChoosingAPresetLoadsItClearsTheFlagAndPostsAStep) {
  table.SetHistoryManager(&history);
  menuPresets.factory.Add("Lead");
  menuPresets.factory.Add("Pad");
  menuPresets.factoryFolder.AddFolder("Keys").AddItem(1);
  OpenEditor();
  editor->MarkPresetModified();
  // Taken after opening, so that only a step caused by the choice is counted.
  const int steps = history.steps;
  // One index per menu level: Factory, then Keys, then its only entry. That entry holds index 1,
  // so Pad is loaded; Lead is in no folder and must stay at 0 loads.
  ChooseMenuPath("0/0/0");
  Editor().OpenPresetsMenu();
  EXPECT_EQ(1, menuPresets.factory.presets[1]->loads);
  EXPECT_EQ(0, menuPresets.factory.presets[0]->loads);
  EXPECT_FALSE(editor->IsPresetModified());
  EXPECT_EQ(steps, history.steps) << "the step is posted";
  Pump();
  EXPECT_EQ(steps + 1, history.steps);

  // The same entries through the main menu's submenu.
  ChooseMenuPath("0/0/0/0");
  Editor().OpenMenu();
  EXPECT_EQ(2, menuPresets.factory.presets[1]->loads);
}

// The factory tree is listed once per opening: 3 folders, 20 presets.
TEST_F(PresetsMenuTest, EachFolderIsListedOncePerOpening) {
  for (int i = 0; i < 20; ++i) menuPresets.factory.Add("P" + std::to_string(i));
  CCountingFolder& a = menuPresets.factoryFolder.AddFolder("A");
  CCountingFolder& b = menuPresets.factoryFolder.AddFolder("B");
  // Indices 0 to 7 go to A (8), 8 to 14 to B (7) and 15 to 19 to the root (5), so each of the
  // three folders has items to list.
  for (int i = 0; i < 20; ++i) (i < 8 ? a : i < 15 ? b : menuPresets.factoryFolder).AddItem(i);
  OpenEditor();
  Editor().OpenPresetsMenu();
  for (const CCountingFolder* folder : {&menuPresets.factoryFolder, &a, &b}) {
    SCOPED_TRACE(folder->GetName());
    EXPECT_EQ(1, folder->itemListings);
    EXPECT_EQ(1, folder->folderListings);
  }
  EXPECT_EQ(1, menuPresets.refreshes);
}

}  // namespace
}  // namespace EditorTest
