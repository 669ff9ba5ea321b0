/*
 * Checks the defaults for controller mappings, refresh rate and skin file: how they are dealt out,
 * saved, loaded and announced. Each settings object is first initialized with input and output
 * parameter descriptions, whose counts and ranges decide the default mappings. Mappings then
 * travel as whole collections that the tests own: a getter fills one, a setter takes one back.
 * Tests with a settings file keep it in a scratch folder of their own, so they can write it
 * beforehand, compare its text, or read it with a second object.
 */
#include "plugin/settings/AudioPluginDefaultSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

#include "core/system/DataFolders.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/CountingCommand.h"

using Pollux::Audio::Plugin::CAudioPluginDefaultSettings;
using Pollux::Audio::Plugin::CInputMIDICCSetting;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::Audio::Plugin::IAudioPluginDataPath;
using Pollux::Audio::Plugin::IMIDICCSetting;
using Pollux::Core::CCharString;
using Tests::CCountingCommand;

namespace {

// The caller's own copy of a set of mappings. Its count is fixed when it is made, and the tests
// size it to the number of parameters unless a mismatch is the point.
typedef Pollux::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> Settings;

// The returned array belongs to the caller. The text is copied into the result before the
// unique_ptr frees it.
std::string PluginDataFolder() {
  std::unique_ptr<char[]> folder(Pollux::CoreUtilities::GetPluginDataFolder());
  return folder.get();
}

// Data paths whose global settings file lies in a scratch folder.
class CScratchDataPaths : public IAudioPluginDataPath {
 public:
  // m_settingsFile is built from m_folder, which works because m_folder is declared first and
  // members are initialized in that order. The default skin lies below the plugin data folder, so
  // a saved file names it by the relative path Skins\default.xml.
  CScratchDataPaths()
      : m_settingsFile(m_folder.WindowsPath() + "\\global.pref"),
        m_defaultSkin(PluginDataFolder() + "\\Skins\\default.xml") {}

  const char* GetModelPath() const override { return ""; }
  const char* GetSharedModelPath() const override { return ""; }
  const char* GetManualPath() const override { return ""; }
  const char* GetAboutPath() const override { return ""; }
  const char* GetFactoryPresetsPath() const override { return ""; }
  const char* GetDefaultSkinPath() const override { return m_defaultSkin.c_str(); }
  const char* GetLegalPath() const override { return ""; }
  const char* GetGlobalSettingsPath() const override { return m_settingsFile.c_str(); }
  const char* GetUserDataPath() const override { return ""; }
  const char* GetUserPresetsPath() const override { return ""; }
  const char* GetUserSkinsPath() const override { return ""; }

