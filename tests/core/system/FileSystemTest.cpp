/*
 * Exercises folder creation, path checks, bounded reading and shell opening against real files in
 * a scratch folder. A fixture writes a five-byte file before each test, and the sizes and bounds
 * in the tables are chosen around that length. Paths are passed in Windows form and turned into
 * Linux form where a pipe or symbolic link has to be made directly. The shell driver's settings
 * and call record are shared between tests, so the fixture resets them after each one.
 */
#include "core/system/FileSystem.h"

#include <shellapi.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include "testdriver/Paths.h"
#include "testdriver/Shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Pollux::CoreUtilities;

namespace {

// Holds the scratch folder as a member, so each test gets its own, along with a fresh file.txt.
class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    FILE* file = nullptr;
    // Binary mode keeps the file at exactly the five bytes written, which the size checks below
    // depend on.
    ASSERT_EQ(fopen_s(&file, File().c_str(), "wb"), 0);
    fputs("12345", file);
    fclose(file);
    Win32TestDriver::ClearShellExecuteCalls();
  }
  void TearDown() override {
    // These settings outlive the fixture object. Without the reset, the failing opener set by the
    // last test here would carry over into whatever test runs next.
    Win32TestDriver::AllowShellExecute(false);
    Win32TestDriver::SetShellOpener("xdg-open");
    Win32TestDriver::ClearShellExecuteCalls();
  }

  std::string Folder() const { return scratch_.WindowsPath(); }
  std::string File() const { return Folder() + "\\file.txt"; }

 private:
  Win32TestDriver::ScratchFolder scratch_;
};

}  // namespace

TEST_F(FileSystem, CreateFolderPathIsTrueExactlyWhenTheFolderIsThereAfterwards) {
  const std::string deep = Folder() + "\\a\\b\\c";
  EXPECT_TRUE(CreateFolderPath(deep.c_str()));
  EXPECT_TRUE(IsFolder(deep.c_str()));
  // Creating a folder that already exists counts as success, so callers can repeat the call
  // without checking first.
  EXPECT_TRUE(CreateFolderPath(deep.c_str())) << "an existing folder";
  EXPECT_FALSE(CreateFolderPath(File().c_str())) << "a file stands where the folder should be";
  // A file in the middle of the path blocks creation just as one at its end does. Relative and
  // null paths are refused too.
  EXPECT_FALSE(CreateFolderPath((File() + "\\below").c_str()));
  EXPECT_FALSE(CreateFolderPath("relative\\folder"));
  EXPECT_FALSE(CreateFolderPath(nullptr));
}

