// The editor's part of the plug-in state (the skin choice, the
// preset-modified flag, the skin's values), the fallback chain a skin that
// does not load leads through, and the preset's own skin, with scripted
// dialogs and boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/MemDataObject.h"
#include "core/system/FileSystem.h"
#include "tests/plugin/editor/support/EditorFixtures.h"

namespace EditorTest {
namespace {

using Pollux::Serialization::CMemDataObject;
using Win32TestDriver::ModalKind;

// Puts skin files into a scratch folder, gives the editor states and scripted answers, and
// compares the boxes and dialogs that came up, in order, with lists built from the texts below.
// The skins differ in width, 120 for kSkinA and 200 for kSkinB, so Width tells which one shows. A
// state read while the editor is closed takes effect at the next Open; one read while it is open
// is applied by Pump. Answers must be scripted before the call that raises the boxes. loadChanges
// listens to the current editor's skin window, so a test that replaces the editor has to move it.
constexpr char kSkinA[] =
    "<SKIN width='120' height='80'><PARAM id='gain' max='10'/><PERSISTENT_PARAMS param_ids='gain'/></SKIN>";
constexpr char kSkinB[] = "<SKIN width='200' height='90'/>";
// Neither element is closed, so this cannot be parsed as XML.
constexpr char kBroken[] = "<SKIN><COLUMN>";

// Written the way Shown joins a call: the box's caption, a colon, then its text. The dialog
// entries further down have the word dialog in place of a caption.
constexpr char kChoose[] = "Error: Could not load skin. Please choose a valid skin file.";
constexpr char kInfo[] = "Information: Loading global skin.";
constexpr char kGlobalFailed[] = "Error: Could not load global skin. Loading factory default skin instead.";
constexpr char kFactoryFailed[] = "Error: Could not load factory default skin. Please reinstall the software.";
constexpr char kPresetDialog[] = "dialog: Choose skin for current preset";
constexpr char kGlobalDialog[] = "dialog: Choose global skin";

class SkinChoiceTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Keeps the saved global settings inside the scratch folder, where a test can tell from the
    // file's existence whether anything was saved.
    paths.SetGlobalSettingsFile(Win(kPrefs));
    editor->GetSkinWindow().GetSkinLoadedChangedEvent().AddListener(loadChanges);
  }
  void TearDown() override {
    // Done while the editor still exists, and before loadChanges, a member of this class, is
    // destroyed.
    editor->GetSkinWindow().GetSkinLoadedChangedEvent().RemoveListener(loadChanges);
    EditorFixture::TearDown();
  }
  // The scratch folder has two spellings: the editor gets this Windows path, while the test's own
  // file access goes through the Linux path.
  std::string Win(const std::string& file) const { return scratch.WindowsPath() + "\\" + file; }
  // Writes a skin file without making it the global skin.
  std::string Put(const std::string& file, const char* text) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + file, text));
    return Win(file);
  }
  // A state as the editor writes it, without the skin's part.
  static void PresetState(CMemDataObject& state, const std::string& skinFile) {
    state.WriteInt("version", 1);
    // An empty file name stands for the global skin: useDefault is then true and no skinFile item
    // is written.
    state.WriteBool("useDefault", skinFile.empty());
    if (!skinFile.empty()) state.WriteString("skinFile", skinFile.c_str());
  }
  static std::string ReadText(CMemDataObject& state, const char* name) {
    char* text = nullptr;
    // The text comes back as an array that the caller must free with delete[], so it is copied
    // first. A missing item gives a marker that no real path equals.
    if (!state.ReadString(name, text)) return "(none)";
    std::string out(text);
    delete[] text;
    return out;
  }
  // The boxes and dialogs shown, as "caption: text" and "dialog: title".
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& call : Win32TestDriver::GetModalCalls())
      shown.push_back(call.kind == ModalKind::MessageBox ? call.title + ": " + call.text : "dialog: " + call.title);
    return shown;
  }
  // Answers the expected calls: OK to each box, a cancel to each dialog.
  static void ScriptOkAndCancel(const std::vector<std::string>& expected) {
    // Only the first seven characters decide. Any entry that does not begin with the dialog prefix
    // gets an OK, even a placeholder such as "report", whose six characters cannot match.
    for (const auto& call : expected) {
      if (call.compare(0, 7, "dialog:") == 0) {
        // Index -1 with no file cancels the dialog; tests that pick a file pass index 0 and its
        // path.
        Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, -1, "", ""});
      } else {
        Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
      }
    }
  }
  int Width() const {
    Pollux::Core::C2DSize size;
    return editor->GetSize(size).width;
  }

  static constexpr const char* kPrefs = "global.pref";
  CCounter loadChanges;
};

