// The preset commands against a recording presets manager, with scripted
// file dialogs and boxes: what the dialogs show, the errors, the
// preset-modified flag and the undo steps, the MIDI reset, and the factory
// export with names that are no safe file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/Value.h"
#include "core/system/FileSystem.h"
#include "tests/plugin/editor/support/EditorFixtures.h"

namespace EditorTest {
namespace {

using Win32TestDriver::ModalKind;

// A size and nothing else: the tests call the commands on the editor directly, so the skin needs
// no controls.
constexpr char kSkin[] = "<SKIN width='100' height='60'/>";

// A presets manager that records what it is asked and answers as told; its
// factory presets set the current name when loaded, and saving writes a file.
class CRecordingPresets : public CFakePresets {
 public:
  struct CPreset : Pollux::Audio::Plugin::IPreset {
    // The owner is borrowed and must outlive the preset. Here the presets sit in a member of that
    // same owner.
    CPreset(CRecordingPresets* owner, std::string name) : owner(owner), name(std::move(name)) {}
    const char* GetName() const override { return name.c_str(); }
    // Const, yet it changes the manager through the pointer. Making the name current lets the
    // export test see which preset was loaded last.
    void Load() const override {
      owner->name = name;
      owner->loaded.push_back(name);
    }
    CRecordingPresets* owner;
    std::string name;
  };
  struct CList : Pollux::Containers::IConstVector<Pollux::Audio::Plugin::IPreset> {
    int GetCount() const override { return static_cast<int>(presets.size()); }
    // Returns an address inside the vector without a range check. Adding a preset may move the
    // storage, so presets are added before a pointer is taken.
    const Pollux::Audio::Plugin::IPreset* GetAt(int i) const override { return &presets[static_cast<size_t>(i)]; }
    std::vector<CPreset> presets;
  };

  const Pollux::Containers::IConstVector<Pollux::Audio::Plugin::IPreset>& GetFactoryPresets() const override {
    return factory;
  }
  bool SavePreset(const char* path) override {
    // The path is recorded before the answer is looked at, so a refused save can be checked too. A
    // file appears on disk only when the answer is true.
    saved.push_back(path);
    if (answer) Tests::WriteFileBytes(Win32TestDriver::ToLinuxPath(path), "preset");
    return answer;
  }
  // Shares the loaded list with the presets' own Load, so the list holds paths, names and the
  // words of the stepping calls in call order. Unlike a factory preset, it leaves the current name
  // alone.
  bool LoadPreset(const char* path) override {
    loaded.push_back(path);
    return answer;
  }
  bool SaveAsDefaultPreset() override {
    ++defaultSaves;
    return answer;
  }
  void ResetDefaultPreset() override { ++defaultResets; }
  void LoadNextPreset() override { loaded.push_back("next"); }
  void LoadPreviousPreset() override { loaded.push_back("previous"); }

  // Result of the next save, load by path or default save. Factory presets and stepping ignore it.
  bool answer = true;
  std::vector<std::string> saved;
  std::vector<std::string> loaded;
  int defaultSaves = 0;
  int defaultResets = 0;
  CList factory;
};

class PresetCommandsTest : public EditorFixture {
 protected:
  // Only fills the table. Each test still has to connect, which leaves it room to replace or clear
  // an entry first, as the test without a manager does.
  void SetUp() override {
    EditorFixture::SetUp();
    presetsFolder = scratch.WindowsPath() + "\\Presets";
    Pollux::CoreUtilities::CreateFolderPath(presetsFolder.c_str());
    paths.SetUserPresetsFolder(presetsFolder);
    table.SetDataPaths(&paths);
    table.SetPresetsManager(&recording);
    table.SetHistoryManager(&history);
  }
  void OpenEditor() {
    WriteSkin(kSkin);
    Connect();
    ASSERT_TRUE(editor->Open(host));
    // Cleared last, so steps recorded while opening do not count in the tests.
    history.steps = 0;
  }
  // Dispatches one queued message.
  static bool Step() {
    // Takes a single message and returns false on an empty queue. Pump would also run the messages
    // that a handler posts, and the export could not be observed between two presets.
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    DispatchMessageA(&msg);
    return true;
  }
  static Win32TestDriver::ModalCall LastCall() {
    const auto calls = Win32TestDriver::GetModalCalls();
    // With no call recorded this gives an empty one, so a title check fails instead of reading the
    // back of an empty vector.
    return calls.empty() ? Win32TestDriver::ModalCall() : calls.back();
  }

