/*
 * Translates path texts between Windows and Linux form and can hold file calls to one folder.
 * ToLinux recodes the text, turns its separators, strips drive Z:, asks IsInsideConfinement and
 * last lets ResolveCase match the spelling against the disk; ToWindows works on the text alone.
 * The confinement folder is shared by all threads under confinementLock: ConfineFilesTo sets it,
 * and later ToLinux calls compare against it. While none is set, every path passes that check.
 */
#include "PathMapping.h"

#include <windows.h>

#include "platform/win32/CodePage1252.h"
#include "testdriver/Paths.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Win32Paths {
namespace {

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Replaces each component that does not exist as spelled by an entry of its
// folder that matches it ignoring case; stops at the first one that has none.
std::string ResolveCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  size_t position = 0;
  if (path[0] == '/') {
    resolved = "/";
    position = 1;
  }
  // The bound includes path.size(), so a trailing slash gives one last empty component and is
  // kept: with a folder "a" on disk, "A/" becomes "a/".
  while (position <= path.size()) {
    size_t end = path.find('/', position);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(position, end - position);
    const std::string folder = resolved.empty() ? "." : resolved;
    std::string candidate = resolved;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    if (!component.empty() && component != "." && component != ".." && !Exists(candidate + component)) {
      bool found = false;
      if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
          if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            component = entry->d_name;
            found = true;
            break;
          }
        }
        closedir(dir);
      }
      // The rest keeps the caller's spelling, so a file to be created gets the name asked for:
      // with only /tmp on disk, "/TMP/New.txt" becomes "/tmp/New.txt".
      if (!found) return candidate + path.substr(position);
    }
    resolved = candidate + component;
    if (end == path.size()) break;
    position = end + 1;
  }
  return resolved;
}

// The folder file calls are confined to (absolute, without "." or ".."
// components); empty: none.
std::mutex confinementLock;
std::string confinement;

// The path made absolute against the current folder, its "." and ".."
// components folded by their text; empty when the current folder is unknown.
std::string AbsolutePath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char current[PATH_MAX];
    if (getcwd(current, sizeof(current)) == nullptr) return std::string();
    full = std::string(current) + "/" + full;
  }
  std::vector<std::string> components;
  size_t position = 0;
  while (position <= full.size()) {
    size_t end = full.find('/', position);
    if (end == std::string::npos) end = full.size();
    const std::string component = full.substr(position, end - position);
    if (component == "..") {
      // At the root ".." has nothing to remove and stays there: "/a/../../b" folds to "/b".
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    position = end + 1;
  }
  std::string folded;
  for (const std::string& component : components) folded += "/" + component;
  return folded.empty() ? "/" : folded;
}

// With "/t/s" as the folder, "/t/s/x" passes but "/t/sx" does not, as the character after the
// prefix must be '/'. An unknown current folder makes the path empty, which is refused.
bool IsInsideConfinement(const std::string& linuxPath) {
  std::lock_guard<std::mutex> lock(confinementLock);
  if (confinement.empty()) return true;
  const std::string path = AbsolutePath(linuxPath);
  return path == confinement ||
         (path.compare(0, confinement.size(), confinement) == 0 && path[confinement.size()] == '/');
}

}  // namespace

bool ToLinux(const char* windowsPath, std::string& linuxPath, DWORD* error) {
  DWORD ignored;
  if (error == nullptr) error = &ignored;
  if (windowsPath == nullptr) {
    *error = ERROR_INVALID_PARAMETER;
    return false;
  }
  // The ANSI calls' texts are in code page 1252; Linux names are UTF-8.
  std::string path = Win32StandIn::AnsiToUtf8(windowsPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // This test needs the separators already turned, so that "\\server" and "//server" are both
  // caught.
  if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
    *error = ERROR_BAD_NETPATH;
    return false;
  }
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    if (std::toupper(static_cast<unsigned char>(path[0])) != 'Z') {
      *error = ERROR_PATH_NOT_FOUND;
      return false;
    }
    path.erase(0, 2);  // "Z:\x" is "/x"; "Z:x" stays relative to the current folder
  }
  if (!IsInsideConfinement(path)) {
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  linuxPath = ResolveCase(path);
  return true;
}

std::string ToWindows(const std::string& linuxPath) {
  std::string path = Win32StandIn::Utf8ToAnsi(linuxPath);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (!path.empty() && path[0] == '\\') path.insert(0, "Z:");
  return path;
}

bool IsFullyQualified(const char* windowsPath) {
  if (windowsPath == nullptr) return false;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  // Each character is read only after the one before it proved not to be the terminator, so short
  // texts are not overrun.
  if (separator(windowsPath[0]) && separator(windowsPath[1])) return true;
  return std::isalpha(static_cast<unsigned char>(windowsPath[0])) && windowsPath[1] == ':' && separator(windowsPath[2]);
}

}  // namespace Win32Paths

namespace Win32TestDriver {

// Gives an empty string for a path that ToLinux refuses.
std::string ToLinuxPath(const std::string& windowsPath) {
  std::string linuxPath;
  return Win32Paths::ToLinux(windowsPath.c_str(), linuxPath, nullptr) ? linuxPath : std::string();
}

std::string ToWindowsPath(const std::string& linuxPath) { return Win32Paths::ToWindows(linuxPath); }

void ConfineFilesTo(const std::string& linuxFolder) {
  std::string folder;
  if (!linuxFolder.empty()) {
    // realpath follows links but fails for a folder that does not exist; its name is then only
    // folded as text.
    char* real = realpath(linuxFolder.c_str(), nullptr);
    folder = Win32Paths::AbsolutePath(real != nullptr ? real : linuxFolder);
    std::free(real);
  }
  std::lock_guard<std::mutex> lock(Win32Paths::confinementLock);
  // The root is stored as no confinement: with "/" as prefix, IsInsideConfinement would look for a
  // second '/' and refuse "/a".
  Win32Paths::confinement = folder == "/" ? std::string() : folder;
}

}  // namespace Win32TestDriver