// ------------------------------------------------------------------- state

TEST_F(SkinChoiceTest, AStateOnTheGlobalSkinHoldsNoSkinFile) {
  WriteSkin(kSkinA);
  Connect();
  // Set to true because the local read back below starts as false: a state that lacked the item
  // would fail the check.
  editor->SetPresetModified(true);
  CMemDataObject state;
  EXPECT_TRUE(editor->WriteState(state));
  int version = 0;
  bool useDefault = false, changed = false;
  EXPECT_TRUE(state.ReadInt("version", version));
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(state.ReadBool("useDefault", useDefault));
  EXPECT_TRUE(useDefault);
  EXPECT_FALSE(state.Exists("skinFile"));
  EXPECT_TRUE(state.ReadBool("changedSincePresetLoaded", changed));
  EXPECT_TRUE(changed);
  // The skin's part is written although this editor was connected but never opened.
  EXPECT_TRUE(state.Exists("skin"));
}

TEST_F(SkinChoiceTest, APresetSkinInsideTheDataFolderTravelsRelativeToIt) {
  // Each row gives a path, the form it is saved in, and what that form becomes once the data
  // folder is D:\Other. The first two lie inside the folder in spite of different case, forward
  // slashes and a doubled slash. The last only begins with the same letters: the folder name goes
  // on with an X, so a plain prefix comparison would take it for a file inside.
  const struct {
    const char* skinFile;
    const char* written;
    const char* readElsewhere;
  } cases[] = {
      {"c:\\DATA\\tracewell data\\Skins\\default.xml", "Skins\\default.xml", "D:\\Other\\Skins\\default.xml"},
      {"C:/Data/Tracewell Data//Skins/My Skin.xml", "Skins\\My Skin.xml", "D:\\Other\\Skins\\My Skin.xml"},
      {"E:\\Skins\\mine.xml", "E:\\Skins\\mine.xml", "E:\\Skins\\mine.xml"},
      {"C:\\Data\\Tracewell DataX\\a.xml", "C:\\Data\\Tracewell DataX\\a.xml", "C:\\Data\\Tracewell DataX\\a.xml"},
  };
  Connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skinFile);
    // Set again in each round, because the round before ended with the other folder.
    editor->SetDataFolder("C:\\Data\\Tracewell Data");
    CMemDataObject in;
    PresetState(in, c.skinFile);
    ASSERT_TRUE(editor->DeSerialize(in));
    EXPECT_FALSE(editor->IsUsingGlobalSkin());
    CMemDataObject out;
    editor->Serialize(out);
    EXPECT_EQ(ReadText(out, "skinFile"), c.written);

    editor->SetDataFolder("D:\\Other");
    // A relative entry is joined to the new folder, so Skins\default.xml becomes
    // D:\Other\Skins\default.xml, while an absolute one comes back unchanged.
    ASSERT_TRUE(editor->DeSerialize(out));
    EXPECT_STREQ(editor->GetSkinFile(), c.readElsewhere);
  }
  EXPECT_FALSE(SkinLoaded()) << "closed: nothing loads";
}