  std::string LinuxFile() const { return m_folder.LinuxPath() + "/global.pref"; }
  void Write(const std::string& text) const { std::ofstream(LinuxFile(), std::ios::binary) << text; }
  // Yields an empty text when there is no file, so a save that wrote nothing shows up as a failed
  // comparison.
  std::string Read() const {
    std::ifstream file(LinuxFile(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  // Must stay the first member: the settings path is derived from it.
  Win32TestDriver::ScratchFolder m_folder;
  std::string m_settingsFile;
  std::string m_defaultSkin;
};

// n descriptions; parameter i ranges from -i to i + 1.
CAudioPluginDefaultSettings::ParamsInfo Params(int n) {
  CAudioPluginDefaultSettings::ParamsInfo params;
  params.SetCount(n);
  for (int i = 0; i < n; ++i) {
    params.GetItem(i).SetMin(-i);
    params.GetItem(i).SetMax(i + 1);
  }
  return params;
}

// The expected defaults of one setting.
struct Expected {
  int channel, number;
};

// Checks one mapping against the range that Params gave the same index: index 127 must run from
// -127 to 128. MIDI is off by default for inputs and outputs alike, while automation is on for
// inputs only, so the caller passes it.
void ExpectDefaults(const Settings& settings, int index, Expected expected, bool automation) {
  SCOPED_TRACE(index);
  const CMIDICCSetting& setting = settings.GetItem(index);
  EXPECT_EQ(setting.GetChannel(), expected.channel);
  EXPECT_EQ(setting.GetNumber(), expected.number);
  EXPECT_FALSE(setting.IsMIDIEnabled());
  EXPECT_EQ(setting.IsAutomationEnabled(), automation);
  EXPECT_EQ(setting.GetMin(), -index);
  EXPECT_EQ(setting.GetMax(), index + 1);
}

// The exact text saved for one input and one output parameter at their defaults. It is compared
// byte by byte, so spaces, attribute order and line ends count. The load test edits copies of it
// by searching for attributes, so those must keep their spelling too.
const char* const kVersion3File =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<GlobalSettings version=\"3\" skinFile=\"Skins\\default.xml\" outputRefreshRate=\"50\">\n"
    "    <inputCCSettings itemCount=\"1\">\n"
    "        <item0 channel=\"0\" version=\"3\" number=\"0\" midiEnabled=\"0\" automationEnabled=\"1\" "
    "curve=\"Linear\" min=\"0\" max=\"1\" type=\"CC\" />\n"
    "    </inputCCSettings>\n"
    "    <outputCCSettings itemCount=\"1\">\n"
    "        <item0 channel=\"1\" version=\"3\" number=\"1\" midiEnabled=\"0\" automationEnabled=\"0\" "
    "curve=\"Linear\" min=\"0\" max=\"1\" type=\"CC\" />\n"
    "    </outputCCSettings>\n"
    "</GlobalSettings>\n";

}  // namespace

// Above 128 parameters, the number is the index modulo 128, and the channel moves on after every
// 128, wrapping after 16. Index 129 gives channel 2, number 1. Index 2049 is 16 * 128 + 1, so it
// wraps to channel 1, number 1, and shares that controller with index 1.
TEST(AudioPluginDefaultSettings, DealsOutDefaultInputMappings) {
  struct Case {
    int parameters;
    int index;
    Expected expected;
  };
  // Up to 128 parameters share the "any" channel; more are spread over channels 1 to 16.
  const Case cases[] = {
      {3, 0, {0, 0}},       {3, 2, {0, 2}},     {128, 127, {0, 127}}, {130, 0, {1, 0}},
      {130, 127, {1, 127}}, {130, 128, {2, 0}}, {130, 129, {2, 1}},   {2050, 2049, {1, 1}},
  };
  for (const Case& c : cases) {
    CScratchDataPaths paths;
    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(c.parameters), Params(0));
    // Sized like the parameter list, so that the index under test exists in the copy.
    Settings copy(c.parameters);
    settings.GetInputCCSettings(copy);
    ExpectDefaults(copy, c.index, c.expected, true);
  }
}

// Outputs have no "any" channel and are counted from index + 1, so channel 1 starts at number 1.
// Index 127 counts as 128 and moves to channel 2, number 0. Number 0 of channel 1 is reached only
// by index 2047, which counts as 2048 and wraps round.
TEST(AudioPluginDefaultSettings, DealsOutDefaultOutputMappingsFromNumberOne) {
  struct Case {
    int parameters;
    int index;
    Expected expected;
  };
  const Case cases[] = {
      {3, 0, {1, 1}}, {3, 2, {1, 3}}, {128, 126, {1, 127}}, {128, 127, {2, 0}}, {2048, 2047, {1, 0}},
  };
  for (const Case& c : cases) {
    CScratchDataPaths paths;
    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(0), Params(c.parameters));
    Settings copy(c.parameters);
    settings.GetOutputCCSettings(copy);
    ExpectDefaults(copy, c.index, c.expected, false);
  }
}

TEST(AudioPluginDefaultSettings, FactoryDefaultsFillOnlyAsManySettingsAsThereAreParameters) {
  CScratchDataPaths paths;
  CAudioPluginDefaultSettings settings(&paths);
  settings.Initialize(Params(2), Params(2));
  // One item more than there are parameters: the third has no description to take defaults from
  // and must keep its 99.
  Settings mine(3);
  mine.GetItem(2).SetNumber(99);
  settings.MakeDefaultInputCCSettings(mine);
  EXPECT_EQ(mine.GetItem(1).GetNumber(), 1);
  EXPECT_EQ(mine.GetItem(2).GetNumber(), 99);
}

TEST(AudioPluginDefaultSettings, SavesTheCurrentFile) {
  CScratchDataPaths paths;
  CAudioPluginDefaultSettings settings(&paths);
  settings.Initialize(Params(1), Params(1));
  ASSERT_TRUE(settings.Save());
  // Nothing was set after Initialize, so the file holds pure defaults, including the rate of 50
  // and the default skin.
  EXPECT_EQ(paths.Read(), kVersion3File);
}

TEST(AudioPluginDefaultSettings, LoadsEveryVersionOfTheFile) {
  const std::string version3 = kVersion3File;
  std::string changed = version3;
  // Each find takes the first match: the number changed is that of the input record, as the output
  // record comes later. The lengths given are those of the text replaced, here 22 characters.
  changed.replace(changed.find("outputRefreshRate=\"50\""), 22, "outputRefreshRate=\"25\"");
  changed.replace(changed.find("number=\"0\""), 10, "number=\"64\"");
  std::string version2 = changed;
  // Only the version of the root element changes. The XML declaration does not match, and the
  // records further down keep version 3.
  version2.replace(version2.find("version=\"3\""), 11, "version=\"2\"");
  // One character more than the attribute itself, for the blank before it.
  version2.erase(version2.find(" outputRefreshRate=\"25\""), 23);
  struct Case {
    std::string text;
    int number;
    double rate;
  };
  // Before version 3 the file had no refresh rate: the default rate (here 30) holds.
  const Case cases[] = {{changed, 64, 25}, {version2, 64, 30}};
  for (const Case& c : cases) {
    CScratchDataPaths paths;
    paths.Write(c.text);
    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(1), Params(1));
    // Set to something other than the built-in 50, so that a rate of 30 after loading can only
    // come from this default.
    settings.SetDefaultOutputRefreshRate(30);
    // One counter listens to both events, so a count of zero rules out either.
    CCountingCommand events;
    settings.GetInputCCSettingsChangedEvent().AddListener(events);
    settings.GetOutputRefreshRateChangedEvent().AddListener(events);
    EXPECT_TRUE(settings.Load());
    Settings inputs(1);
    settings.GetInputCCSettings(inputs);
    EXPECT_EQ(inputs.GetItem(0).GetNumber(), c.number);
    EXPECT_EQ(settings.GetOutputRefreshRate(), c.rate);
    EXPECT_EQ(events.Count(), 0);  // loading announces nothing
  }
}

