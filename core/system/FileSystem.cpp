/*
 * Wraps shell, Win32 and C runtime calls that create, test, resolve, read and open paths.
 * GetFileStatus is the common base of IsFolder, IsRegularFile and CheckRegularFile.
 * ReadRegularFile lets CheckRegularFile decide before it opens anything, then enforces the size
 * bound again while reading, because the file can change between the two. Outcomes are told by
 * return values, and DescribeFileCheck puts a check's result into words.
 */
#include "core/system/FileSystem.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>

namespace Pollux {
namespace CoreUtilities {

bool CreateFolderPath(const char* path) {
  if (path == nullptr) return false;
  switch (SHCreateDirectoryExA(nullptr, path, nullptr)) {
    case ERROR_SUCCESS:
      return true;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return IsFolder(path);  // a file of that name is not the folder asked for
    default:
      return false;
  }
}

// Mode 0 asks for existence alone, so true does not mean that the file can be read or written.
bool FileExists(const char* path) { return path != nullptr && _access(path, 0) == 0; }

bool IsFolder(const char* path) {
  struct _stat status;
  return GetFileStatus(path, &status) && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

// Null is refused here, which lets the folder and file tests pass their path on unchecked. They
// read the record only after this returns true, since it is not filled in otherwise.
bool GetFileStatus(const char* path, struct _stat* status) {
  return path != nullptr && status != nullptr && _stat(path, status) == 0;
}

bool IsRegularFile(const char* path) {
  struct _stat status;
  return GetFileStatus(path, &status) && (status.st_mode & _S_IFMT) == _S_IFREG;
}

namespace {

// Whether the path's last component is a symbolic link (whose target is not
// there, when the status of the path cannot be read): the folder listing
// tells links apart, the status of the path does not.
bool IsLinkEntry(const char* path) {
  if (std::strpbrk(path, "*?") != nullptr) return false;  // a pattern would list other entries
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

EFileCheck CheckRegularFile(const char* path, std::uint64_t maxBytes, std::uint64_t* length) {
  struct _stat status;
  if (!GetFileStatus(path, &status)) {
    // A null path also lands here, so it must be ruled out before IsLinkEntry, which searches the
    // text.
    return path != nullptr && *path != '\0' && IsLinkEntry(path) ? EFileCheck::kDanglingLink : EFileCheck::kMissing;
  }
  switch (status.st_mode & _S_IFMT) {
    case _S_IFREG:
      break;
    case _S_IFDIR:
      return EFileCheck::kFolder;
    case _S_IFIFO:
      return EFileCheck::kPipe;
    default:
      return EFileCheck::kDevice;
  }
  // A file of exactly maxBytes passes. The sign is tested before the cast, which would turn -1
  // into the largest 64-bit value. The length is written only once every test has passed.
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > maxBytes) return EFileCheck::kTooLarge;
  if (length != nullptr) *length = static_cast<std::uint64_t>(status.st_size);
  return EFileCheck::kRegular;
}

std::string DescribeByteCount(std::uint64_t bytes) {
  const std::uint64_t mebibyte = std::uint64_t{1} << 20;
  // The larger unit is tried first and used only when it divides evenly: 1073741824 gives "1 GiB",
  // while 1610612736 gives "1536 MiB". The lower bounds keep 0, which every unit divides, as "0
  // bytes".
  if (bytes >= (mebibyte << 10) && bytes % (mebibyte << 10) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= mebibyte && bytes % mebibyte == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string DescribeFileCheck(EFileCheck check, std::uint64_t maxBytes) {
  switch (check) {
    case EFileCheck::kRegular:
      return "a regular file";
    case EFileCheck::kMissing:
      return "file does not exist";
    case EFileCheck::kDanglingLink:
      return "a link to nothing, not a regular file";
    case EFileCheck::kFolder:
      return "a folder, not a regular file";
    case EFileCheck::kPipe:
      return "a pipe, not a regular file";
    case EFileCheck::kDevice:
      return "a device, not a regular file";
    case EFileCheck::kTooLarge:
      return "file larger than " + DescribeByteCount(maxBytes);
  }
  return "not a regular file";
}

bool GetFinalPath(const char* path, std::string& finalPath) {
  finalPath.clear();
  if (path == nullptr || *path == '\0') return false;
  // Access 0 asks for neither reading nor writing, as only the name is wanted, and full sharing
  // avoids getting in the way of other users of the file. Without the backup flag a folder could
  // not be opened.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string text(MAX_PATH, '\0');
  DWORD length = GetFinalPathNameByHandleA(file, &text[0], static_cast<DWORD>(text.size()), 0);
  // On success the length leaves out the terminator and is below the buffer size; when the buffer
  // is too small it is the size needed, terminator included. So 300 against a buffer of 260 means
  // a second call with 300, which then returns 299.
  if (length >= text.size()) {
    text.assign(length, '\0');
    length = GetFinalPathNameByHandleA(file, &text[0], static_cast<DWORD>(text.size()), 0);
  }
  CloseHandle(file);
  // Zero is a failure, and a length that still does not fit means the path grew between the calls.
  // The result was emptied at the start and stays so.
  if (length == 0 || length >= text.size()) return false;
  text.resize(length);
  // "\\?\X:\..." and "\\?\UNC\server\share\..." in their plain forms.
  if (text.compare(0, 8, "\\\\?\\UNC\\") == 0) {
    // This prefix is tested first because it also begins with the shorter one below. Dropping 8
    // characters and putting two backslashes back turns \\?\UNC\server\share\a into
    // \\server\share\a.
    finalPath = "\\\\" + text.substr(8);
  } else if (text.compare(0, 4, "\\\\?\\") == 0) {
    finalPath = text.substr(4);
  } else {
    finalPath = text;
  }
  return true;
}

EReadFileResult ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  switch (CheckRegularFile(path, maxBytes)) {
    case EFileCheck::kRegular:
      break;
    case EFileCheck::kMissing:
    case EFileCheck::kDanglingLink:
      return EReadFileResult::kMissing;
    case EFileCheck::kTooLarge:
      return EReadFileResult::kTooLarge;
    default:
      return EReadFileResult::kNotRegular;
  }
  FILE* file = nullptr;
  if (fopen_s(&file, path, "rb") != 0 || file == nullptr) return EReadFileResult::kFailed;
  // The file may grow while it is read: never more than the bound.
  char block[65536];
  std::size_t count;
  bool tooLarge = false;
  while (!tooLarge && (count = std::fread(block, 1, sizeof(block), file)) > 0) {
    // Comparing with the room left cannot wrap, as bytes never holds more than maxBytes. With a
    // bound of 100000, a first block of 65536 leaves 34464, so a second full block is refused.
    tooLarge = count > maxBytes - bytes.size();
    if (!tooLarge) bytes.append(block, count);
  }
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart and has
  // to be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge || failed) bytes.clear();
  return tooLarge ? EReadFileResult::kTooLarge : failed ? EReadFileResult::kFailed : EReadFileResult::kRead;
}

bool OpenWithShell(const char* pathOrAddress) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", pathOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
  // The returned handle is really a number, and values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace CoreUtilities
}  // namespace Pollux
