/*
 * Runs Win32 and C runtime file calls against a real Linux file system. Most tests make a
 * ScratchFolder, prepare entries through POSIX calls on its Linux path, act through its Windows
 * path, and then compare results, error codes or what is on disk. ToLinuxPath and ToWindowsPath
 * join the two views, while FindAll and FinalPath wrap the search and handle calls. The current
 * directory and TMPDIR belong to the whole process, and confinement outlasts the call that sets
 * it, so the tests that change them put them back before they end.
 */
#include <direct.h>
#include <io.h>
#include <shlobj.h>
#include <wincrt.h>
#include <windows.h>

#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Win32TestDriver::ScratchFolder;
using Win32TestDriver::ToLinuxPath;
using Win32TestDriver::ToWindowsPath;

namespace {

// The temporary stream closes at the end of the statement, so the content has reached the file
// before the next call looks at it. Empty content still creates the file.
void WriteFile(const std::string& linuxPath, const std::string& content) {
  std::ofstream(linuxPath, std::ios::binary) << content;
}

// Asks the kernel for exactly this name, without the path mapping under test. stat follows links,
// so a dangling link counts as absent.
bool LinuxExists(const std::string& linuxPath) {
  struct stat status;
  return stat(linuxPath.c_str(), &status) == 0;
}

// Keeps the names in the order the search delivers them, so callers can check the sorting as well
// as the matches. A search that cannot start gives an empty list.
std::vector<std::string> FindAll(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first match, so it is stored before the next one is
  // asked for.
  do names.push_back(data.cFileName);
  while (FindNextFileA(find, &data));
  // Read before FindClose, which could replace the error that ended the loop.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  return names;
}

}  // namespace