  std::string presetsFolder;
  CRecordingPresets recording;
};

TEST_F(PresetCommandsTest, WithoutPresetsManagerNoDialogOpens) {
  table.SetPresetsManager(nullptr);
  OpenEditor();
  editor->LoadPresetDialog();
  editor->SavePresetDialog();
  editor->SaveAsDefaultPreset();
  editor->NextPreset();
  editor->LoadPresetEntry(nullptr);
  // Delivers any posted step, so the zero below means that none was queued.
  Pump();
  EXPECT_TRUE(Win32TestDriver::GetModalCalls().empty());
  EXPECT_EQ(history.steps, 0);
}

TEST_F(PresetCommandsTest, LoadingAPresetFileClearsTheFlagOnlyWhenItLoaded) {
  OpenEditor();
  const std::string file = presetsFolder + "\\a.preset";
  ASSERT_TRUE(Tests::WriteFileBytes(Win32TestDriver::ToLinuxPath(file), "x"));
  for (const bool valid : {false, true}) {
    SCOPED_TRACE(valid);
    Win32TestDriver::ResetModalScript();
    recording.answer = valid;
    editor->MarkPresetModified();
    history.steps = 0;
    Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, 0, file, ""});
    // Needed only by the failing round. When the load succeeds no box may open, and the call count
    // of 1 checks that.
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    editor->LoadPresetDialog();
    const auto calls = Win32TestDriver::GetModalCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].title, "Load Preset");
    EXPECT_EQ(calls[0].initialFolder, presetsFolder);
    EXPECT_EQ(calls[0].fileName, "Preset File");
    ASSERT_EQ(calls[0].filters.size(), 1u);
    EXPECT_EQ(calls[0].filters[0].first, "Presets Files (*.preset)");
    EXPECT_EQ(calls[0].filters[0].second, "*.preset");
    EXPECT_EQ(calls[0].owner, reinterpret_cast<uintptr_t>(editor->GetSkinWindow().GetHandle()));
    EXPECT_EQ(recording.loaded.back(), file);
    if (valid) {
      EXPECT_EQ(calls.size(), 1u);
    } else {
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[1].text, "Could not load preset file. Invalid preset file.");
      EXPECT_EQ(calls[1].title, "Load Preset Error");
    }
    // The flag survives a refused file and is cleared by a loaded one.
    EXPECT_EQ(editor->IsPresetModified(), !valid);
    EXPECT_EQ(history.steps, 0) << "the undo step is posted";
    Pump();
    // Holds in both rounds: a load that failed posts its undo step as well.
    EXPECT_EQ(history.steps, 1);
  }
  // A cancel: nothing.
  Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, -1, "", ""});
  editor->LoadPresetDialog();
  Pump();
  // One load per round and none from the cancel, which posts no step either.
  EXPECT_EQ(recording.loaded.size(), 2u);
  EXPECT_EQ(history.steps, 1);
}

TEST_F(PresetCommandsTest, SavingAsOpensInThePresetsFolderWithTheNameAndKeepsTheFlagOnFailure) {
  recording.name = "My Sound";
  OpenEditor();
  for (const bool written : {false, true}) {
    SCOPED_TRACE(written);
    Win32TestDriver::ResetModalScript();
    recording.answer = written;
    editor->MarkPresetModified();
    history.steps = 0;
    // The chosen name has no extension; the manager must still receive Mine.preset, in line with
    // the default extension checked below.
    Win32TestDriver::ScriptModalAnswer({ModalKind::SaveFileDialog, 0, presetsFolder + "\\Mine", ""});
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    editor->SavePresetDialog();
    const auto calls = Win32TestDriver::GetModalCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, ModalKind::SaveFileDialog);
    EXPECT_EQ(calls[0].title, "Save Preset As");
    EXPECT_EQ(calls[0].initialFolder, presetsFolder);
    EXPECT_EQ(calls[0].fileName, "My Sound");
    EXPECT_EQ(calls[0].defaultExtension, "preset");
    EXPECT_EQ(recording.saved.back(), presetsFolder + "\\Mine.preset");
    EXPECT_EQ(calls.size(), written ? 1u : 2u);
    if (!written) {
      EXPECT_EQ(calls[1].text, "Could not save preset file.");
      EXPECT_EQ(calls[1].title, "Save Preset Error");
    }
    EXPECT_EQ(editor->IsPresetModified(), !written);
    Pump();
    // As with loading, the step comes whether or not the file was written.
    EXPECT_EQ(history.steps, 1);
  }
}

