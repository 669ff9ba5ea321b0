/*
 * Checks the shell functions by their effect on a scratch folder and by the driver's record of
 * calls. The folder tests steer SHGetFolderPathA through environment variables, which
 * ScopedEnvironment puts back, and compare the Windows path it answers with the Linux folder that
 * appears. The ShellExecuteA tests use "touch" as the opener, so an opener that ran leaves a file
 * behind. They wait for the openers before looking for that file, and the fixture resets the
 * driver's settings after each test.
 */
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include "testdriver/Paths.h"
#include "testdriver/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>

using Win32TestDriver::ScratchFolder;
using Win32TestDriver::ToWindowsPath;

namespace {

// A missing path and a plain file both give false, so false alone does not prove that nothing is
// there.
bool IsLinuxFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
 public:
  // Only the first Set of a name saves the old value; saving again would replace it with a value
  // the test itself had set. A null value removes the variable.
  void Set(const char* name, const char* value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // A variable that was not set before is removed again rather than set to empty text, since code
  // under test may tell the two apart.
  ~ScopedEnvironment() {
    for (auto& [name, old] : saved_) {
      if (old.first)
        setenv(name.c_str(), old.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  // Old values by variable name. The flag is false where the variable did not exist, which keeps
  // that apart from a variable holding empty text.
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// The call record, the permission to open and the opener's name live in the driver and outlast a
// test, so they are reset here and not in each test body.
class ShellExecuteRecord : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::ClearShellExecuteCalls(); }
  void TearDown() override {
    Win32TestDriver::AllowShellExecute(false);
    Win32TestDriver::SetShellOpener("xdg-open");
    Win32TestDriver::ClearShellExecuteCalls();
  }
};

}  // namespace

TEST(SpecialFolders, FollowTheStandInsVariablesAndCreateOnRequest) {
  ScratchFolder scratch;
  ScopedEnvironment environment;
  environment.Set("TRACEWELL_APPDATA", (scratch.LinuxPath() + "/roaming").c_str());
  // The starting text makes it visible that a failed lookup empties the buffer instead of leaving
  // it alone.
  char path[MAX_PATH] = "untouched";

  // S_FALSE passes the SUCCEEDED macro, so a caller has to compare with S_OK to learn that the
  // folder is missing. With CSIDL_FLAG_CREATE the same request makes the folder and gives S_OK.
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE);
  EXPECT_STREQ(path, "") << "a missing folder gives no path";
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::string(path), scratch.WindowsPath() + "\\roaming");
  EXPECT_TRUE(IsLinuxFolder(scratch.LinuxPath() + "/roaming"));

  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0010 /* desktop */, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
}

TEST(SpecialFolders, FallBackOnXdgAndTheHomeFolder) {
  ScratchFolder scratch;
  const std::string root = scratch.LinuxPath();
  ScopedEnvironment environment;
  for (const char* own : {"TRACEWELL_APPDATA", "TRACEWELL_DOCUMENTS", "TRACEWELL_COMMON_APPDATA"}) {
    environment.Set(own, nullptr);
  }
  // Pointing HOME at the scratch folder keeps the folders created below out of the real home.
  environment.Set("HOME", root.c_str());
  environment.Set("XDG_CONFIG_HOME", nullptr);
  environment.Set("XDG_DOCUMENTS_DIR", nullptr);
  environment.Set("XDG_DATA_HOME", (root + "/data").c_str());

  struct Case {
    int folder;
    std::string linux;
  };
  // With XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR unset the answers are built on HOME, as in root +
  // "/.config". XDG_DATA_HOME is set, so its value is used as it stands.
  const Case cases[] = {{CSIDL_APPDATA, root + "/.config"},
                        {CSIDL_PERSONAL, root + "/Documents"},
                        {CSIDL_COMMON_APPDATA, root + "/data"}};
  for (const Case& c : cases) {
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, c.folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::string(path), ToWindowsPath(c.linux)) << c.folder;
  }
}