TEST_F(SkinChoiceTest, ThePresetModifiedFlagComesFromVersionOneStates) {
  // Without a version item the stored flag is ignored, as in the first row. With version 1 a
  // stored flag is taken over, and a missing one leaves the editor's flag as it was. The event
  // comes only when the value really changes: true read over true gives 0 notifications, false
  // over true gives 1.
  const struct {
    bool writeVersion;
    int changedItem;  // -1: none
    bool before;
    bool after;
    int notifications;
  } cases[] = {
      {false, 1, false, false, 0}, {true, 1, false, true, 1}, {true, 0, true, false, 1},
      {true, -1, true, true, 0},   {true, 1, true, true, 0},
  };
  Connect();
  CCounter notified;
  editor->GetPresetModifiedChangedEvent().AddListener(notified);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.writeVersion << c.changedItem << c.before);
    editor->SetPresetModified(c.before);
    // Zeroed after SetPresetModified, which may itself have notified.
    notified.count = 0;
    CMemDataObject state;
    if (c.writeVersion) state.WriteInt("version", 1);
    if (c.changedItem >= 0) state.WriteBool("changedSincePresetLoaded", c.changedItem == 1);
    editor->DeSerialize(state);
    EXPECT_EQ(editor->IsPresetModified(), c.after);
    EXPECT_EQ(notified.count, c.notifications);
  }
  editor->GetPresetModifiedChangedEvent().RemoveListener(notified);
}

TEST_F(SkinChoiceTest, AStateReadWhileClosedChoosesTheSkinOfTheNextOpen) {
  // The global skin is 120 wide, so the 200 found after opening can only be the preset's skin.
  WriteSkin(kSkinA);
  const std::string skinB = Put("b.xml", kSkinB);
  Connect();
  CMemDataObject state;
  PresetState(state, skinB);
  editor->DeSerialize(state);
  EXPECT_EQ(loadChanges.count, 0);
  EXPECT_STREQ(editor->GetSkinFile(), skinB.c_str());
  ASSERT_TRUE(editor->Open(host));
  EXPECT_EQ(Width(), 200);
  EXPECT_FALSE(editor->IsUsingGlobalSkin());
  EXPECT_TRUE(Win32TestDriver::GetModalCalls().empty());
}

TEST_F(SkinChoiceTest, AStateReadWhileOpenReloadsOnlyForAnotherSkinAndOnTheGUIThread) {
  ASSERT_TRUE(OpenWith(kSkinA));
  const std::string skinB = Put("b.xml", kSkinB);
  auto* gain = Find<Pollux::DataModel::ICaptureParam>("gain");
  ASSERT_NE(gain, nullptr);
  gain->SetValue(7);
  // Written by the editor itself, so it holds the skin choice already in force and the value 7.
  CMemDataObject same;
  editor->Serialize(same);
  // Moved away from the saved value, so that a 7 found later must have come from the state.
  gain->SetValue(2);
  loadChanges.count = 0;
  editor->DeSerialize(same);
  Pump();
  EXPECT_EQ(gain->GetValue(), 7);
  EXPECT_EQ(loadChanges.count, 0) << "the same choice: the values only";

  CMemDataObject other;
  PresetState(other, skinB);
  editor->DeSerialize(other);
  EXPECT_FALSE(editor->IsUsingGlobalSkin()) << "the choice is taken at once";
  // The two halves of a state arrive at different times: the flag has already changed, while the
  // window still shows the 120 wide skin.
  EXPECT_EQ(Width(), 120) << "the skin waits for the GUI thread";
  Pump();
  EXPECT_EQ(Width(), 200);
  EXPECT_TRUE(SkinLoaded());

  // Two states in a row: each compares with the choice the one before left.
  CMemDataObject global;
  PresetState(global, "");
  editor->DeSerialize(global);
  // The choice is global by now although skin B still shows. Compared with the shown skin, this
  // state would look like no change, and Pump would end on the global skin with a width of 120
  // instead of 200.
  editor->DeSerialize(other);
  Pump();
  EXPECT_EQ(Width(), 200);
  EXPECT_FALSE(editor->IsUsingGlobalSkin());
}

