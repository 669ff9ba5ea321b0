/*
 * Compares the paths CAudioPluginDllFilePaths builds, with and without a CPackageInfo, against
 * expected texts and checks which folders exist afterwards. Factory data is expected beside the
 * running program, while settings and user content lie below the redirected application data and
 * documents folders. The expected user paths are read from the redirecting environment variables,
 * so these must be set before a paths object is made.
 */
#include "plugin/settings/AudioPluginFilePaths.h"

#include <windows.h>
#include <wincrt.h>

#include <gtest/gtest.h>

#include <string>

#include "core/system/FileSystem.h"
#include "tests/plugin/support/PluginTestPaths.h"

using Pollux::Audio::Plugin::CAudioPluginDllFilePaths;
using Pollux::Audio::Plugin::CPackageInfo;
using Pollux::CoreUtilities::FileExists;
using Pollux::CoreUtilities::IsFolder;

namespace {

std::string DataFolder() {
  char path[4096] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string program(path);
  // Cutting just after the last backslash keeps the separator: C:\t\run.exe gives
  // "C:\t\tests_plugin data". Without a backslash, npos + 1 wraps to 0 and the result is a
  // relative folder name.
  return program.substr(0, program.rfind('\\') + 1) + Tests::LibraryTitle() + " data";
}

}  // namespace

TEST(AudioPluginFilePaths, FactoryPathsLieInTheDataFolderBesideTheLibraryAndAreNotCreated) {
  const CAudioPluginDllFilePaths paths(nullptr);
  const std::string data = DataFolder();
  EXPECT_EQ(paths.GetModelPath(), data + "\\Model\\model.model");
  EXPECT_EQ(paths.GetSharedModelPath(), data + "\\Model\\shared.model");
  EXPECT_EQ(paths.GetManualPath(), data + "\\manual.pdf");
  EXPECT_EQ(paths.GetAboutPath(), data + "\\About\\about.xml");
  EXPECT_EQ(paths.GetFactoryPresetsPath(), data + "\\Presets");
  EXPECT_EQ(paths.GetDefaultSkinPath(), data + "\\Skins\\default.xml");
  EXPECT_EQ(paths.GetLegalPath(), data + "\\Legal");
  EXPECT_FALSE(FileExists(data.c_str()));
}

TEST(AudioPluginFilePaths, WithoutAPackageTheMakerIsTessalyAudioAndTheProductTheLibrary) {
  const CAudioPluginDllFilePaths paths(nullptr);
  const std::string title = Tests::LibraryTitle();
  EXPECT_EQ(paths.GetGlobalSettingsPath(), Tests::AppDataFolder() + "\\Tessaly Audio\\" + title + "\\global.pref");
  // With no extra folder the user data path ends in a backslash, so the subfolder names are
  // appended to it directly.
  const std::string user = Tests::DocumentsFolder() + "\\Tessaly Audio\\" + title + "\\";
  EXPECT_EQ(paths.GetUserDataPath(), user);
  EXPECT_EQ(paths.GetUserPresetsPath(), user + "Presets");
  EXPECT_EQ(paths.GetUserSkinsPath(), user + "Skins");
  EXPECT_TRUE(IsFolder(paths.GetUserPresetsPath()));
  EXPECT_TRUE(IsFolder(paths.GetUserSkinsPath()));
  // The settings file itself is written only when the settings are saved.
  EXPECT_TRUE(IsFolder((Tests::AppDataFolder() + "\\Tessaly Audio\\" + title).c_str()));
}

TEST(AudioPluginFilePaths, APackageNamesTheMakerTheProductAndTheExtraFolder) {
  struct Case {
    const char* extra;
    std::string userFolder;
  };
  const std::string documents = Tests::DocumentsFolder();
  const Case cases[] = {
      {"", documents + "\\ACME\\Scope\\"},
      {"Beta", documents + "\\ACME\\Scope\\Beta"},
  };
  for (const Case& c : cases) {
    const CPackageInfo package("ACME", "Scope", c.extra);
    const CAudioPluginDllFilePaths paths(&package);
    EXPECT_EQ(paths.GetUserDataPath(), c.userFolder);
    // The separator is added only when an extra folder is given: "" leads to Scope\Presets and
    // "Beta" to Scope\Beta\Presets.
    EXPECT_EQ(paths.GetUserPresetsPath(), c.userFolder + (c.extra[0] ? "\\" : "") + "Presets");
    EXPECT_TRUE(IsFolder(paths.GetUserDataPath())) << c.extra;
    EXPECT_TRUE(IsFolder(paths.GetUserPresetsPath())) << c.extra;
    EXPECT_TRUE(IsFolder(paths.GetUserSkinsPath())) << c.extra;
    // The package supplies only the maker here; the next folder is the library title, not the
    // product "Scope", and the extra folder plays no part.
    EXPECT_EQ(paths.GetGlobalSettingsPath(),
              Tests::AppDataFolder() + "\\ACME\\" + Tests::LibraryTitle() + "\\global.pref");
  }
}

TEST(AudioPluginFilePaths, AnEmptyProductNameGivesNoUserFolders) {
  // An extra folder does not make up for the missing product: the user paths stay empty, while the
  // settings path needs just the maker.
  const CPackageInfo package("ACME", "", "Extra");
  const CAudioPluginDllFilePaths paths(&package);
  EXPECT_STREQ(paths.GetUserDataPath(), "");
  EXPECT_STREQ(paths.GetUserPresetsPath(), "");
  EXPECT_STREQ(paths.GetUserSkinsPath(), "");
  EXPECT_EQ(paths.GetGlobalSettingsPath(),
            Tests::AppDataFolder() + "\\ACME\\" + Tests::LibraryTitle() + "\\global.pref");
}

TEST(AudioPluginFilePaths, UserFoldersTheShellCannotGiveLeaveTheirPathsEmpty) {
  Win32TestDriver::ScratchFolder scratch;
  // A plain file stands where a parent folder is needed, so neither AppData nor Documents can be
  // created below it.
  const std::string blocker = scratch.LinuxPath() + "/file";
  FILE* file = fopen(blocker.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
  // Both variables have to change before the paths object is built. They are declared after
  // scratch, so the old values are back before the scratch folder object is destroyed.
  const Tests::ScopedFolderVariable appData("TRACEWELL_APPDATA", blocker + "/AppData");
  const Tests::ScopedFolderVariable documents("TRACEWELL_DOCUMENTS", blocker + "/Documents");

  const CAudioPluginDllFilePaths paths(nullptr);
  EXPECT_STREQ(paths.GetGlobalSettingsPath(), "");
  EXPECT_STREQ(paths.GetUserDataPath(), "");
  EXPECT_STREQ(paths.GetUserPresetsPath(), "");
  // Factory paths come from the program's location and so stay filled when the special folders
  // fail.
  EXPECT_STREQ(paths.GetModelPath(), (DataFolder() + "\\Model\\model.model").c_str());
  // Nothing was created relative to the current folder.
  EXPECT_FALSE(FileExists("Tessaly Audio"));
}