TEST(AudioPluginDefaultSettings, LoadingBadOrPartialFilesKeepsTheDefaults) {
  struct Case {
    const char* what;
    std::string text;
    int firstNumber, secondNumber;
    double rate;
  };
  // One record for two parameters: the first takes number 9 from the file, the second keeps its
  // default 1. A rate that is not a number is ignored in favour of 50, without giving up the
  // record.
  const std::string oneRecord =
      "<GlobalSettings version=\"3\" outputRefreshRate=\"NaN\">"
      "<inputCCSettings itemCount=\"1\"><item0 channel=\"0\" version=\"3\" number=\"9\" midiEnabled=\"0\" "
      "automationEnabled=\"1\" curve=\"Linear\" min=\"0\" max=\"1\" type=\"CC\"/></inputCCSettings>"
      "</GlobalSettings>";
  const Case cases[] = {
      {"no file", "", 0, 1, 50},
      {"not XML", "<GlobalSettings version=\"3\"", 0, 1, 50},
      {"fewer records and a bad rate", oneRecord, 9, 1, 50},
      {"negative rate", "<GlobalSettings version=\"3\" outputRefreshRate=\"-5\"/>", 0, 1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDataPaths paths;
    // An empty text stands for the case without a file, so nothing is written.
    if (!c.text.empty()) paths.Write(c.text);
    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(2), Params(0));
    // Whatever was set before loading goes back to the defaults first.
    Settings changed(2);
    // 40, 41 and the rate of 10 occur in no expected result, so a value that survived the load is
    // noticed.
    changed.GetItem(0).SetNumber(40);
    changed.GetItem(1).SetNumber(41);
    settings.SetInputCCSettings(changed);
    settings.SetOutputRefreshRate(10);
    settings.Load();
    Settings inputs(2);
    settings.GetInputCCSettings(inputs);
    EXPECT_EQ(inputs.GetItem(0).GetNumber(), c.firstNumber);
    EXPECT_EQ(inputs.GetItem(1).GetNumber(), c.secondNumber);
    EXPECT_EQ(settings.GetOutputRefreshRate(), c.rate);
  }
}

