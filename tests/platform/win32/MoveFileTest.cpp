/*
 * Checks MoveFileExA against real files. Each test builds its files through Linux paths, calls the
 * function with Windows paths, and looks at the disk again through Linux paths. Both path forms
 * come from one ScratchFolder, so they name the same place. Refused moves are checked for their
 * error code, and the source is read or looked up afterwards to show that it stayed.
 */
#include <windows.h>

#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

using Win32TestDriver::ScratchFolder;

namespace {

// The temporary stream is closed at the end of the statement, so the content is on disk before the
// caller goes on.
void WriteFile(const std::string& linuxPath, const std::string& content) {
  std::ofstream(linuxPath, std::ios::binary) << content;
}

// A file that cannot be opened reads as empty text, so comparing with non-empty text also proves
// that the file exists.
std::string ReadFile(const std::string& linuxPath) {
  std::ifstream in(linuxPath, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool LinuxExists(const std::string& linuxPath) {
  struct stat status;
  return stat(linuxPath.c_str(), &status) == 0;
}

}  // namespace

TEST(MoveFileExA, ReplacesAnExistingFileOnlyWhenAsked) {
  ScratchFolder scratch;
  const std::string from = scratch.LinuxPath() + "/new.pref";
  const std::string to = scratch.LinuxPath() + "/global.pref";
  WriteFile(from, "new");
  WriteFile(to, "old");
  const std::string fromWindows = scratch.WindowsPath() + "\\new.pref";
  const std::string toWindows = scratch.WindowsPath() + "\\GLOBAL.PREF";  // names ignore case

  // Clearing the last error first shows that the code read below was set by this call.
  SetLastError(0);
  EXPECT_FALSE(MoveFileExA(fromWindows.c_str(), toWindows.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ReadFile(to), "old");
  EXPECT_TRUE(LinuxExists(from));

  EXPECT_TRUE(MoveFileExA(fromWindows.c_str(), toWindows.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadFile(to), "new");
  EXPECT_FALSE(LinuxExists(from));
}

TEST(MoveFileExA, RenamesWithoutATargetAndReportsFailures) {
  ScratchFolder scratch;
  const std::string folder = scratch.WindowsPath();
  WriteFile(scratch.LinuxPath() + "/a.txt", "a");
  ASSERT_EQ(mkdir((scratch.LinuxPath() + "/sub").c_str(), 0700), 0);

  // The target is joined with a forward slash, so both separators have to work in a Windows path.
  EXPECT_TRUE(MoveFileExA((folder + "\\a.txt").c_str(), (folder + "/b.txt").c_str(), 0));
  EXPECT_EQ(ReadFile(scratch.LinuxPath() + "/b.txt"), "a");

  struct Case {
    std::string from;
    const char* to;
    DWORD flags;
    DWORD error;
  };
  const Case cases[] = {
      {folder + "\\missing.txt", "x.txt", MOVEFILE_REPLACE_EXISTING, ERROR_FILE_NOT_FOUND},
      {folder + "\\b.txt", nullptr, MOVEFILE_REPLACE_EXISTING, ERROR_INVALID_PARAMETER},
      {folder + "\\b.txt", "x.txt", 0x8u, ERROR_INVALID_PARAMETER},  // write-through: not supported
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(MoveFileExA(c.from.c_str(), c.to, c.flags)) << c.from;
    EXPECT_EQ(GetLastError(), c.error) << c.from;
  }
  // MOVEFILE_REPLACE_EXISTING covers files only: a folder as target is refused, and b.txt keeps
  // its content.
  const std::string sub = folder + "\\sub";
  SetLastError(0);
  EXPECT_FALSE(MoveFileExA((folder + "\\b.txt").c_str(), sub.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadFile(scratch.LinuxPath() + "/b.txt"), "a");
}