TEST(SpecialFolders, SHCreateDirectoryExMakesEveryLevelAndTellsWhatWasThere) {
  ScratchFolder scratch;
  // The separators are mixed on purpose: "\\a\\b/c" has to become the three levels a, b and c.
  const std::string deep = scratch.WindowsPath() + "\\a\\b/c";
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, deep.c_str(), nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(IsLinuxFolder(scratch.LinuxPath() + "/a/b/c"));
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, deep.c_str(), nullptr), ERROR_ALREADY_EXISTS);

  // A file in the way gives a different error from a folder that is already there, and a path
  // leading through the file counts as not found.
  FILE* file = fopen((scratch.LinuxPath() + "/file").c_str(), "w");
  fclose(file);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, (scratch.WindowsPath() + "\\file").c_str(), nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, (scratch.WindowsPath() + "\\file\\x").c_str(), nullptr),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, "relative\\folder", nullptr), ERROR_BAD_PATHNAME);
}

TEST_F(ShellExecuteRecord, RecordsEveryCallAndOpensNothingByDefault) {
  ScratchFolder scratch;
  Win32TestDriver::SetShellOpener("touch");  // would create the target if it ran
  const std::string target = scratch.WindowsPath() + "\\manual.pdf";
  HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteA returns a number dressed as a handle, and values above 32 mean success. A call
  // that is only recorded reports success too.
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  ShellExecuteA(nullptr, nullptr, "https://example.org/", "p", "d", 0);
  // Without this wait an opener that was started could create its file after the checks below had
  // passed.
  Win32TestDriver::WaitForShellOpeners();

  const auto calls = Win32TestDriver::GetShellExecuteCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].file, target);
  EXPECT_EQ(calls[0].showCommand, SW_SHOWNORMAL);
  // A null operation is recorded as empty text.
  EXPECT_EQ(calls[1].operation, "");
  EXPECT_EQ(calls[1].file, "https://example.org/");
  EXPECT_EQ(calls[1].parameters, "p");
  EXPECT_EQ(calls[1].directory, "d");
  EXPECT_FALSE(IsLinuxFolder(scratch.LinuxPath() + "/manual.pdf"));
  // IsLinuxFolder would also be false for a plain file, which is what "touch" makes, so stat has
  // to confirm that nothing exists.
  struct stat status;
  EXPECT_NE(stat((scratch.LinuxPath() + "/manual.pdf").c_str(), &status), 0);
}

TEST_F(ShellExecuteRecord, WhenAllowedPassesTheTargetAsOneArgumentWithoutAShell) {
  ScratchFolder scratch;
  Win32TestDriver::AllowShellExecute(true);
  Win32TestDriver::SetShellOpener("touch");
  // A shell would cut this name at the space and the semicolon and touch "injected" as a second
  // command. Passed as one argument it becomes a single file with the whole name.
  const std::string name = "a b;touch injected";
  HINSTANCE result =
      ShellExecuteA(nullptr, "open", (scratch.WindowsPath() + "\\" + name).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  Win32TestDriver::WaitForShellOpeners();
  struct stat status;
  EXPECT_EQ(stat((scratch.LinuxPath() + "/" + name).c_str(), &status), 0);
  // A second command could have run in either folder, so both the scratch folder and the working
  // folder are looked at.
  EXPECT_NE(stat((scratch.LinuxPath() + "/injected").c_str(), &status), 0);
  EXPECT_NE(stat("injected", &status), 0);

  // Opening is still allowed here, so it is the "print" operation itself that is refused.
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "print", "x", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  Win32TestDriver::SetShellOpener("no-such-opener-program");
  EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "x", nullptr, nullptr, 1)), 32);
  // Refused and failed calls are recorded as well: the opened file, "print" and the missing opener
  // make 3.
  EXPECT_EQ(Win32TestDriver::GetShellExecuteCalls().size(), 3u);
}
