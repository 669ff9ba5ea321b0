/*
 * Carries out Win32 file calls on Linux: folder searches, query-only file handles and their final
 * paths, new folders, deletions and temporary names. Windows paths go through Win32Paths::ToLinux
 * before a Linux call sees them, and failures end up in the last error, often by way of
 * ErrorFromErrno. A search reads and sorts the whole folder in FindFirstFileA, so FindNextFileA
 * only steps through that snapshot until FindClose drops the handle.
 */
#include "KernelObjects.h"
#include "PathMapping.h"
#include "platform/win32/CodePage1252.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Win32Kernel;

namespace {

// Windows name matching: '*' any run, '?' one character, ignoring case; a
// pattern ending in ".*" also matches names without an extension ("*.*" matches all).
bool MatchesPattern(const char* name, const char* pattern) {
  // star is the pattern position just after the last '*', and resume is the place in the name
  // where its run currently ends. On a mismatch the run grows by one character and matching starts
  // again from there. With "abcb" against "*b" the first 'b' matches, but 'c' finds the pattern
  // used up, so matching restarts at "cb" and then at "b", where both end.
  const char* star = nullptr;
  const char* resume = nullptr;
  const char* n = name;
  const char* p = pattern;
  while (*n) {
    if (*p == '*') {
      star = ++p;
      resume = n;
    } else if (*p == '?' ||
               (*p && std::tolower(static_cast<unsigned char>(*p)) == std::tolower(static_cast<unsigned char>(*n)))) {
      ++p;
      ++n;
    } else if (star) {
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  if (*p == '\0') return true;
  // With "readme" against "*.*" the star has taken the whole name and ".*" is left over, which
  // counts as a match; a leftover ".txt" does not.
  return std::strcmp(p, ".*") == 0;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The seconds from 1601 to 1970 are added before scaling, and the 64-bit result is split into its
// low and high halves. One second and 500 ns add 10,000,005 intervals.
FILETIME FileTimeFrom(const timespec& time) {
  // 100-nanosecond intervals since 1601-01-01.
  const uint64_t value =
      (static_cast<uint64_t>(time.tv_sec) + 11644473600ull) * 10000000ull + static_cast<uint64_t>(time.tv_nsec) / 100u;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// One search's matches in listing order; next is the index of the entry to hand out next.
class FindSearch : public KernelObject {
 public:
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

// The entry name in the folder, listed as windowsName.
bool Describe(const std::string& folder, const std::string& name, const std::string& windowsName,
              WIN32_FIND_DATAA& data) {
  // cFileName has room for MAX_PATH characters with the ending null, so a longer name is left out
  // of the listing instead of being cut.
  if (windowsName.size() >= MAX_PATH) return false;
  std::memset(&data, 0, sizeof data);
  std::memcpy(data.cFileName, windowsName.c_str(), windowsName.size() + 1);
  struct stat status;
  const std::string path = folder + "/" + name;
  struct stat link;
  const bool symbolic = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  // stat describes the target of a link. For a dangling link it fails, and lstat then describes
  // the link itself, so that it is still listed.
  if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) return false;
  DWORD attributes = 0;
  // A link or junction is listed as a reparse point, with the target's directory flag.
  if (symbolic) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(status.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (name[0] == '.' && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is used when no other attribute applies.
  data.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (!S_ISDIR(status.st_mode)) {
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
  }
  data.ftCreationTime = FileTimeFrom(status.st_ctim);
  data.ftLastAccessTime = FileTimeFrom(status.st_atim);
  data.ftLastWriteTime = FileTimeFrom(status.st_mtim);
  return true;
}

// A file opened by CreateFileA: a descriptor that reads and writes nothing.
class FileObject : public KernelObject {
 public:
  // Takes over the descriptor and closes it when the last reference goes, which can be after the
  // handle is closed if another call still holds the object. A copy would close the same
  // descriptor twice, so copying is barred.
  explicit FileObject(int descriptor) : descriptor(descriptor) {}
  ~FileObject() override { close(descriptor); }
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;
  const int descriptor;
};

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
  // Only queries of something that exists are supported: no access rights, OPEN_EXISTING, at most
  // the backup flag and no template. The share mode and security attributes are ignored.
  if (desiredAccess != 0 || creationDisposition != OPEN_EXISTING ||
      (flagsAndAttributes & ~FILE_FLAG_BACKUP_SEMANTICS) != 0 || templateFile != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  std::string path;
  DWORD error;
  if (fileName == nullptr || !Win32Paths::ToLinux(fileName, path, &error)) {
    SetLastError(fileName == nullptr ? ERROR_INVALID_PARAMETER : error);
    return INVALID_HANDLE_VALUE;
  }
  // O_PATH follows links and opens anything (a pipe or a device without
  // waiting or touching it) for queries only.
  const int descriptor = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (descriptor < 0) {
    // ELOOP is handled here because ErrorFromErrno has no case for it and would answer
    // ERROR_INVALID_PARAMETER.
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND
                 : errno == ENOTDIR || errno == ELOOP ? ERROR_PATH_NOT_FOUND
                                                       : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat status;
  // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS, as on Windows. No FileObject owns the
  // descriptor yet, so it has to be closed by hand.
  if (fstat(descriptor, &status) != 0 ||
      (S_ISDIR(status.st_mode) && (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0)) {
    close(descriptor);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return AddHandle(std::make_shared<FileObject>(descriptor));
}

DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR filePath, DWORD filePathSize, DWORD flags) {
  std::shared_ptr<FileObject> object = LookupHandleAs<FileObject>(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (flags != (FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) || (filePath == nullptr && filePathSize != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The kernel keeps the path of what a descriptor is open on.
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(object->descriptor);
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  // readlink adds no ending null, so length marks the end of the text. An object without a path,
  // such as an anonymous pipe, gives a text that does not start with '/'.
  if (length <= 0 || target[0] != '/') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  const std::string path = "\\\\?\\" + Win32Paths::ToWindows(std::string(target, static_cast<size_t>(length)));
  // When the buffer is too small it stays untouched and the result counts the ending null; on
  // success the result leaves the null out. For a path of 10 characters, a size of 10 returns 11
  // and a size of 11 returns 10, so a result below filePathSize means success.
  if (filePathSize <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(filePath, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string text(fileName);
  const size_t split = text.find_last_of("\\/");
  const std::string pattern = split == std::string::npos ? text : text.substr(split + 1);
  std::string folderText = split == std::string::npos ? std::string() : text.substr(0, split + 1);
  if (folderText.empty() && text.size() >= 2 && text[1] == ':') {  // "Z:*.txt"
    folderText = text.substr(0, 2);
  }
  // A text that ends in a separator names a folder but no entry to look for.
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder;
  DWORD error;
  if (!Win32Paths::ToLinux(folderText.c_str(), folder, &error)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  // An empty path stands for the current folder, which opendir needs spelled out.
  if (folder.empty()) folder = ".";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<FindSearch>();
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (folder == "/" && (name == "." || name == "..")) continue;  // a drive's root has neither
    // Names are listed, and matched, in code page 1252.
    const std::string windowsName = Win32StandIn::Utf8ToAnsi(name);
    if (!MatchesPattern(windowsName.c_str(), pattern.c_str())) continue;
    WIN32_FIND_DATAA data;
    // An entry that vanishes between readdir and its stat makes Describe fail and is passed over,
    // without ending the search.
    if (Describe(folder, name, windowsName, data)) search->entries.push_back(data);
  }
  closedir(dir);
  // "." and ".." first, then ignoring case, as NTFS lists a folder.
  auto rank = [](const WIN32_FIND_DATAA& d) {
    return std::strcmp(d.cFileName, ".") == 0 ? 0 : std::strcmp(d.cFileName, "..") == 0 ? 1 : 2;
  };
  // The final strcmp settles names that differ only in case, which can stand side by side on
  // Linux, so the order does not depend on readdir.
  std::sort(search->entries.begin(), search->entries.end(), [&](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    const std::string ua = UpperCase(a.cFileName), ub = UpperCase(b.cFileName);
    if (ua != ub) return ua < ub;
    return std::strcmp(a.cFileName, b.cFileName) < 0;
  });
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findData = search->entries[search->next++];
  SetLastError(ERROR_SUCCESS);
  return AddHandle(search, HandleKind::FindSearch);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData) {
  std::shared_ptr<FindSearch> search = LookupHandleAs<FindSearch>(find, HandleKind::FindSearch);
  if (!search || findData == nullptr) {
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->entries[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // A handle of another kind is refused here and stays open.
  if (!RemoveHandle(find, HandleKind::FindSearch)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string path;
  DWORD error;
  if (!Win32Paths::ToLinux(pathName, path, &error)) {
    SetLastError(error);
    return FALSE;
  }
  if (mkdir(path.c_str(), 0777) != 0) {
    // ENOENT from mkdir means a missing parent folder, so it is turned into ERROR_PATH_NOT_FOUND
    // before ErrorFromErrno could call it a missing file.
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string path;
  DWORD error;
  if (!Win32Paths::ToLinux(fileName, path, &error)) {
    SetLastError(error);
    return FALSE;
  }
  struct stat status;
  // lstat looks at a link itself, so a link to a folder passes this test and unlink removes the
  // link, not the folder.
  if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = Win32Paths::ToWindows(tmp && *tmp ? tmp : "/tmp");
  // The path must end in a backslash so that callers can append a name directly.
  if (path.empty() || path.back() != '\\') path += '\\';
  if (buffer == nullptr || bufferLength <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (pathName == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder(pathName);
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  // At most three characters of the prefix count: folder "C:\t", prefix "abcd" and number 0x1F
  // give "C:\t\abc1F.TMP".
  const std::string start = folder + std::string(prefix ? prefix : "").substr(0, 3);
  auto nameFor = [&](UINT number) {
    // The numbers passed in are at most 0xFFFF, so four digits and the ending null fit.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X", number);
    return start + digits + ".TMP";
  };
  auto deliver = [&](const std::string& name, UINT number) -> UINT {
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
  };
  // Tests the longest name the numbers can give before any file is created. tempFileName comes
  // without a size and must hold MAX_PATH characters.
  if (nameFor(0xFFFF).size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  // A number chosen by the caller only forms the name: no file is created and the folder is not
  // checked. Its low 16 bits count, so 0x1002A gives "2A".
  if (unique != 0) return deliver(nameFor(unique & 0xFFFF), unique & 0xFFFF);

  std::string linuxFolder;
  DWORD error;
  if (!Win32Paths::ToLinux(folder.c_str(), linuxFolder, &error)) {
    SetLastError(error);
    return 0;
  }
  struct stat status;
  if (stat(linuxFolder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  // Numbers run on from one process-wide counter started from the process id,
  // so that processes sharing a folder rarely try the same names.
  static std::atomic<unsigned> counter{static_cast<unsigned>(getpid())};
  for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
    // The remainder runs from 0 to 0xFFFE, so the numbers run from 1 to 0xFFFF; 0 is kept out
    // because it reports failure.
    const UINT number = (counter++ % 0xFFFF) + 1;
    const std::string name = nameFor(number);
    std::string path;
    if (!Win32Paths::ToLinux(name.c_str(), path, &error)) {
      SetLastError(error);
      return 0;
    }
    // O_EXCL makes creation itself the test. Of two callers trying one name, one gets the file and
    // the other gets EEXIST and moves on to the next number. The empty file stays behind to
    // reserve the name.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      close(descriptor);
      return deliver(name, number);
    }
    if (errno != EEXIST) {
      SetLastError(ErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