TEST_F(PresetCommandsTest, TheDefaultPresetStepsAndEntries) {
  OpenEditor();
  // Save As Default: a failure is told and keeps the flag.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    Win32TestDriver::ResetModalScript();
    recording.answer = saved;
    editor->MarkPresetModified();
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    editor->SaveAsDefaultPreset();
    EXPECT_EQ(editor->IsPresetModified(), !saved);
    // No file dialog is involved here, so the only possible call is the error box of the failing
    // round.
    EXPECT_EQ(Win32TestDriver::GetModalCalls().size(), saved ? 0u : 1u);
    if (!saved) {
      EXPECT_EQ(LastCall().title, "Save Preset Error");
    }
  }
  EXPECT_EQ(recording.defaultSaves, 2);
  Pump();
  // The count is not reset between the rounds: one posted step each, both delivered by this Pump.
  EXPECT_EQ(history.steps, 2);

  // Reset Default touches neither the flag nor the history.
  editor->MarkPresetModified();
  editor->ResetDefaultPreset();
  Pump();
  EXPECT_EQ(recording.defaultResets, 1);
  EXPECT_TRUE(editor->IsPresetModified());
  EXPECT_EQ(history.steps, 2);

  // Stepping and entries clear the flag, whatever the manager did.
  recording.factory.presets.emplace_back(&recording, "Entry");
  // Lambdas without captures convert to plain function pointers. The entry row is null because it
  // needs the test's recording manager, which such a lambda cannot reach.
  const std::vector<std::pair<void (*)(CAudioPluginSkinGUI&), const char*>> commands = {
      {[](CAudioPluginSkinGUI& e) { e.NextPreset(); }, "next"},
      {[](CAudioPluginSkinGUI& e) { e.PreviousPreset(); }, "previous"},
      {nullptr, "Entry"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.second);
    editor->MarkPresetModified();
    history.steps = 0;
    if (command.first != nullptr) {
      command.first(*editor);
    } else {
      editor->LoadPresetEntry(recording.factory.GetAt(0));
    }
    EXPECT_EQ(recording.loaded.back(), command.second);
    EXPECT_FALSE(editor->IsPresetModified());
    Pump();
    EXPECT_EQ(history.steps, 1);
  }
}

TEST_F(PresetCommandsTest, ResettingTheMIDISettingsFollowsTheGlobalOnesWithAStepAtOnce) {
  // Both start false, so a true afterwards can only come from the reset.
  Pollux::Core::TValue<bool> inputDefault(false), outputDefault(false);
  table.SetMIDIController(&controller);
  table.SetMIDIInputDefaultFlag(&inputDefault);
  table.SetMIDIOutputDefaultFlag(&outputDefault);
  table.SetDefaultSettings(nullptr);
  // Connecting is enough: the editor is never opened in this test, and the reset works without its
  // window.
  Connect();
  editor->ResetPresetMIDISettings();
  EXPECT_FALSE(inputDefault.GetValue());
  EXPECT_EQ(history.steps, 0) << "without default settings nothing happens";

  table.SetDefaultSettings(settings.get());
  Connect();
  editor->MarkPresetModified();
  editor->ResetPresetMIDISettings();
  EXPECT_TRUE(inputDefault.GetValue());
  EXPECT_TRUE(outputDefault.GetValue());
  // Checked without a Pump: unlike the preset commands, the reset adds its step directly and does
  // not post it.
  EXPECT_EQ(history.steps, 1);
  EXPECT_TRUE(editor->IsPresetModified());
}

TEST_F(PresetCommandsTest, TheFactoryExportWritesOnePresetPerQueuedStepInsideFactory) {
  OpenEditor();
  for (const char* name : {"One", "Two", "..\\evil"}) recording.factory.presets.emplace_back(&recording, name);
  editor->ExportFactoryPresets();
  // The call itself only loads the first preset. Saving waits for a queued message.
  EXPECT_EQ(recording.loaded, std::vector<std::string>{"One"});
  EXPECT_TRUE(recording.saved.empty()) << "saved in the next step";
  // Other messages may be queued ahead of the export's, so messages are dispatched until the first
  // save shows up or the queue runs empty.
  while (recording.saved.size() < 1 && Step()) {
  }
  EXPECT_EQ(recording.saved.size(), 1u);
  // One step saves the current preset and loads the next, so after the first save One is written
  // and Two is already loaded.
  EXPECT_EQ(recording.loaded.size(), 2u) << "one preset per step";
  Pump();
  const std::string factory = presetsFolder + "\\Factory\\";
  // The third name would climb out of the folder if used as it is. Its "..\" becomes a single
  // underscore, so the file stays inside Factory.
  EXPECT_EQ(recording.saved,
            (std::vector<std::string>{factory + "One.preset", factory + "Two.preset", factory + "_evil.preset"}));
  EXPECT_EQ(recording.name, "..\\evil") << "the third stays loaded";
  for (const auto& file : recording.saved) {
    EXPECT_TRUE(Pollux::CoreUtilities::FileExists(file.c_str())) << file;
  }
}

TEST(PresetFileNameTest, NamesBecomeSafeFileNames) {
  // Windows reserves device names even before an extension, so the underscore goes ahead of the
  // first dot: COM1.old gives COM1_.old. Console only begins like one and is kept. Replacement
  // works per byte, so the two-byte last letter of "caf\xc3\xa9" gives two underscores. A name
  // with nothing usable left becomes "_", never an empty file name.
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Warm Pad (2)", "Warm Pad (2)"}, {"..\\evil", "_evil"},  {"a/b:c*d?", "a_b_c_d_"},
      {"...", "_"},                     {"", "_"},              {"con", "con_"},
      {"COM1.old", "COM1_.old"},        {"Console", "Console"}, {"caf\xc3\xa9", "caf__"},
      {"x.y", "x.y"},                   {"lpt9 ", "lpt9 _"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pollux::Audio::Plugin::MakePresetFileName(c.name), c.file) << c.name;
}

}  // namespace
}  // namespace EditorTest