TEST(PathMapping, DriveZIsTheLinuxRootAndBothSeparatorsWork) {
  struct Case {
    const char* windows;
    const char* linux;
  };
  // An empty expected text stands for a Windows path that has no Linux counterpart.
  const Case cases[] = {
      {"Z:\\home\\ana\\x.preset", "/home/ana/x.preset"},
      {"z:/home\\ana/x", "/home/ana/x"},
      {"\\home\\ana", "/home/ana"},  // rooted without a drive: on Z:
      {"rel\\a.txt", "rel/a.txt"},
      {"C:\\Windows", ""},  // other drives map nowhere
      {"\\\\server\\share\\x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLinuxPath(c.windows), c.linux) << c.windows;
  EXPECT_EQ(ToWindowsPath("/home/ana/x.preset"), "Z:\\home\\ana\\x.preset");
  // A relative path stays relative: it gets no drive, only the other separator.
  EXPECT_EQ(ToWindowsPath("rel/a"), "rel\\a");
}

TEST(PathMapping, FindsExistingNamesIgnoringCase) {
  ScratchFolder scratch;
  ASSERT_EQ(mkdir((scratch.LinuxPath() + "/Presets").c_str(), 0777), 0);
  WriteFile(scratch.LinuxPath() + "/Presets/Default.preset", "x");

  FILE* file = nullptr;
  // Folder and file are both spelled in another case than on disk, so every component has to be
  // matched: PRESETS finds Presets, then default.PRESET finds Default.preset.
  ASSERT_EQ(fopen_s(&file, (scratch.WindowsPath() + "\\PRESETS\\default.PRESET").c_str(), "rb"), 0);
  fclose(file);
  // A new file lands in the folder that exists under another case, with its own name.
  ASSERT_EQ(fopen_s(&file, (scratch.WindowsPath() + "\\presets\\New.preset").c_str(), "w"), 0);
  fclose(file);
  EXPECT_TRUE(LinuxExists(scratch.LinuxPath() + "/Presets/New.preset"));
}

TEST(PathMapping, WindowsPathsAreInCodePage1252AndLinuxNamesInUtf8) {
  ScratchFolder scratch;
  // "café" and "Größe" on Linux; a name 1252 cannot spell ("Ωmega").
  ASSERT_EQ(mkdir((scratch.LinuxPath() + "/Gr\xC3\xB6\xC3\x9F" "e").c_str(), 0777), 0);
  // The literal is split before the "e" because a hex escape takes in all hex digits that follow
  // it; without the split, 9F and "e" would be read as one number.
  WriteFile(scratch.LinuxPath() + "/Gr\xC3\xB6\xC3\x9F" "e/caf\xC3\xA9.txt", "x");
  WriteFile(scratch.LinuxPath() + "/Gr\xC3\xB6\xC3\x9F" "e/\xCE\xA9mega.txt", "x");
  const std::string folder = scratch.WindowsPath() + "\\Gr\xF6\xDF" "e";
  // Two UTF-8 bytes become one in 1252: C3 B6 turns into F6, and C3 9F into DF.
  EXPECT_EQ(ToWindowsPath(scratch.LinuxPath() + "/Gr\xC3\xB6\xC3\x9F" "e"), folder);
  FILE* file = nullptr;
  ASSERT_EQ(fopen_s(&file, (folder + "\\CAF\xE9.TXT").c_str(), "rb"), 0);
  fclose(file);
  // A name that does not exist yet is converted as well: EF must reach the disk as C3 AF.
  ASSERT_EQ(fopen_s(&file, (folder + "\\na\xEFve.txt").c_str(), "w"), 0);
  fclose(file);
  EXPECT_TRUE(LinuxExists(scratch.LinuxPath() + "/Gr\xC3\xB6\xC3\x9F" "e/na\xC3\xAFve.txt"));
  // Listed in 1252; what it lacks shows as '?'.
  EXPECT_EQ(FindAll(folder + "\\*.txt"), (std::vector<std::string>{"?mega.txt", "caf\xE9.txt", "na\xEFve.txt"}));
  // The "?" stands for one character of the 1252 name, although that character takes two bytes on
  // disk.
  EXPECT_EQ(FindAll(folder + "\\caf?.txt"), std::vector<std::string>{"caf\xE9.txt"});
}

TEST(PathMapping, ConfinedFileCallsReachNothingOutsideTheFolder) {
  ScratchFolder scratch;
  ASSERT_EQ(mkdir((scratch.LinuxPath() + "/sub").c_str(), 0777), 0);
  WriteFile(scratch.LinuxPath() + "/sub/in.xml", "x");
  WriteFile(scratch.LinuxPath() + "-outside.xml", "x");  // a neighbour of the folder, sharing its name as a prefix
  char current[4096];
  ASSERT_NE(getcwd(current, sizeof current), nullptr);
  // Relative paths below start from "sub", one level inside the confined folder, so a path can
  // climb out of "sub" and still be inside.
  ASSERT_EQ(chdir((scratch.LinuxPath() + "/sub").c_str()), 0);

  Win32TestDriver::ConfineFilesTo(scratch.LinuxPath());
  // The second path leaves "sub" and comes back, which stays within the scratch folder. "Z:in.xml"
  // has a drive but no separator after it, so it is still relative to the current directory.
  const std::string inside[] = {"in.xml", "..\\sub\\in.xml", scratch.WindowsPath() + "\\sub\\.\\in.xml", "Z:in.xml"};
  for (const std::string& path : inside) EXPECT_EQ(_access(path.c_str(), 0), 0) << path;
  // The first two name the neighbour, whose path begins with the folder's own, so comparing bare
  // text prefixes would let it through. For a folder /tmp/ab the first is "..\..\ab-outside.xml",
  // which climbs from "sub" to /tmp. The fourth enters one folder and climbs four, ending above
  // the scratch folder.
  const std::string outside[] = {
      "..\\..\\" + scratch.LinuxPath().substr(scratch.LinuxPath().rfind('/') + 1) + "-outside.xml",
      scratch.WindowsPath() + "-outside.xml", "\\etc\\passwd", "sub\\..\\..\\..\\..", "/"};
  for (const std::string& path : outside) {
    FILE* file = nullptr;
    // The calls report a refusal differently: opening says the file is missing, while DeleteFileA
    // says access is denied.
    EXPECT_EQ(fopen_s(&file, path.c_str(), "rb"), ENOENT) << path;
    EXPECT_EQ(_access(path.c_str(), 0), -1) << path;
    EXPECT_FALSE(DeleteFileA(path.c_str())) << path;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << path;
  }
  // The error codes alone would not show that the refused deletes left the neighbour in place.
  EXPECT_TRUE(LinuxExists(scratch.LinuxPath() + "-outside.xml"));

  // Ends the confinement; the next check proves it by reaching the neighbour again.
  Win32TestDriver::ConfineFilesTo("");
  EXPECT_EQ(_access((scratch.WindowsPath() + "-outside.xml").c_str(), 0), 0);
  ASSERT_EQ(chdir(current), 0);
  // The neighbour lies beside the scratch folder, not in it, so the test deletes it itself.
  unlink((scratch.LinuxPath() + "-outside.xml").c_str());
}

TEST(FindFiles, ListsMatchesInNtfsOrderWithAttributes) {
  ScratchFolder scratch;
  const std::string root = scratch.LinuxPath();
  WriteFile(root + "/b.txt", "");
  WriteFile(root + "/A.txt", "12345");
  WriteFile(root + "/c.dat", "");
  WriteFile(root + "/.hidden", "");
  mkdir((root + "/Sub").c_str(), 0777);
  const std::string folder = scratch.WindowsPath();

  // The order ignores case and differs from the order of creation. Sorting by plain byte values
  // would put "Sub" before "b.txt".
  EXPECT_EQ(FindAll(folder + "\\*"),
            (std::vector<std::string>{".", "..", ".hidden", "A.txt", "b.txt", "c.dat", "Sub"}));
  EXPECT_EQ(FindAll(folder + "/*.TXT"), (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(FindAll(folder + "\\?.dat"), (std::vector<std::string>{"c.dat"}));
  EXPECT_EQ(FindAll(folder + "\\*.*").size(), 7u) << "*.* also matches names without a dot";

  WIN32_FIND_DATAA data;
  // A pattern without wildcards looks up one name, and the result carries the spelling on disk,
  // not the one asked for.
  HANDLE find = FindFirstFileA((folder + "\\a.txt").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "A.txt");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so the whole value is compared here, while the
  // directory and hidden checks below test a single bit.
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(find);
  find = FindFirstFileA((folder + "\\sub").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);
  find = FindFirstFileA((folder + "\\.hidden").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // The leading dot of the Linux name is what makes the file hidden.
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
  FindClose(find);
  // The first close gave the handle back, so a second one has nothing to close.
  EXPECT_FALSE(FindClose(find));
}

TEST(FindFiles, MarksSymbolicLinksAsReparsePoints) {
  ScratchFolder scratch;
  const std::string root = scratch.LinuxPath();
  mkdir((root + "/Sub").c_str(), 0777);
  WriteFile(root + "/file.txt", "abc");
  ASSERT_EQ(symlink((root + "/Sub").c_str(), (root + "/Loop").c_str()), 0);
  ASSERT_EQ(symlink((root + "/file.txt").c_str(), (root + "/alias.txt").c_str()), 0);
  ASSERT_EQ(symlink((root + "/gone").c_str(), (root + "/dangling").c_str()), 0);

  struct Case {
    const char* name;
    DWORD attributes;
  };
  // A link to a folder keeps the directory bit beside the reparse bit. Links to a file or to
  // nothing have the reparse bit alone, without FILE_ATTRIBUTE_NORMAL, which cannot be combined
  // with others.
  const Case cases[] = {
      {"Sub", FILE_ATTRIBUTE_DIRECTORY},           {"Loop", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
      {"alias.txt", FILE_ATTRIBUTE_REPARSE_POINT}, {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
      {"file.txt", FILE_ATTRIBUTE_NORMAL},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((scratch.WindowsPath() + "\\" + c.name).c_str(), &data);
    // This must hold for "dangling" too: the search reports the link itself and does not need its
    // target to exist.
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(data.dwFileAttributes, c.attributes) << c.name;
    FindClose(find);
  }
}

TEST(FindFiles, ReportsMissingNamesAndFolders) {
  ScratchFolder scratch;
  WIN32_FIND_DATAA data;
  // The two errors tell apart a folder that exists but holds no match and, below, a folder that is
  // itself missing.
  EXPECT_EQ(FindFirstFileA((scratch.WindowsPath() + "\\nothing*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA((scratch.WindowsPath() + "\\missing\\*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The path a handle's file has, links and ".." resolved, as
// GetFinalPathNameByHandleA gives it for a path; empty when it fails.
std::string FinalPath(const std::string& windowsPath, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS) {
  // Asks for no access rights and shares everything, since the handle serves only to query the
  // name. The default flag lets folders be opened too.
  HANDLE file = CreateFileA(windowsPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  // Callers read GetLastError after this return, so no other Win32 call may come between.
  if (file == INVALID_HANDLE_VALUE) return std::string();
  char text[MAX_PATH];
  const DWORD length = GetFinalPathNameByHandleA(file, text, sizeof text, 0);
  EXPECT_TRUE(CloseHandle(file));
  // On success the length leaves out the terminating zero and is below the buffer size. A larger
  // value is the size needed, with no usable text in the buffer, so it counts as failure.
  return length > 0 && length < sizeof text ? std::string(text, length) : std::string();
}

TEST(FinalPaths, HandlesGiveThePathEveryLinkLeadsTo) {
  ScratchFolder scratch;
  const std::string root = scratch.LinuxPath();
  mkdir((root + "/Real").c_str(), 0777);
  mkdir((root + "/Other").c_str(), 0777);
  WriteFile(root + "/Real/file.txt", "abc");
  ASSERT_EQ(symlink("Real", (root + "/Door").c_str()), 0);
  // This path passes two links: alias.txt leads to Door/file.txt, and Door leads to Real. Both
  // targets are relative and start from the folder that holds the link.
  ASSERT_EQ(symlink("Door/file.txt", (root + "/alias.txt").c_str()), 0);
  ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("gone", (root + "/dangling").c_str()), 0);
  // The kernel's own name for the scratch folder (its path may pass links too).
  char* resolved = realpath(root.c_str(), nullptr);
  ASSERT_NE(resolved, nullptr);
  // Handle names carry the "\\?\" prefix, so a folder /tmp/ab is expected as "\\?\Z:\tmp\ab".
  const std::string real = "\\\\?\\" + ToWindowsPath(resolved);
  std::free(resolved);

  const std::string windows = scratch.WindowsPath();
  EXPECT_EQ(real + "\\Real\\file.txt", FinalPath(windows + "\\alias.txt"));
  EXPECT_EQ(real + "\\Real\\file.txt", FinalPath(windows + "\\Door\\FILE.TXT")) << "names ignore case";
  EXPECT_EQ(real + "\\Real", FinalPath(windows + "\\Door"));
  EXPECT_EQ(real + "\\Real\\file.txt", FinalPath(windows + "\\Other\\..\\Door\\file.txt"));
  // A pipe is named without waiting for a writer.
  EXPECT_EQ(real + "\\pipe", FinalPath(windows + "\\pipe"));

  // Folders need backup semantics; what is not there opens nothing.
  EXPECT_EQ("", FinalPath(windows + "\\Door", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Opening follows the link and fails on its missing target, unlike FindFirstFileA, which reports
  // the link itself.
  EXPECT_EQ("", FinalPath(windows + "\\dangling"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ("", FinalPath(windows + "\\missing\\file.txt"));
  // Only queries: any access, creation or other flag is not supported.
  EXPECT_EQ(CreateFileA((windows + "\\alias.txt").c_str(), 0x80000000u /* GENERIC_READ */, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

  // A short buffer gets the size it needs, zero included.
  HANDLE file = CreateFileA((windows + "\\alias.txt").c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char small[4];
  const std::string whole = real + "\\Real\\file.txt";
  EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof small, 0), whole.size() + 1);
  // The buffer is still too small here, so a result of 0 instead of a size shows that the flag is
  // refused first.
  EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof small, 0x8 /* VOLUME_NAME_NT */), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof small, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(CRuntime, RandSDrawsFromTheSystemsGenerator) {
  // Both start equal, so a call that reports success but writes nothing fails the comparison
  // below.
  unsigned int first = 0, second = 0;
  EXPECT_EQ(rand_s(&first), 0);
  EXPECT_EQ(rand_s(&second), 0);
  // Two draws of 32 bits agree once in four billion runs.
  EXPECT_NE(first, second);
  EXPECT_EQ(rand_s(nullptr), EINVAL);
}

TEST(Folders, CreateDirectoryAndDeleteFileReportWindowsErrors) {
  ScratchFolder scratch;
  const std::string folder = scratch.WindowsPath() + "\\New";
  EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last component is created; the missing parent "a" is an error.
  EXPECT_FALSE(CreateDirectoryA((scratch.WindowsPath() + "\\a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  WriteFile(scratch.LinuxPath() + "/f.txt", "x");
  const std::string file = scratch.WindowsPath() + "\\f.txt";
  EXPECT_TRUE(DeleteFileA(file.c_str()));
  EXPECT_FALSE(LinuxExists(scratch.LinuxPath() + "/f.txt"));
  EXPECT_FALSE(DeleteFileA(file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The folder made above still exists, so the error is a refusal, not a missing file.
  EXPECT_FALSE(DeleteFileA(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(CRuntime, OpensStatsAndTestsFilesByWindowsPath) {
  ScratchFolder scratch;
  const std::string file = scratch.WindowsPath() + "\\notes.txt";
  FILE* stream = nullptr;
  ASSERT_EQ(fopen_s(&stream, file.c_str(), "wt"), 0);
  fputs("hello", stream);
  fclose(stream);
  ASSERT_EQ(fopen_s(&stream, file.c_str(), "rb"), 0);
  char text[16] = {};
  // Reads five of the sixteen zeroed bytes, which leaves a terminator behind the text for the
  // comparison below.
  EXPECT_EQ(fread(text, 1, sizeof text, stream), 5u);
  EXPECT_STREQ(text, "hello");
  fclose(stream);

  // A value that is neither null nor a real stream shows that a failed open overwrites it with
  // null.
  stream = reinterpret_cast<FILE*>(1);
  EXPECT_EQ(fopen_s(&stream, (scratch.WindowsPath() + "\\missing.txt").c_str(), "rb"), ENOENT);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(fopen_s(nullptr, file.c_str(), "rb"), EINVAL);

  // 'x' creates exclusively: never over a file, nor through a link.
  EXPECT_EQ(fopen_s(&stream, file.c_str(), "wx"), EEXIST);
  ASSERT_EQ(symlink(ToLinuxPath(file).c_str(), ToLinuxPath(scratch.WindowsPath() + "\\link.txt").c_str()), 0);
  EXPECT_EQ(fopen_s(&stream, (scratch.WindowsPath() + "\\link.txt").c_str(), "wx"), EEXIST);
  ASSERT_EQ(fopen_s(&stream, (scratch.WindowsPath() + "\\new.txt").c_str(), "wx"), 0);
  fputs("new", stream);
  // fflush hands the C library's buffer to the system, and _commit then pushes the system's data
  // to disk. In the other order the text could still sit in the buffer.
  EXPECT_EQ(fflush(stream), 0);
  EXPECT_EQ(_commit(_fileno(stream)), 0);
  fclose(stream);
  EXPECT_EQ(_fileno(nullptr), -1);
  EXPECT_EQ(_commit(-1), -1);

  struct _stat status;
  ASSERT_EQ(_stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFREG);
  EXPECT_EQ(status.st_size, 5);
  struct stat linuxStatus;
  stat(ToLinuxPath(file).c_str(), &linuxStatus);
  // Both calls look at the same file, untouched in between, so the times must match exactly.
  EXPECT_EQ(status.st_mtime, linuxStatus.st_mtime);
  ASSERT_EQ(_stat(scratch.WindowsPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFDIR);
  EXPECT_EQ(_stat((scratch.WindowsPath() + "\\missing").c_str(), &status), -1);
  EXPECT_EQ(errno, ENOENT);
  // Neither a pipe nor a device is a regular file.
  ASSERT_EQ(mkfifo(ToLinuxPath(scratch.WindowsPath() + "\\pipe").c_str(), 0600), 0);
  ASSERT_EQ(_stat((scratch.WindowsPath() + "\\pipe").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFIFO);
  ASSERT_EQ(_stat("Z:\\dev\\zero", &status), 0);
  EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFCHR);

  EXPECT_EQ(_access(file.c_str(), 0), 0);
  // Mode 6 asks for reading (4) and writing (2) together, while mode 0 above asks only whether the
  // file exists.
  EXPECT_EQ(_access(file.c_str(), 6), 0);
  EXPECT_EQ(_access((scratch.WindowsPath() + "\\missing").c_str(), 0), -1);

  const std::string folder = scratch.WindowsPath() + "\\made";
  EXPECT_EQ(_mkdir(folder.c_str()), 0);
  EXPECT_EQ(_mkdir(folder.c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(_mkdir("C:\\elsewhere"), -1) << "a drive that maps nowhere";
}

TEST(TempPath, IsTheTemporaryFolderInWindowsFormWithATrailingSeparator) {
  ScratchFolder scratch;
  const char* saved = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards "saved" serves
  // only to tell whether the variable was set.
  const std::string previous = saved ? saved : "";
  setenv("TMPDIR", scratch.LinuxPath().c_str(), 1);
  const std::string expected = scratch.WindowsPath() + "\\";
  char buffer[MAX_PATH];
  // The size needed counts the terminating zero, the length on success does not. For "Z:\tmp\ab\",
  // ten characters, the two calls return 11 and 10.
  EXPECT_EQ(GetTempPathA(3, buffer), expected.size() + 1) << "too small: the size needed";
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  // A variable that was not set is removed again, since leaving it empty would be a different
  // state.
  if (saved)
    setenv("TMPDIR", previous.c_str(), 1);
  else
    unsetenv("TMPDIR");
}
