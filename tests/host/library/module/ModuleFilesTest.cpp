/*
 * Reads version texts, notices, resources and folders of module files, and converts text between
 * UTF-8 and wide characters. Tests write through Linux paths and the library reads through Windows
 * paths to the same files. The test driver finds a module's version in a text file beside it with
 * ".version" added, and its resources in a folder with ".resources" added, so a test sets up a
 * module by writing those neighbours.
 */
#include "host/library/module/ModuleFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/library/dsp/DSPCodeResources.h"
#include "host/library/module/LibraryVersion.h"
#include "host/library/module/WideText.h"
#include "testdriver/Modules.h"
#include "testdriver/Paths.h"

namespace {

// Opening the file drops its old content, and the stream closes on return, so the next read sees
// exactly this text.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
}

std::string ProgramLinuxPath() {
  char buffer[PATH_MAX] = {};
  // readlink adds no terminator and answers -1 on failure. The text is therefore built from the
  // length, and a failure gives an empty path.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// A file in a scratch folder, with or without a version text and resources.
class ModuleFile : public ::testing::Test {
 protected:
  // The module itself holds just a word; what the tests look up comes from the files beside it.
  void SetUp() override { WriteFile(folder.LinuxPath() + "/Plugin.dll", "module"); }
  std::string WindowsPath() const { return folder.WindowsPath() + "\\Plugin.dll"; }
  void WriteVersion(const std::string& text) { WriteFile(folder.LinuxPath() + "/Plugin.dll.version", text); }

  Win32TestDriver::ScratchFolder folder;
};

TEST_F(ModuleFile, VersionNumbersAndLegalNotice) {
  uint16_t numbers[4] = {9, 9, 9, 9};
  EXPECT_FALSE(GetFileVersionNumbers(WindowsPath().c_str(), numbers));
  EXPECT_EQ(numbers[0], 9);  // untouched
  // The old text shows that a missing notice empties the buffer, whereas missing version numbers
  // leave their array as it was.
  char notice[64] = "stale";
  GetFileLegalNotice(WindowsPath().c_str(), notice, sizeof notice);
  EXPECT_STREQ(notice, "");

  WriteVersion("FileVersion=2.1.0.17\nLegalCopyright=Copyright (c) Tessaly Audio\n");
  ASSERT_TRUE(GetFileVersionNumbers(WindowsPath().c_str(), numbers));
  EXPECT_EQ(numbers[0], 2);
  EXPECT_EQ(numbers[1], 1);
  EXPECT_EQ(numbers[2], 0);
  EXPECT_EQ(numbers[3], 17);
  GetFileLegalNotice(WindowsPath().c_str(), notice, sizeof notice);
  EXPECT_STREQ(notice, "Copyright (c) Tessaly Audio");
  char shortNotice[10];
  GetFileLegalNotice(WindowsPath().c_str(), shortNotice, sizeof shortNotice);
  EXPECT_STREQ(shortNotice, "Copyright");

  // Another translation: the notice is looked up in its table.
  WriteVersion("Translation=0407 04e4\nLegalCopyright=Urheberrecht\n");
  GetFileLegalNotice(WindowsPath().c_str(), notice, sizeof notice);
  EXPECT_STREQ(notice, "Urheberrecht");
}

TEST_F(ModuleFile, ResourcesAreCopiedBoundedWithTheirFullSize) {
  const std::string resources = folder.LinuxPath() + "/Plugin.dll.resources";
  mkdir(resources.c_str(), 0755);
  mkdir((resources + "/DSPCODE").c_str(), 0755);
  // The folder names the resource type and the file name is the resource's number.
  WriteFile(resources + "/DSPCODE/3", "0123456789");

  // Four bytes are copied and no terminator is added, so the zeroed array ends the string. The
  // size still reports all 10 bytes.
  char destination[8] = {0};
  uint32_t size = 0;
  ASSERT_TRUE(LoadDSPCodeResourceFromFile(WindowsPath().c_str(), 3, &size, 4, destination));
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(destination), "0123");

  EXPECT_FALSE(LoadDSPCodeResourceFromFile(WindowsPath().c_str(), 4, &size, 4, destination));
  EXPECT_FALSE(LoadFileResource((folder.WindowsPath() + "\\Missing.dll").c_str(), "DSPCODE", 3, &size, 4, destination));

  HMODULE file = LoadLibraryExA(WindowsPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  uint32_t moduleSize = 0;
  // Loading from an open module gives a pointer to the whole resource instead of a bounded copy.
  // The data is read before the module is freed.
  const char* data = static_cast<const char*>(LoadDSPCodeResource(file, 3, &moduleSize));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(moduleSize, 10u);
  EXPECT_EQ(data[9], '9');
  EXPECT_EQ(LoadDSPCodeResource(file, 5, nullptr), nullptr);
  FreeLibrary(file);
}

TEST(ModuleFolders, FoldersOfLoadedModulesOnly) {
  const std::string program = Win32TestDriver::ToWindowsPath(ProgramLinuxPath());
  // The added 1 keeps the closing backslash, which the library's folders have too. A null module
  // name stands for the program.
  const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
  EXPECT_EQ(GetModuleFileDirectory(nullptr), folder);
  EXPECT_EQ(DefaultPathFileNameCallback("Settings.xml").GetFileName(), folder + "Settings.xml");
  EXPECT_EQ(GetModuleDirectory("NoSuchModule.dll"), "");
  const std::string libraryFolder = GetModuleDirectory("LIBC.SO.6");  // names compare ignoring case
  EXPECT_EQ(libraryFolder.substr(0, 3), "Z:\\");
  EXPECT_EQ(libraryFolder.back(), '\\');
  uint16_t numbers[4];
  EXPECT_FALSE(GetModuleFileVersionByName("NoSuchModule.dll", numbers));
}

// The library is linked into this program, so its version is the program's.
// The text is kept in a scratch folder: the one beside the program is read by
// the other tests of this program, which may run at the same time.
TEST(LibraryVersionText, FollowsTheVersionTextOfTheLibrarysFile) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string versionFile = scratch.LinuxPath() + "/program.version";
  struct Redirect {
    explicit Redirect(const std::string& text) { Win32TestDriver::RedirectVersionText(ProgramLinuxPath(), text); }
    // The destructor lifts the redirection even when an assertion leaves the test early. As it is
    // declared after the scratch folder, it goes first, while the folder still exists.
    ~Redirect() { Win32TestDriver::RedirectVersionText(ProgramLinuxPath(), ""); }
  } redirect(versionFile);
  char text[kLibraryVersionTextSize];
  FormatLibraryVersion(text);
  // With no version text yet, the version reads as zeros, while the notice is reported as absent.
  EXPECT_STREQ(text, "0.0.0.0");
  char notice[32] = "stale";
  EXPECT_FALSE(CopyLibraryLegalNotice(notice, sizeof notice));

  WriteFile(versionFile, "FileVersion=2.1.0.17\nLegalCopyright=(c) Tessaly\n");
  FormatLibraryVersion(text);
  EXPECT_STREQ(text, "2.1.0.17");
  EXPECT_TRUE(CopyLibraryLegalNotice(notice, sizeof notice));
  EXPECT_STREQ(notice, "(c) Tessaly");

  // The longest possible version has 23 characters, four numbers of five digits and three dots, so
  // the buffer needs at least 24 bytes.
  WriteFile(versionFile, "FileVersion=65535.65535.65535.65535\n");
  FormatLibraryVersion(text);
  EXPECT_STREQ(text, "65535.65535.65535.65535");
}

TEST(WideText, UTF8RoundTripsThroughTheWideCharacters) {
  const char* text = "Tessaly \xE2\x80\x93 Tracewell \xF0\x9F\x8E\xB5";
  const std::basic_string<WCHAR> wide = UTF8ToWide(text);
  EXPECT_EQ(wide.size(), 22u);  // the en dash one unit, the note two
  EXPECT_EQ(wide[8], u'\u2013');
  EXPECT_EQ(WideToUTF8(wide.c_str()), text);
  // A lone continuation byte is not valid UTF-8 and becomes one replacement character; the letter
  // before it is kept.
  EXPECT_EQ(UTF8ToWide("a\x80"), u"a\uFFFD");
  EXPECT_TRUE(UTF8ToWide(nullptr).empty());
  EXPECT_TRUE(WideToUTF8(nullptr).empty());
}

}  // namespace
