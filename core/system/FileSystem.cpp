#include "core/system/FileSystem.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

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

bool FileExists(const char* path) { return path != nullptr && _access(path, 0) == 0; }

bool IsFolder(const char* path) {
  struct _stat status;
  return GetFileStatus(path, &status) && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

bool GetFileStatus(const char* path, struct _stat* status) {
  return path != nullptr && status != nullptr && _stat(path, status) == 0;
}

bool IsRegularFile(const char* path) {
  struct _stat status;
  return GetFileStatus(path, &status) && (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool GetFinalPath(const char* path, std::string& finalPath) {
  finalPath.clear();
  if (path == nullptr || *path == '\0') return false;
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string text(MAX_PATH, '\0');
  DWORD length = GetFinalPathNameByHandleA(file, &text[0], static_cast<DWORD>(text.size()), 0);
  if (length >= text.size()) {
    text.assign(length, '\0');
    length = GetFinalPathNameByHandleA(file, &text[0], static_cast<DWORD>(text.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= text.size()) return false;
  text.resize(length);
  // "\\?\X:\..." and "\\?\UNC\server\share\..." in their plain forms.
  if (text.compare(0, 8, "\\\\?\\UNC\\") == 0) {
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
  struct _stat status;
  if (!GetFileStatus(path, &status)) return EReadFileResult::kMissing;
  if ((status.st_mode & _S_IFMT) != _S_IFREG) return EReadFileResult::kNotRegular;
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) {
    return EReadFileResult::kTooLarge;
  }
  FILE* file = nullptr;
  if (fopen_s(&file, path, "rb") != 0 || file == nullptr) return EReadFileResult::kFailed;
  // The file may grow while it is read: never more than the bound.
  char block[65536];
  std::size_t count;
  bool tooLarge = false;
  while (!tooLarge && (count = std::fread(block, 1, sizeof(block), file)) > 0) {
    tooLarge = count > maxBytes - bytes.size();
    if (!tooLarge) bytes.append(block, count);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge || failed) bytes.clear();
  return tooLarge ? EReadFileResult::kTooLarge : failed ? EReadFileResult::kFailed : EReadFileResult::kRead;
}

bool OpenWithShell(const char* pathOrAddress) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", pathOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace CoreUtilities
}  // namespace Pollux