TEST_F(SkinChoiceTest, AStateWhoseWindowWentBeforeItRanIsDropped) {
  ASSERT_TRUE(OpenWith(kSkinA));
  const std::string skinB = Put("b.xml", kSkinB);
  CMemDataObject other;
  PresetState(other, skinB);
  editor->DeSerialize(other);
  // Closed between reading the state and Pump, so the queued load finds its window gone.
  editor->Close();
  Pump();
  EXPECT_FALSE(SkinLoaded());
  EXPECT_STREQ(editor->GetSkinFile(), skinB.c_str()) << "the choice waits for the next Open";

  ASSERT_TRUE(editor->Open(host));
  EXPECT_EQ(Width(), 200);
  PresetState(other, "");
  editor->DeSerialize(other);
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().RemoveListener(loadChanges);
  // The editor is destroyed with a state still queued; the Pump after it checks that the queued
  // work no longer reaches it.
  editor.reset();
  Pump();
  // TearDown removes loadChanges from the current editor, so there must be one again, with the
  // listener attached.
  NewEditor();
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().AddListener(loadChanges);
}

TEST_F(SkinChoiceTest, ValuesReadWhileOpenStayWithTheEditorUntilShownWhateverComesFirst) {
  const struct {
    const char* name;
    // Runs between DeSerialize and Pump, while the value 7 is read but not yet shown.
    std::function<void()> leave;  // before the GUI thread applies the values
  } cases[] = {
      {"close", [this] { editor->Close(); }},
      {"reconnection", [this] { Connect(); }},
  };
  ASSERT_TRUE(OpenWith(kSkinA));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* gain = Find<Pollux::DataModel::ICaptureParam>("gain");
    ASSERT_NE(gain, nullptr);
    gain->SetValue(7);
    CMemDataObject seven;
    editor->Serialize(seven);
    gain->SetValue(2);
    editor->DeSerialize(seven);
    // The parameter in the skin still holds 2 at this point, so the save has to take its 7 from
    // the values that are waiting.
    CMemDataObject whileWaiting;
    editor->Serialize(whileWaiting);
    c.leave();
    Pump();
    CMemDataObject whileClosed;
    editor->Serialize(whileClosed);

    ASSERT_TRUE(editor->Open(host));
    // Looked up again, since the parameter found before belonged to the skin loaded before this
    // Open.
    gain = Find<Pollux::DataModel::ICaptureParam>("gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetValue(), 7) << "the next open shows them";
    // Each save in between wrote them.
    for (CMemDataObject* saved : {&whileWaiting, &whileClosed}) {
      // Back to 2 before each saved state is read, so that one state's 7 cannot pass for the
      // other's.
      gain->SetValue(2);
      editor->DeSerialize(*saved);
      Pump();
      EXPECT_EQ(gain->GetValue(), 7);
    }
  }
}

// ---------------------------------------------------------------- fallback

