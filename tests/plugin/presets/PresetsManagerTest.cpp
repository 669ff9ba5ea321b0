/*
 * Checks how preset files are found, numbered, loaded, saved and reported, using a fake instance
 * whose whole state is one number. The tests lay out real files through Linux paths, while the
 * manager is given the same folders as Windows paths. The fake builds its factory set in its
 * constructor, so factory files have to exist before an instance is made. A user file written
 * later by a test shows up after a refresh. Most results are read back from the fake's public
 * fields: the value, the count of resets, the reports and the lock probe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/serialization/XmlDataObject.h"
#include "dsp/filters/LegacyPresets.h"
#include "plugin/presets/PresetsManagerBase.h"
#include "tests/plugin/support/CountingCommand.h"
#include "testdriver/Paths.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;

namespace {

// The stream is a temporary, so the file is flushed and closed at the end of the statement and the
// next call already sees the full text. An existing file is replaced.
void WriteFile(const std::string& linuxPath, const std::string& text) { std::ofstream(linuxPath) << text; }

// A preset document holding a name and one value.
std::string PresetText(const char* progName, double gain) {
  // The name goes in unescaped, so it must hold no quote, ampersand or angle bracket.
  // std::to_string writes six decimals: 0.1 becomes "0.100000", which parses back to the same
  // double, so the tests can compare gains with EXPECT_EQ.
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><Preset progName=\"") + progName + "\" gain=\"" +
         std::to_string(gain) + "\"/>";
}

// The getters hand out pointers into the two strings, so a string must not change while such a
// pointer is in use. Tests that need another folder assign it before they construct an instance.
class FakePaths : public IAudioPluginDataPath {
 public:
  const char* GetModelPath() const override { return ""; }
  const char* GetSharedModelPath() const override { return ""; }
  const char* GetManualPath() const override { return ""; }
  const char* GetAboutPath() const override { return ""; }
  const char* GetFactoryPresetsPath() const override { return factory.c_str(); }
  const char* GetDefaultSkinPath() const override { return ""; }
  const char* GetLegalPath() const override { return ""; }
  const char* GetGlobalSettingsPath() const override { return ""; }
  const char* GetUserDataPath() const override { return ""; }
  const char* GetUserPresetsPath() const override { return user.c_str(); }
  const char* GetUserSkinsPath() const override { return ""; }
  std::string factory, user;
};

// An instance whose whole state is one value, "gain", with the preset name.
class FakeInstance : public CPresetsManagerBase {
 public:
  // BuildFactoryPresets has to run in this body: only here are m_paths and m_legacy ready and the
  // overrides below in effect. During the base constructor, virtual calls would not reach this
  // class. The empty m_legacy is a placeholder until the records are filled.
  FakeInstance(const FakePaths& paths, int legacyCount = 0) : m_paths(paths), m_legacy(0, nullptr) {
    static const double values[] = {0.0};
    std::vector<Audio::DSP::CLegacyPresetRecord> records;
    // With a count of 3 the names are "Default", "Legacy", "Legacy", so the set also holds a
    // duplicate name, which has to stay listed twice.
    for (int i = 0; i < legacyCount; ++i) records.push_back({0, i == 0 ? "Default" : "Legacy", "", 1, values});
    m_legacy = Audio::DSP::CLegacyPresets(legacyCount, records.data());
    BuildFactoryPresets();
  }

  const Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return m_legacy; }
  Containers::IVector<CInputCaptureParam>* GetInputCaptureParams() override { return nullptr; }

  double gain = 0.5;
  int resets = 0;
  // "<path>: <reason>" of each preset reported unreadable.
  std::vector<std::string> reports;
  // Overwritten by each load, so it tells about the latest one only.
  bool lockFreeWhileLoading = false;
  bool stateSaving = true;

 protected:
  const IAudioPluginDataPath& GetDataPath() const override { return m_paths; }
  bool IsStateSavingEnabled() const override { return stateSaving; }
  // The stored name is whatever is current at this moment, so a save has to set the new name
  // before it serializes. If writing the name fails, the gain is not written.
  bool SerializeState(Serialization::CXmlDataObject& document) override {
    return document.WriteString("progName", GetCurrentPresetName().GetCString()) && document.WriteDouble("gain", gain);
  }
  bool DeSerializeState(Serialization::CXmlDataObject& document) override {
    // Loading may wait for another thread (the model's) that needs the
    // presets lock meanwhile.
    std::thread other([this] {
      // Tried from a second thread because a lock that admits its owner again would seem free on
      // the loading thread even while held. The join below makes the result visible here and keeps
      // the captured this valid.
      lockFreeWhileLoading = GetPresetsLock().TryLock();
      if (lockFreeWhileLoading) GetPresetsLock().Unlock();
    });
    other.join();
    // ReadString hands over an array that the caller deletes. Starting from null keeps the delete
    // harmless when there is no name, and the current name then stays.
    char* name = nullptr;
    if (document.ReadString("progName", name)) SetCurrentPresetName(name);
    delete[] name;
    document.ReadDouble("gain", gain);
    // Reached whatever the two reads find, so when LoadPreset returns false in these tests, the
    // refusal was decided outside this method.
    return true;
  }
  // Restores the value a new instance starts with, so a test must move gain away from 0.5 first to
  // tell a reset from no action.
  void ResetToDefaults() override {
    ++resets;
    gain = 0.5;
  }
  void ReportUnreadablePreset(const char* path, const char* reason) override {
    reports.push_back(std::string(path) + ": " + reason);
  }

 private:
  const FakePaths& m_paths;
  Audio::DSP::CLegacyPresets m_legacy;
};

// Copies the texts, so that vectors compare by content and not by pointer.
std::vector<std::string> Names(const Containers::IConstVector<IPreset>& presets) {
  std::vector<std::string> names;
  for (int i = 0; i < presets.GetCount(); ++i) names.push_back(presets.GetAt(i)->GetName());
  return names;
}

// The items of a folder are preset numbers, not presets: they index the set the folder was built
// with.
std::vector<int> Items(const Containers::IFolder<int>& folder) {
  std::vector<int> items;
  for (int i = 0; i < folder.GetItems().GetCount(); ++i) items.push_back(folder.GetItems().GetValue(i));
  return items;
}

class PresetsManager : public ::testing::Test {
 protected:
  // Each folder is kept twice: factory and user are Linux paths for making files, paths holds the
  // Windows form that the manager sees.
  void SetUp() override {
    factory = scratch.LinuxPath() + "/Factory";
    user = scratch.LinuxPath() + "/User";
    mkdir(factory.c_str(), 0777);
    mkdir(user.c_str(), 0777);
    paths.factory = scratch.WindowsPath() + "\\Factory";
    paths.user = scratch.WindowsPath() + "\\User";
  }
  void Preset(const std::string& linuxPath, double gain) {
    // The preset name is the file name up to its last dot: ".../Pads/Warm.preset" gives "Warm".
    const std::string title = linuxPath.substr(linuxPath.rfind('/') + 1);
    WriteFile(linuxPath, PresetText(title.substr(0, title.rfind('.')).c_str(), gain));
  }

  Win32TestDriver::ScratchFolder scratch;
  std::string factory, user;
  FakePaths paths;
};

}  // namespace

TEST_F(PresetsManager, ScansFolderTreesDepthFirstWithoutFollowingLinks) {
  Preset(factory + "/Bright.preset", 0.1);
  mkdir((factory + "/Pads").c_str(), 0777);
  Preset(factory + "/Pads/Warm.preset", 0.2);
  WriteFile(factory + "/Notes.txt", "");
  WriteFile(factory + "/Loud.PRESET", "");          // extension compared exactly
  mkdir((factory + "/Fake.preset").c_str(), 0777);  // a folder is no preset
  // This link points back to its own ancestor, so a walk that followed it would list Bright and
  // Warm again at each level.
  ASSERT_EQ(symlink(factory.c_str(), (factory + "/Pads/Loop").c_str()), 0);
  ASSERT_EQ(symlink((factory + "/Bright.preset").c_str(), (factory + "/Link.preset").c_str()), 0);
  std::string deep = user;
  // Three levels more than the walk may enter, with one preset in each, so the count of presets
  // found shows exactly where it stopped.
  for (int i = 0; i < kMaxPresetFolderDepth + 3; ++i) {
    deep += "/d";
    mkdir(deep.c_str(), 0777);
    Preset(deep + "/Level" + std::to_string(i + 1) + ".preset", 0.0);
  }

  FakeInstance instance(paths);
  // The presets of sub-folders are numbered before a folder's own files: Warm in Pads is 0, Bright
  // at the top is 1. The linked preset is left out.
  EXPECT_EQ(Names(instance.GetFactoryPresets()), (std::vector<std::string>{"Warm", "Bright"}));
  const Containers::IFolder<int>& folder = instance.GetFactoryPresetsFolder();
  EXPECT_STREQ(folder.GetName(), "Factory Presets");
  EXPECT_EQ(Items(folder), std::vector<int>{1});
  ASSERT_EQ(folder.GetSubFolders().GetCount(), 2);  // "Fake.preset" and "Pads"
  EXPECT_STREQ(folder.GetSubFolders().GetAt(1)->GetName(), "Pads");
  EXPECT_EQ(Items(*folder.GetSubFolders().GetAt(1)), std::vector<int>{0});
  EXPECT_EQ(folder.GetSubFolders().GetAt(1)->GetSubFolders().GetCount(), 0) << "the link is not a folder";

  // The user set is numbered after the factory set, and the walk stops deep down.
  auto users = instance.GetUserPresets();
  EXPECT_EQ(users->GetCount(), kMaxPresetFolderDepth);
  // Depth first, the deepest folder reached comes first, so number 0 is the preset at the depth
  // limit and Level1 is the last.
  EXPECT_STREQ(users->GetAt(0)->GetName(), ("Level" + std::to_string(kMaxPresetFolderDepth)).c_str());
  // The factory set takes 0 and 1, so 2 is the first user preset.
  instance.SetCurrentPreset(2);
  EXPECT_STREQ(instance.GetCurrentPresetName().GetCString(), users->GetAt(0)->GetName());
}

TEST_F(PresetsManager, LegacyPresetsMakeTheFactorySet) {
  // Once there are legacy presets, files in the factory folder are not listed.
  Preset(factory + "/Ignored.preset", 0.1);
  FakeInstance instance(paths, 3);
  EXPECT_EQ(Names(instance.GetFactoryPresets()), (std::vector<std::string>{"Default", "Legacy", "Legacy"}));
  EXPECT_EQ(Items(instance.GetFactoryPresetsFolder()), (std::vector<int>{0, 1, 2}));
}

TEST_F(PresetsManager, FindsTheDefaultPresetAtTheUserTopLevelFirst) {
  Preset(factory + "/Default.preset", 0.1);
  mkdir((user + "/Sub").c_str(), 0777);
  Preset(user + "/Sub/Default.preset", 0.2);
  FakeInstance instance(paths);
  instance.LoadDefaultPreset();
  EXPECT_EQ(instance.gain, 0.1) << "a user Default in a sub-folder does not count";

  Preset(user + "/Default.preset", 0.3);
  // The file was written after the instance was made, so the sets must be scanned again before it
  // can be found.
  instance.RefreshPresets();
  instance.LoadDefaultPreset();
  EXPECT_EQ(instance.gain, 0.3);
  EXPECT_EQ(instance.GetCurrentPresetIndex(), 1 + 1) << "number after the factory set and the sub-folder";
  EXPECT_EQ(instance.resets, 0);

  // With the factory default gone as well, the new instance has just the user's top-level default,
  // and ResetDefaultPreset deletes that file. Sub/Default.preset remains but still does not count,
  // so loading falls back to ResetToDefaults and yet returns true.
  unlink((factory + "/Default.preset").c_str());
  FakeInstance bare(paths);
  bare.ResetDefaultPreset();
  struct stat status;
  EXPECT_NE(stat((user + "/Default.preset").c_str(), &status), 0);
  bare.gain = 0.9;
  EXPECT_TRUE(bare.LoadDefaultPreset());
  EXPECT_EQ(bare.resets, 1);
  EXPECT_EQ(bare.gain, 0.5);
}

TEST_F(PresetsManager, OnlyRegularFilesArePresets) {
  // A pipe named like the default preset would keep every new instance
  // waiting for a writer.
  Preset(factory + "/Default.preset", 0.1);
  ASSERT_EQ(mkfifo((user + "/Default.preset").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((factory + "/Piped.preset").c_str(), 0600), 0);
  FakeInstance instance(paths);
  EXPECT_EQ(Names(instance.GetFactoryPresets()), std::vector<std::string>{"Default"});
  EXPECT_EQ(instance.GetUserPresets()->GetCount(), 0);
  instance.LoadDefaultPreset();
  EXPECT_EQ(instance.gain, 0.1) << "the factory default, as without a user one";
  // A path given directly bypasses the listing, so LoadPreset must check the file type itself.
  // Opening a pipe for reading waits for a writer: if the check were lost, this test would hang
  // rather than fail.
  EXPECT_FALSE(instance.LoadPreset((paths.user + "\\Default.preset").c_str()));
  EXPECT_EQ(instance.gain, 0.1);
}

// A listed preset whose file cannot be read any more (grown past the bound,
// replaced by a pipe, damaged) is reported and leaves the state and the
// current preset as they were; a missing one is no damage.
TEST_F(PresetsManager, AListedPresetThatCannotBeReadChangesNothing) {
  // All five start as valid files so that they are listed. The damage is done afterwards, when the
  // set already refers to them.
  for (const char* name : {"Good", "Huge", "Piped", "Broken", "Gone"}) Preset(user + "/" + name + ".preset", 0.7);
  FakeInstance instance(paths);
  const auto presets = instance.GetUserPresets();
  ASSERT_EQ(presets->GetCount(), 5);
  // Grows the file to one byte over the bound by setting its length, without writing the content.
  ASSERT_EQ(
      truncate((user + "/Huge.preset").c_str(), static_cast<off_t>(Serialization::CXmlDataObject::kMaxFileSize + 1)),
      0);
  // mkfifo fails on a name that exists, so the regular file has to go first.
  ASSERT_EQ(unlink((user + "/Piped.preset").c_str()), 0);
  ASSERT_EQ(mkfifo((user + "/Piped.preset").c_str(), 0600), 0);
  // The element is cut off after a readable gain: a loader that applied values before it knew the
  // document was whole would leave 0.9 behind.
  WriteFile(user + "/Broken.preset", "<Preset gain=\"0.9\"");
  ASSERT_EQ(unlink((user + "/Gone.preset").c_str()), 0);
  // Differs from the 0.7 in the files and from the default 0.5, so either a load or a reset would
  // show.
  instance.gain = 0.25;
  instance.SetCurrentPresetName("Mine");
  Tests::CCountingCommand changed;
  instance.GetPresetChangedEvent().AddListener(changed);
  const int current = instance.GetCurrentPresetIndex();
  for (int i = 0; i < presets->GetCount(); ++i) {
    if (std::string(presets->GetAt(i)->GetName()) != "Good") presets->GetAt(i)->Load();
  }
  EXPECT_EQ(instance.gain, 0.25);
  EXPECT_STREQ(instance.GetCurrentPresetName().GetCString(), "Mine");
  EXPECT_EQ(instance.GetCurrentPresetIndex(), current);
  EXPECT_EQ(changed.Count(), 0);
  // Sorted so that the check does not depend on the order in which the presets are listed.
  std::sort(instance.reports.begin(), instance.reports.end());
  // Four loads fail but three are reported: Gone is missing, not damaged. Broken carries an empty
  // reason, so its entry ends after the colon.
  EXPECT_EQ(
      instance.reports,
      (std::vector<std::string>{paths.user + "\\Broken.preset: ", paths.user + "\\Huge.preset: file larger than 64 MiB",
                                paths.user + "\\Piped.preset: a pipe, not a regular file"}));
  const std::vector<std::string> names = Names(*presets);
  // The factory folder is empty here, so a position in the user set is also the overall preset
  // number.
  const int good = static_cast<int>(std::find(names.begin(), names.end(), "Good") - names.begin());
  presets->GetAt(good)->Load();
  EXPECT_EQ(instance.gain, 0.7);
  EXPECT_STREQ(instance.GetCurrentPresetName().GetCString(), "Good");
  EXPECT_EQ(instance.GetCurrentPresetIndex(), good);
}

// A to E have the numbers 0 to 4. Previous from -1 gives 4 (E), next wraps to 0 (A), then 1 (B);
// two steps back pass A and wrap to E again. The passing A is not recorded, hence E, A, B, E.
TEST_F(PresetsManager, NextAndPreviousWalkBothSetsAndWrap) {
  for (const char* name : {"A", "B", "C"}) Preset(factory + "/" + name + ".preset", 0.0);
  for (const char* name : {"D", "E"}) Preset(user + "/" + name + ".preset", 0.0);
  FakeInstance instance(paths);
  Tests::CCountingCommand changed;
  instance.GetPresetChangedEvent().AddListener(changed);

  std::vector<std::string> seen;
  instance.LoadPreviousPreset();  // from -1: the last preset
  seen.push_back(instance.GetCurrentPresetName().GetCString());
  for (int i = 0; i < 2; ++i) {
    instance.LoadNextPreset();
    seen.push_back(instance.GetCurrentPresetName().GetCString());
  }
  instance.LoadPreviousPreset();
  instance.LoadPreviousPreset();
  seen.push_back(instance.GetCurrentPresetName().GetCString());
  EXPECT_EQ(seen, (std::vector<std::string>{"E", "A", "B", "E"}));
  EXPECT_TRUE(instance.lockFreeWhileLoading);
  EXPECT_EQ(instance.GetCurrentPresetIndex(), 4);
  // Five loads must give at least five notifications; more than one for a load is allowed.
  EXPECT_GE(changed.Count(), 5);

  // With no presets in either set, moving must neither fail nor leave the number at -1: it ends at
  // 0 under a fixed name.
  FakePaths none;
  FakeInstance empty(none);
  empty.LoadNextPreset();
  empty.LoadPreviousPreset();
  EXPECT_EQ(empty.GetCurrentPresetIndex(), 0);
  EXPECT_STREQ(empty.GetCurrentPresetName().GetCString(), "Default Settings");
}

TEST_F(PresetsManager, SavesAndLoadsPresetFiles) {
  FakeInstance instance(paths);
  // Taken before the save to show that a refresh makes a new set and does not change one a caller
  // still holds.
  auto before = instance.GetUserPresets();
  Tests::CCountingCommand changed;
  instance.GetPresetChangedEvent().AddListener(changed);
  instance.gain = 0.25;
  const std::string path = paths.user + "\\My Sound.preset";
  ASSERT_TRUE(instance.SavePreset(path.c_str()));
  EXPECT_STREQ(instance.GetCurrentPresetName().GetCString(), "My Sound");
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_EQ(before->GetCount(), 0) << "a set handed out earlier is left as it was";
  EXPECT_EQ(Names(*instance.GetUserPresets()), std::vector<std::string>{"My Sound"});

  // Reads the file without the manager, so an error made alike in saving and loading cannot hide.
  Serialization::CXmlDataObject stored("Preset", 0);
  ASSERT_TRUE(stored.LoadFile(path.c_str()));
  char* progName = nullptr;
  ASSERT_TRUE(stored.ReadString("progName", progName));
  EXPECT_STREQ(progName, "My Sound");
  delete[] progName;

  instance.gain = 0.0;
  EXPECT_TRUE(instance.LoadPreset(path.c_str()));
  EXPECT_EQ(instance.gain, 0.25);

  // This and the following bad files carry a gain of 0.7, so the single check for 0.25 after them
  // covers each refused load.
  WriteFile(user + "/Broken.preset", "<Preset gain=\"0.7\"><");
  EXPECT_FALSE(instance.LoadPreset((paths.user + "\\Broken.preset").c_str()));
  // Another document is no preset: it would set every value to its default.
  WriteFile(user + "/Page.preset", "<html gain=\"0.7\"><body/></html>");
  EXPECT_FALSE(instance.LoadPreset((paths.user + "\\Page.preset").c_str()));
  // A name that decodes to no character could never be saved again.
  WriteFile(user + "/Surrogate.preset", "<Preset progName=\"&#xD800;\" gain=\"0.7\"/>");
  EXPECT_FALSE(instance.LoadPreset((paths.user + "\\Surrogate.preset").c_str()));
  EXPECT_FALSE(instance.LoadPreset((paths.user + "\\Missing.preset").c_str()));
  EXPECT_EQ(instance.gain, 0.25);

  // A save that cannot be written reports false, still refreshes and notifies.
  EXPECT_FALSE(instance.SavePreset((paths.user + "\\No Folder\\X.preset").c_str()));
  // One notification for each of the two saves: the reload and the refused loads in between added
  // none.
  EXPECT_EQ(changed.Count(), 2);

  // With state saving off, the default file is still written and becomes current, but it holds no
  // gain.
  instance.stateSaving = false;
  ASSERT_TRUE(instance.SaveAsDefaultPreset());
  EXPECT_STREQ(instance.GetCurrentPresetName().GetCString(), "Default");
  Serialization::CXmlDataObject empty("Preset", 0);
  ASSERT_TRUE(empty.LoadFile((paths.user + "\\Default.preset").c_str()));
  EXPECT_FALSE(empty.Exists("gain"));
}

// A preset is named after its file: a name of the local code page (1252),
// stored as UTF-8 in the file and in the file's Linux name.
TEST_F(PresetsManager, APresetOfAnyNameIsSavedListedAndLoaded) {
  FakeInstance instance(paths);
  instance.gain = 0.25;
  const std::string name = "Caf\xE9 \x80";  // Café €
  ASSERT_TRUE(instance.SavePreset((paths.user + "\\" + name + ".preset").c_str()));
  EXPECT_EQ(Names(*instance.GetUserPresets()), std::vector<std::string>{name});
  // Opened by its Linux name to prove the conversion on disk: byte E9 became C3 A9, and 80 became
  // E2 82 AC.
  std::ifstream file(user + "/Caf\xC3\xA9 \xE2\x82\xAC.preset");
  // The extra parentheses keep this from being parsed as the declaration of a function.
  std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("progName=\"Caf\xC3\xA9 \xE2\x82\xAC\""), std::string::npos) << saved;

  // Name and gain are both changed, so the load has to restore both.
  instance.SetCurrentPresetName("other");
  instance.gain = 0.0;
  instance.GetUserPresets()->GetAt(0)->Load();
  EXPECT_EQ(instance.gain, 0.25);
  EXPECT_EQ(std::string(instance.GetCurrentPresetName().GetCString()), name);
}

TEST_F(PresetsManager, SaveAsDefaultCreatesTheUserFolder) {
  // None of these three nested folders exists, so the save has to create the whole chain.
  paths.user = scratch.WindowsPath() + "\\Documents\\Maker\\Presets";
  FakeInstance instance(paths);
  ASSERT_TRUE(instance.SaveAsDefaultPreset());
  // The saved gain and the built-in default are both 0.5, so gain alone cannot tell which was
  // loaded; the count of resets below does.
  instance.gain = 0.0;
  instance.LoadDefaultPreset();
  EXPECT_EQ(instance.gain, 0.5);
  EXPECT_EQ(instance.resets, 0) << "the saved default is loaded, not the built-in one";

  FakePaths none;
  FakeInstance nowhere(none);
  EXPECT_FALSE(nowhere.SaveAsDefaultPreset());
}
