#include "core/system/FileSystem.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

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

bool OpenWithShell(const char* pathOrAddress) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", pathOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace CoreUtilities
}  // namespace Pollux