TEST_F(SkinChoiceTest, TheFallbackChainAsksThenFallsBackToTheGlobalThenTheFactorySkin) {
  // The first file that fails brings kChoose and a dialog, and cancelling that dialog starts the
  // fallback. A preset skin falls back to the global skin, announced by kInfo, and if that fails
  // too, kGlobalFailed leads on to the factory skin. Where the global skin was the first to fail,
  // the chain goes straight to the factory skin without kGlobalFailed. skinFile is the file the
  // editor ends on, even when nothing loaded.
  const struct {
    const char* name;
    const char* global;   // null: missing
    const char* factory;  // null: missing
    bool presetMissing;   // the preset's own skin is a missing file
    bool globalIsFactory;
    std::vector<std::string> shown;
    bool loaded;
    bool useGlobal;
    const char* skinFile;  // "global", "factory" or "missing"
  } cases[] = {
      {"missing preset skin", kSkinA, kSkinB, true, false, {kChoose, kPresetDialog, kInfo}, true, true, "global"},
      {"preset and global missing", nullptr, kSkinB, true, false,
       {kChoose, kPresetDialog, kInfo, kGlobalFailed}, true, true, "factory"},
      {"global missing", nullptr, kSkinB, false, false, {kChoose, kGlobalDialog}, true, true, "factory"},
      {"global and factory missing", nullptr, nullptr, false, false,
       {kChoose, kGlobalDialog, kFactoryFailed}, false, true, "factory"},
      {"the global skin is the factory skin", nullptr, nullptr, false, true,
       {kChoose, kGlobalDialog, kFactoryFailed}, false, false, "factory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the calls of the case before, which Shown would otherwise list again.
    Win32TestDriver::ResetModalScript();
    editor->Close();
    // The file's existence is checked below as the sign of a save, so one left from an earlier
    // case must go.
    std::remove((scratch.LinuxPath() + "/" + kPrefs).c_str());
    const std::string factory = Win("factory.xml");
    // With the same path for both there is no separate factory skin to fall back to, and useGlobal
    // is expected to end false.
    const std::string global = c.globalIsFactory ? factory : Win("global.xml");
    std::remove((scratch.LinuxPath() + "/factory.xml").c_str());
    std::remove((scratch.LinuxPath() + "/global.xml").c_str());
    if (c.factory != nullptr) Put("factory.xml", c.factory);
    if (c.global != nullptr) Put("global.xml", c.global);
    paths.SetDefaultSkinFile(factory);
    settings->SetSkinFile(global.c_str());
    Connect();
    if (c.presetMissing) {
      // The state is read while the editor is closed, so the missing file is first tried by the
      // Open below.
      CMemDataObject state;
      PresetState(state, Win("missing.xml"));
      editor->DeSerialize(state);
    }
    ScriptOkAndCancel(c.shown);
    ASSERT_TRUE(editor->Open(host)) << "an empty editor still opens";
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(SkinLoaded(), c.loaded);
    EXPECT_EQ(editor->IsUsingGlobalSkin(), c.useGlobal);
    EXPECT_EQ(editor->GetSkinFile(), std::string(c.skinFile) == "global" ? global : factory);
    // A skin that now shows as the global skin is saved as such.
    Pollux::Core::CCharString saved;
    settings->GetSkinFile(saved);
    // Both conditions count: with global and factory missing, the editor is on the global choice
    // but shows nothing, so nothing is saved.
    const bool savedAgain = c.loaded && c.useGlobal;
    EXPECT_EQ(Pollux::CoreUtilities::FileExists(Win(kPrefs).c_str()), savedAgain);
    if (savedAgain) {
      EXPECT_STREQ(saved.GetCString(), editor->GetSkinFile());
    }
    for (const auto& call : Win32TestDriver::GetModalCalls()) {
      // Each box and dialog is owned by the editor's own window, which therefore exists already
      // while the chain runs. The driver records the owner as an integer, hence the cast.
      EXPECT_EQ(call.owner, reinterpret_cast<uintptr_t>(editor->GetNativeWindow()));
    }
  }
}

// An editor that counts the skins it pre-parsed.
class CCountingEditor : public CAudioPluginSkinGUI {
 public:
  int preParses = 0;

 protected:
  // A file the chain leaves out as already tried does not get here, so the count is the number of
  // distinct files loaded.
  void OnSkinPreParsed(Pollux::AppEngine::ISkinModelExposure&) override { ++preParses; }
};

TEST_F(SkinChoiceTest, TheFallbackChainLoadsEachDistinctFileOnce) {
  // Skins that pre-parse but are refused when built: too wide to show.
  constexpr char kWide[] = "<SKIN width='40000' height='50'/>";
  // In the second row all three names lead to a.xml, so it is loaded once. In the third,
  // sub/../b.xml is b.xml again, which leaves two distinct files.
  const struct {
    const char* name;
    const char* preset;
    const char* global;
    const char* factory;
    int preParses;
  } cases[] = {
      {"three files", "a.xml", "b.xml", "c.xml", 3},
      {"one file spelt three ways", "a.xml", "sub\\..\\a.xml", ".\\a.xml", 1},
      {"the global skin is the factory skin", "a.xml", "b.xml", "sub/../b.xml", 2},
  };
  Put("a.xml", kWide);
  Put("b.xml", kWide);
  Put("c.xml", kWide);
  // The spellings through "sub" name a.xml and b.xml: were they tried, they
  // would load (and count) like the others.
  std::filesystem::create_directory(scratch.LinuxPath() + "/sub");
  // The same for each row: skipping a file already tried spares the load, not the message.
  const std::vector<std::string> shown = {kChoose, kPresetDialog, kInfo, kGlobalFailed, kFactoryFailed};
  // Each case below replaces the editor, so the listener leaves the old one first and joins the
  // final one at the end.
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().RemoveListener(loadChanges);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The editor pointer owns this object; the plain pointer is kept only to read preParses.
    auto* counting = new CCountingEditor;
    editor.reset(counting);
    // With the report on, a skin refused for its size would bring up one more box, which the
    // expected list does not have.
    editor->GetSkinWindow().SetShowParseReport(false);
    editor->SetMessageLog(&log);
    Win32TestDriver::ResetModalScript();
    paths.SetDefaultSkinFile(Win(c.factory));
    settings->SetSkinFile(Win(c.global).c_str());
    Connect();
    CMemDataObject state;
    PresetState(state, Win(c.preset));
    editor->DeSerialize(state);
    ScriptOkAndCancel(shown);
    ASSERT_TRUE(editor->Open(host));
    EXPECT_EQ(Shown(), shown) << "every step still says what it does";
    EXPECT_FALSE(SkinLoaded());
    EXPECT_EQ(counting->preParses, c.preParses);
  }
  NewEditor();
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().AddListener(loadChanges);
}