TEST_F(FileSystem, ExistenceFolderAndStatusTests) {
  struct Case {
    std::string path;
    bool exists;
    bool folder;
  };
  const Case cases[] = {
      {File(), true, false},
      {Folder(), true, true},
      {Folder() + "\\", true, true},
      {Folder() + "\\missing", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(IsFolder(c.path.c_str()), c.folder) << c.path;
  }
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(IsFolder(nullptr));

  // The status is filled in on success, and its size of 5 matches the text "12345" with no
  // terminator stored.
  struct _stat status;
  ASSERT_TRUE(GetFileStatus(File().c_str(), &status));
  EXPECT_EQ(status.st_size, 5);
  EXPECT_FALSE(GetFileStatus((Folder() + "\\missing").c_str(), &status));
}

TEST_F(FileSystem, TheRegularFileCheckTellsWhatAPathNamesWithoutOpeningIt) {
  // The pipe has no writer, so opening it for reading in the ordinary way would hang the test.
  // Passing at all shows that the check works from the path's status.
  ASSERT_EQ(mkfifo(Win32TestDriver::ToLinuxPath(Folder() + "\\pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("file.txt", Win32TestDriver::ToLinuxPath(Folder() + "\\link").c_str()), 0);
  ASSERT_EQ(symlink("gone.txt", Win32TestDriver::ToLinuxPath(Folder() + "\\dangling").c_str()), 0);
  struct Case {
    std::string path;
    uint64_t bound;
    EFileCheck check;
    // The bound is inclusive: 5 bytes pass with a bound of 5 and fail with 4. A link is followed
    // to its target, but one whose target is gone gets a result different from a missing file.
    const char* text;
  } cases[] = {
      {File(), 5, EFileCheck::kRegular, "a regular file"},
      {Folder() + "\\link", 5, EFileCheck::kRegular, "a regular file"},
      {File(), 4, EFileCheck::kTooLarge, "file larger than 4 bytes"},
      {File(), 0, EFileCheck::kTooLarge, "file larger than 0 bytes"},
      {Folder() + "\\missing", 5, EFileCheck::kMissing, "file does not exist"},
      {Folder() + "\\dangling", 5, EFileCheck::kDanglingLink, "a link to nothing, not a regular file"},
      {Folder(), 5, EFileCheck::kFolder, "a folder, not a regular file"},
      {Folder() + "\\pipe", 5, EFileCheck::kPipe, "a pipe, not a regular file"},
      {"Z:\\dev\\zero", 5, EFileCheck::kDevice, "a device, not a regular file"},
  };
  for (const Case& c : cases) {
    // 99 is a marker that no case produces as a length. It must survive every refusal, because the
    // length is written just for a regular file within its bound.
    uint64_t length = 99;
    EXPECT_EQ(CheckRegularFile(c.path.c_str(), c.bound, &length), c.check) << c.path;
    EXPECT_EQ(length, c.check == EFileCheck::kRegular ? 5u : 99u) << c.path;
    EXPECT_EQ(DescribeFileCheck(c.check, c.bound), c.text) << c.path;
  }
  EXPECT_EQ(CheckRegularFile(nullptr, 5), EFileCheck::kMissing);
  // The bound is worded in the larger unit when it is a whole number of them: 16 shifted left by
  // 20 is 16777216 bytes, shown as 16 MiB.
  EXPECT_EQ(DescribeFileCheck(EFileCheck::kTooLarge, uint64_t{16} << 20), "file larger than 16 MiB");
  EXPECT_EQ(DescribeFileCheck(EFileCheck::kTooLarge, uint64_t{1} << 30), "file larger than 1 GiB");
}

TEST_F(FileSystem, OnlyRegularFilesAreReadWholeAndWithinTheirBound) {
  // A pipe would block the reader, a device never end.
  ASSERT_EQ(mkfifo(Win32TestDriver::ToLinuxPath(Folder() + "\\pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t bound;
    EReadFileResult result;
    std::string bytes;
  } cases[] = {
      {File(), 5, EReadFileResult::kRead, "12345"},
      {File(), 4, EReadFileResult::kTooLarge, ""},
      {Folder() + "\\missing", 100, EReadFileResult::kMissing, ""},
      {Folder(), 100, EReadFileResult::kNotRegular, ""},
      {Folder() + "\\pipe", 100, EReadFileResult::kNotRegular, ""},
      {"Z:\\dev\\zero", 100, EReadFileResult::kNotRegular, ""},
  };
  for (const Case& c : cases) {
    // The old content must be gone even when the read is refused, so a caller never mistakes stale
    // bytes for the file's.
    std::string bytes = "left over";
    EXPECT_EQ(ReadRegularFile(c.path.c_str(), c.bound, bytes), c.result) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
    EXPECT_EQ(IsRegularFile(c.path.c_str()), c.path == File()) << c.path;
  }
}

TEST_F(FileSystem, OpenWithShellAsksTheShellToOpenInANormalWindow) {
  EXPECT_TRUE(OpenWithShell("https://example.org/manual"));
  // The record was emptied in SetUp, so the single entry has to come from the call above.
  const auto calls = Win32TestDriver::GetShellExecuteCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].file, "https://example.org/manual");
  EXPECT_EQ(calls[0].parameters, "");
  EXPECT_EQ(calls[0].directory, "");
  EXPECT_EQ(calls[0].showCommand, SW_SHOWNORMAL);

  // Launching is allowed here with an opener that does not exist, which forces a real failure for
  // OpenWithShell to pass on.
  Win32TestDriver::AllowShellExecute(true);
  Win32TestDriver::SetShellOpener("no-such-opener-program");
  EXPECT_FALSE(OpenWithShell(File().c_str())) << "the shell's failure is reported";
}