// Without data paths Load gives up before it touches anything, so the rate of 12 stays. That
// differs from a path whose file is missing, where the values go back to the defaults.
TEST(AudioPluginDefaultSettings, WithoutASettingsFileNothingIsLoadedOrSaved) {
  CAudioPluginDefaultSettings settings(nullptr);
  settings.Initialize(Params(1), Params(1));
  settings.SetOutputRefreshRate(12);
  EXPECT_FALSE(settings.Load());
  EXPECT_FALSE(settings.Save());
  EXPECT_EQ(settings.GetOutputRefreshRate(), 12.0);
  // Filled beforehand, to show that GetSkinFile clears the string rather than leaving it alone.
  CCharString skin("x");
  settings.GetSkinFile(skin);
  EXPECT_STREQ(skin.GetCString(), "");
}

TEST(AudioPluginDefaultSettings, SkinFilesInsideTheDataFolderAreStoredRelative) {
  const std::string inside = PluginDataFolder() + "\\Skins\\Dark\\dark.xml";
  const std::string outside = "Z:\\elsewhere\\mine.xml";
  for (const std::string& skin : {inside, outside}) {
    CScratchDataPaths paths;
    {
      CAudioPluginDefaultSettings settings(&paths);
      settings.Initialize(Params(0), Params(0));
      settings.SetSkinFile(skin.c_str());
      ASSERT_TRUE(settings.Save());
    }
    // Inside the data folder, the folder and its backslash are dropped: what remains is
    // Skins\Dark\dark.xml. A path elsewhere is stored whole.
    const std::string stored = skin == inside ? "skinFile=\"Skins\\Dark\\dark.xml\"" : "skinFile=\"" + outside + "\"";
    EXPECT_NE(paths.Read().find(stored), std::string::npos) << paths.Read();

    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(0), Params(0));
    settings.Load();
    CCharString loaded;
    settings.GetSkinFile(loaded);
    // Loading puts the data folder back in front of a relative path, so callers get the full path
    // in both cases.
    EXPECT_EQ(loaded.GetCString(), skin);
  }
}

// Paths are texts of the local code page (1252); the file holds them as UTF-8.
TEST(AudioPluginDefaultSettings, ASkinInAFolderOfAnyNameIsSavedAndReadBack) {
  const std::string skin = "Skins \xE4\\caf\xE9 \x80.xml";  // Skins ä\café €.xml
  // Ends with the closing quote, so the search also proves that nothing follows the name in the
  // attribute.
  const std::string stored = "Skins \xC3\xA4\\caf\xC3\xA9 \xE2\x82\xAC.xml\"";
  const struct {
    std::string skin;
    std::string stored;
  } cases[] = {
      {PluginDataFolder() + "\\" + skin, "skinFile=\"" + stored},
      {"Z:\\Jos\xE9\\" + skin, "skinFile=\"Z:\\Jos\xC3\xA9\\" + stored},
  };
  for (const auto& c : cases) {
    CScratchDataPaths paths;
    {
      CAudioPluginDefaultSettings settings(&paths);
      settings.Initialize(Params(0), Params(0));
      settings.SetSkinFile(c.skin.c_str());
      ASSERT_TRUE(settings.Save());
    }
    EXPECT_NE(paths.Read().find(c.stored), std::string::npos) << paths.Read();

    CAudioPluginDefaultSettings settings(&paths);
    settings.Initialize(Params(0), Params(0));
    ASSERT_TRUE(settings.Load());
    CCharString loaded;
    settings.GetSkinFile(loaded);
    EXPECT_EQ(loaded.GetCString(), c.skin);
  }
}

