/*
 * Finds and creates the special folders and creates folder paths. SpecialFolder picks a Linux path
 * from the environment, SHGetFolderPathA passes it through the path mapping and answers in Windows
 * form, and MakeFolders does the creating for both shell calls. RedirectSpecialFolders sets the
 * variables SpecialFolder asks first, so it steers later lookups for the whole process.
 */
#include "KernelObjects.h"
#include "PathMapping.h"

#include <shlobj.h>

#include "testdriver/Shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kAppDataVariable = "TRACEWELL_APPDATA";
const char* const kDocumentsVariable = "TRACEWELL_DOCUMENTS";
const char* const kCommonAppDataVariable = "TRACEWELL_COMMON_APPDATA";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (home.empty()) {
    if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
  }
  return home;
}

// The Linux folder of a special folder, or empty for folders not offered.
std::string SpecialFolder(int folder) {
  const char* own;
  const char* xdg;
  const char* fallback;
  switch (folder) {
    case CSIDL_APPDATA:
      own = kAppDataVariable;
      xdg = "XDG_CONFIG_HOME";
      fallback = "/.config";
      break;
    case CSIDL_PERSONAL:
      own = kDocumentsVariable;
      xdg = "XDG_DOCUMENTS_DIR";
      fallback = "/Documents";
      break;
    case CSIDL_COMMON_APPDATA:
      own = kCommonAppDataVariable;
      xdg = "XDG_DATA_HOME";
      fallback = "/.local/share";
      break;
    default:
      return "";
  }
  std::string path = Environment(own);
  if (path.empty()) path = Environment(xdg);
  // With HOME=/home/u and neither variable set, CSIDL_APPDATA gives "/home/u/.config".
  if (path.empty()) path = HomeFolder() + fallback;
  return path;
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir -p; returns 0 or an errno value.
int MakeFolders(const std::string& path) {
  // For "/a/b" the levels are "/a" at position 2 and "/a/b" at position 4; a doubled slash gives a
  // level ending in '/', which is skipped.
  for (size_t position = 1; position <= path.size(); ++position) {
    if (position != path.size() && path[position] != '/') continue;
    const std::string level = path.substr(0, position);
    if (level.empty() || level.back() == '/') continue;
    if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    // EEXIST may also mean a file of that name, which cannot hold the next level.
    if (!IsFolder(level)) return ENOTDIR;
  }
  return 0;
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  // Later returns other than S_OK leave the caller with an empty string.
  path[0] = '\0';
  const std::string linuxPath = SpecialFolder(folder & ~CSIDL_FLAG_MASK);
  if (linuxPath.empty()) return E_INVALIDARG;
  std::string resolved;
  // The round trip brings in ToLinux's case lookup and confinement. If it refuses the path,
  // resolved stays empty, nothing is created and the answer is S_FALSE.
  Win32Paths::ToLinux(Win32Paths::ToWindows(linuxPath).c_str(), resolved, nullptr);
  if ((folder & CSIDL_FLAG_CREATE) && !IsFolder(resolved)) MakeFolders(resolved);
  if (!IsFolder(resolved)) return S_FALSE;
  // Trailing backslashes go, but "Z:\", three characters long, keeps its own.
  std::string windowsPath = Win32Paths::ToWindows(resolved);
  while (windowsPath.size() > 3 && windowsPath.back() == '\\') windowsPath.pop_back();
  // MAX_PATH includes the terminator, so the longest path that fits has MAX_PATH - 1 characters.
  if (windowsPath.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(path, windowsPath.c_str(), windowsPath.size() + 1);
  return S_OK;
}

int SHCreateDirectoryExA(HWND, LPCSTR path, const SECURITY_ATTRIBUTES*) {
  int result = ERROR_SUCCESS;
  std::string linuxPath;
  DWORD error;
  struct stat status;
  // A null path ends here too, as IsFullyQualified is false for it.
  if (!Win32Paths::IsFullyQualified(path)) {
    result = ERROR_BAD_PATHNAME;
  } else if (!Win32Paths::ToLinux(path, linuxPath, &error)) {
    result = static_cast<int>(error);
  } else if (stat(linuxPath.c_str(), &status) == 0) {
    result = S_ISDIR(status.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  } else if (const int failure = MakeFolders(linuxPath)) {
    result = failure == ENOTDIR || failure == ENOENT ? ERROR_PATH_NOT_FOUND
                                                     : static_cast<int>(Win32Kernel::ErrorFromErrno(failure));
  }
  // Set on success as well, to ERROR_SUCCESS.
  SetLastError(static_cast<DWORD>(result));
  return result;
}

namespace Win32TestDriver {

void RedirectSpecialFolders(const std::string& linuxRoot) {
  setenv(kAppDataVariable, (linuxRoot + "/AppData").c_str(), 1);
  setenv(kDocumentsVariable, (linuxRoot + "/Documents").c_str(), 1);
  setenv(kCommonAppDataVariable, (linuxRoot + "/CommonAppData").c_str(), 1);
}

}  // namespace Win32TestDriver