TEST_F(SkinChoiceTest, ASkinTooLargeForTheHostsViewFallsBackWithItsMessage) {
  const std::string factory = Put("factory.xml", kSkinB);
  paths.SetDefaultSkinFile(factory);
  // 70000 does not fit into 16 bits: cut down to them it would be 70000 - 65536 = 4464, a width
  // that would pass as valid.
  WriteSkin("<SKIN width='70000' height='80'/>");
  Connect();
  editor->GetSkinWindow().SetShowParseReport(true);
  // The first entry only stands in for the report box and gets an OK. Its text is checked in
  // pieces below and not as a whole.
  ScriptOkAndCancel({"report", kChoose, kGlobalDialog});
  ASSERT_TRUE(editor->Open(host));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("Skin Parsing Error: "), std::string::npos);
  EXPECT_NE(shown[0].find("SKIN: the skin is 70000 x 80 pixels; a window shows at most 32767 pixels a side."),
            std::string::npos)
      << shown[0];
  EXPECT_EQ(shown[1], kChoose);
  EXPECT_EQ(shown[2], kGlobalDialog);
  // The factory skin shows, at its own size; nothing was cut to 4,464.
  EXPECT_TRUE(SkinLoaded());
  EXPECT_STREQ(editor->GetSkinFile(), factory.c_str());
  EXPECT_EQ(Width(), 200);
}