TEST(AudioPluginDefaultSettings, ChangesAreAnnouncedOnlyWhenTheyHappen) {
  CScratchDataPaths paths;
  CAudioPluginDefaultSettings settings(&paths);
  settings.Initialize(Params(2), Params(1));
  CCountingCommand rate, inputs, outputs, skin;
  settings.GetOutputRefreshRateChangedEvent().AddListener(rate);
  settings.GetInputCCSettingsChangedEvent().AddListener(inputs);
  settings.GetOutputCCSettingsChangedEvent().AddListener(outputs);
  settings.GetSkinFileChangedEvent().AddListener(skin);

  // 50 is already the rate, so setting it again is no change.
  settings.SetOutputRefreshRate(50);
  EXPECT_EQ(rate.Count(), 0);
  settings.SetOutputRefreshRate(20);
  EXPECT_EQ(rate.Count(), 1);
  // Changing the rate in use leaves the default rate alone.
  EXPECT_EQ(settings.GetDefaultOutputRefreshRate(), 50.0);

  CCharString defaultSkin;
  settings.GetDefaultSkinFile(defaultSkin);
  // The default skin is already in use, so naming it explicitly announces nothing.
  settings.SetSkinFile(defaultSkin.GetCString());
  EXPECT_EQ(skin.Count(), 0);
  settings.SetSkinFile("Z:\\skin.xml");
  EXPECT_EQ(skin.Count(), 1);

  Settings mine(2);
  // Starts from the current mappings, so the set handed back differs in a single flag.
  settings.GetInputCCSettings(mine);
  mine.GetItem(1).SetMIDIEnabled(true);
  settings.SetInputCCSettings(mine);
  // One event for the whole set, and none for the outputs, which were not touched.
  EXPECT_EQ(inputs.Count(), 1);
  EXPECT_EQ(outputs.Count(), 0);
  Settings again(2);
  settings.GetInputCCSettings(again);
  EXPECT_TRUE(again.GetItem(1).IsMIDIEnabled());
  EXPECT_FALSE(again.GetItem(0).IsMIDIEnabled());
}

// Each set written has the same number in all 16 items, 10 or 20. A copy that mixes the two was
// taken in the middle of a change.
TEST(AudioPluginDefaultSettings, CopiesMadeOnAnotherThreadAreNeverHalfChanged) {
  CScratchDataPaths paths;
  CAudioPluginDefaultSettings settings(&paths);
  settings.Initialize(Params(16), Params(0));
  Settings first(16), second(16);
  for (int i = 0; i < 16; ++i) {
    first.GetItem(i).SetNumber(10);
    second.GetItem(i).SetNumber(20);
  }
  // Must come before the writer starts: the dealt defaults are numbered 0 to 15, and a copy of
  // those would look inconsistent.
  settings.SetInputCCSettings(first);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Round 0 writes second, so the very first write already changes the numbers, and each later
    // one changes them back or forth.
    for (int round = 0; round < 2000; ++round) settings.SetInputCCSettings(round % 2 ? first : second);
    done = true;
  });
  bool consistent = true;
  Settings copy(16);
  while (!done) {
    settings.GetInputCCSettings(copy);
    // Comparing with item 0 is enough, as it does not matter which set was copied. A mismatch is
    // remembered through the rest of the loop.
    for (int i = 1; i < 16; ++i) consistent = consistent && copy.GetItem(i).GetNumber() == copy.GetItem(0).GetNumber();
  }
  // Must come before the function ends: destroying a thread that is still joinable would terminate
  // the program.
  writer.join();
  EXPECT_TRUE(consistent);
}
