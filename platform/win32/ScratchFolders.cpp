/*
 * Creates uniquely named temporary folders and deletes folder trees, contents first, since rmdir
 * takes only empty folders.
 */
#include "testdriver/Paths.h"

#include <cstdlib>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Win32TestDriver {

std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tracewell-XXXXXX";
  // mkdtemp writes the unique name over the X's, so pattern is the folder's path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder in " + pattern);
  return pattern;
}

void RemoveFolderTree(const std::string& linuxPath) {
  struct stat status;
  // lstat keeps a symbolic link from being followed: the link goes, its target stays.
  if (lstat(linuxPath.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode)) {
    if (DIR* dir = opendir(linuxPath.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") RemoveFolderTree(linuxPath + "/" + name);
      }
      closedir(dir);
    }
    rmdir(linuxPath.c_str());
  } else {
    unlink(linuxPath.c_str());
  }
}

}  // namespace Win32TestDriver
