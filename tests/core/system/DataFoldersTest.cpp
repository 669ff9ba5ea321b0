/*
 * Checks where the library puts its data folders, by comparing each returned path with one rebuilt
 * from the running program's own path or from the TRACEWELL_ environment variables. The getters
 * return array buffers that the caller owns, so their results pass through one helper that copies
 * and frees them. The documents and application data getters also create the folders they name,
 * which the tests confirm on disk, while the factory data getters just compute a path. Because the
 * program plays both plug-in and host, both kinds of getter are expected to end in the same title.
 */
#include "core/system/DataFolders.h"
#include "core/system/FileSystem.h"
#include "core/system/ModulePath.h"

#include <windows.h>

#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Pollux::CoreUtilities;

namespace {

// Takes ownership of the buffer and releases it with delete[] once the text has been copied. The
// pointer must not be null, since a std::string cannot be built from null.
std::string Take(char* text) {
  std::unique_ptr<char[]> owned(text);
  return owned.get();
}

// The special folders as the test environment redirected them.
std::string Redirected(const char* variable) { return Win32TestDriver::ToWindowsPath(std::getenv(variable)); }

// readlink writes no terminator, so one byte of the zeroed buffer is held back and the returned
// length sets the text's end. A failed call returns -1, which becomes length 0 rather than a huge
// unsigned size.
std::string ProgramPath() {
  char buffer[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return Win32TestDriver::ToWindowsPath(std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0));
}

// The test program holds this library, so it is both the plug-in and the host here.
const char* const kProgramTitle = "tests_core";

}  // namespace

TEST(ModulePath, NamesTheModuleHoldingTheLibraryAndTheHost) {
  ModulePath library;
  ConstructModulePath(library);
  EXPECT_EQ(GetModulePathHandle(library), GetModuleHandleA(nullptr));
  EXPECT_EQ(std::string(GetModulePathText(library)), ProgramPath());
  EXPECT_STREQ(GetModulePathFileName(library), kProgramTitle);

  ModulePath host;
  ConstructHostModulePath(host);
  EXPECT_EQ(GetModulePathHandle(host), GetModuleHandleA(nullptr));
  EXPECT_STREQ(GetModulePathText(host), GetModulePathText(library));

  // Destroying the object leaves it readable: both texts become empty strings, not null.
  DestroyModulePath(host);
  EXPECT_STREQ(GetModulePathText(host), "");
  EXPECT_STREQ(GetModulePathFileName(host), "");
}

TEST(DataFolders, SpecialFoldersAreTheShellsAndAreCreated) {
  const std::string appData = Take(GetUserAppDataFolder());
  EXPECT_EQ(appData, Redirected("TRACEWELL_APPDATA"));
  EXPECT_TRUE(IsFolder(appData.c_str()));
  EXPECT_EQ(Take(GetDocumentsFolder()), Redirected("TRACEWELL_DOCUMENTS"));
  EXPECT_EQ(Take(GetCommonAppDataFolder()), Redirected("TRACEWELL_COMMON_APPDATA"));
}

TEST(DataFolders, BuildEveryLevelUnderTheirRoot) {
  const std::string documents = Redirected("TRACEWELL_DOCUMENTS");
  const std::string appData = Redirected("TRACEWELL_APPDATA");
  const std::string common = Redirected("TRACEWELL_COMMON_APPDATA");
  struct Case {
    std::string path;
    std::string expected;
  };
  // The getters run while this table is being built, so the folders have to exist by the time the
  // loop looks for them. A null or empty first level is skipped without leaving a doubled
  // separator.
  const Case cases[] = {
      {Take(GetDocumentsPath("Tessaly", "Tracewell")), documents + "\\Tessaly\\Tracewell"},
      {Take(GetDocumentsPath(nullptr, "Solo")), documents + "\\Solo"},
      {Take(GetDocumentsPath("", "Solo2")), documents + "\\Solo2"},
      {Take(GetDocumentsPathForPlugin("Tessaly")), documents + "\\Tessaly\\" + kProgramTitle},
      {Take(GetUserAppDataPath("Tessaly", "Cfg")), appData + "\\Tessaly\\Cfg"},
      {Take(GetUserAppDataPathForPlugin("Tessaly")), appData + "\\Tessaly\\" + kProgramTitle},
      {Take(GetUserAppDataPathForHost("Host")), appData + "\\Host\\" + kProgramTitle},
      {Take(GetCommonAppDataPath("Tessaly", "Shared")), common + "\\Tessaly\\Shared"},
      {Take(GetCommonAppDataPathForPlugin("Tessaly")), common + "\\Tessaly\\" + kProgramTitle},
      {Take(GetCommonAppDataPathForHost(nullptr)), common + "\\" + kProgramTitle},
      {Take(GetDocumentsPathForHost("Host")), documents + "\\Host\\" + kProgramTitle},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.path, c.expected);
    EXPECT_TRUE(IsFolder(c.path.c_str())) << c.path;
  }
  // An empty name leaves the path ending with its separator.
  EXPECT_EQ(Take(GetDocumentsPath("Tessaly", "")), documents + "\\Tessaly\\");
}

TEST(DataFolders, BuildFolderPathGoesOnWhenALevelCannotBeMade) {
  Win32TestDriver::ScratchFolder scratch;
  // A plain file takes the place of a parent folder, so nothing can be created below it. The full
  // path must still come back, which means a returned path is no proof that the folder exists.
  const std::string blocker = scratch.WindowsPath() + "\\file";
  FILE* file = nullptr;
  ASSERT_EQ(fopen_s(&file, blocker.c_str(), "w"), 0);
  fclose(file);
  EXPECT_EQ(Take(BuildFolderPath(blocker.c_str(), "sub", "name")), blocker + "\\sub\\name");
  EXPECT_FALSE(FileExists((blocker + "\\sub").c_str()));
}

TEST(DataFolders, FactoryDataLiesBesideTheModuleAndIsNotCreated) {
  const std::string program = ProgramPath();
  const std::string expected = program.substr(0, program.rfind('\\') + 1) + kProgramTitle + " data";
  const std::string plugin = Take(GetPluginDataFolder());
  EXPECT_EQ(plugin, expected);
  EXPECT_EQ(Take(GetHostDataFolder()), expected);
  EXPECT_FALSE(FileExists(plugin.c_str()));
}