TEST_F(SkinChoiceTest, AFailedChoiceAsksAgainAtTheEarlierPathThenACancelKeepsThePreviousSkin) {
  // Connected before Connect, so that the editor can add the history steps counted below.
  table.SetHistoryManager(&history);
  const std::string skinA = WriteSkin(kSkinA);
  Connect();
  ASSERT_TRUE(editor->Open(host));
  const std::string broken = Put("broken.xml", kBroken);
  loadChanges.count = 0;

  // Cancelled at once: nothing changes.
  Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, -1, "", ""});
  editor->SetPresetSkin();
  EXPECT_EQ(Shown(), std::vector<std::string>{kPresetDialog});
  EXPECT_EQ(loadChanges.count, 0);
  EXPECT_TRUE(editor->IsUsingGlobalSkin());
  EXPECT_FALSE(editor->IsPresetModified());
  EXPECT_EQ(history.steps, 0);

  // A file that does not load, then a cancel: the previous skin again, now
  // as the preset's own.
  Win32TestDriver::ResetModalScript();
  // Three answers in the order they are used: the broken file is picked, the error box gets OK,
  // and the second dialog is cancelled.
  Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, 0, broken, ""});
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, -1, "", ""});
  editor->SetPresetSkin();
  EXPECT_EQ(Shown(), (std::vector<std::string>{kPresetDialog, kChoose, kPresetDialog}));
  const auto calls = Win32TestDriver::GetModalCalls();
  // Calls 0 and 2 are the two dialogs, with the error box between them. Both start at skin A's
  // folder and file name, so the broken choice is not what the second one proposes.
  for (size_t i : {size_t(0), size_t(2)}) {
    EXPECT_EQ(calls[i].initialFolder + "\\skin.xml", skinA);
    EXPECT_EQ(calls[i].fileName, "skin.xml");
    ASSERT_EQ(calls[i].filters.size(), 1u);
    EXPECT_EQ(calls[i].filters[0].first, "Skin Files (*.xml)");
    EXPECT_EQ(calls[i].filters[0].second, "*.xml");
  }
  EXPECT_TRUE(SkinLoaded());
  EXPECT_EQ(Width(), 120);
  EXPECT_FALSE(editor->IsUsingGlobalSkin());
  EXPECT_EQ(editor->GetSkinFile(), skinA);
  EXPECT_TRUE(editor->IsPresetModified());
  // One step for the whole exchange, not one for each dialog.
  EXPECT_EQ(history.steps, 1);
}

TEST_F(SkinChoiceTest, APresetSkinAndBackToTheGlobalSkin) {
  table.SetHistoryManager(&history);
  const std::string skinA = WriteSkin(kSkinA);
  Connect();
  ASSERT_TRUE(editor->Open(host));
  const std::string skinB = Put("b.xml", kSkinB);

  Win32TestDriver::ScriptModalAnswer({ModalKind::OpenFileDialog, 0, skinB, ""});
  editor->SetPresetSkin();
  EXPECT_EQ(Width(), 200);
  EXPECT_FALSE(editor->IsUsingGlobalSkin());
  EXPECT_TRUE(editor->IsPresetModified());
  EXPECT_EQ(history.steps, 1);
  Pollux::Core::CCharString global;
  // Choosing a preset skin must leave the global choice alone, or UseGlobalSkin would have nothing
  // to go back to.
  editor->GetGlobalSkinFile(global);
  EXPECT_EQ(std::string(global.GetCString()), skinA) << "the global skin stays";

  editor->UseGlobalSkin();
  EXPECT_EQ(Width(), 120);
  EXPECT_TRUE(editor->IsUsingGlobalSkin());
  // One step for the preset skin and one for the way back.
  EXPECT_EQ(history.steps, 2);

  // The preset's own file is the global file: only the flag changes.
  ASSERT_TRUE(editor->SetSkinFile(skinA.c_str()));
  EXPECT_FALSE(editor->IsUsingGlobalSkin());
  // Flag and counter are reset so that the checks below see only what UseGlobalSkin does.
  editor->ClearPresetModified();
  loadChanges.count = 0;
  editor->UseGlobalSkin();
  EXPECT_TRUE(editor->IsUsingGlobalSkin());
  EXPECT_EQ(loadChanges.count, 0);
  EXPECT_FALSE(editor->IsPresetModified());
  // Still 2: neither SetSkinFile above nor this switch between two names for the same file added a
  // step.
  EXPECT_EQ(history.steps, 2);
  // Already on the global skin: nothing.
  editor->UseGlobalSkin();
  EXPECT_EQ(loadChanges.count, 0);
}

}  // namespace
}  // namespace EditorTest
