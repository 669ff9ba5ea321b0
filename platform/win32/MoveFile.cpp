/*
 * Renames a file or folder through a single renameat2 call on the mapped Linux paths, after checks
 * that pick the Win32 error for a missing source or a folder in the way.
 */
#include "KernelObjects.h"
#include "PathMapping.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

using namespace Win32Kernel;

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (newFileName == nullptr || (flags & ~MOVEFILE_REPLACE_EXISTING) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string source;
  std::string target;
  DWORD error;
  if (!Win32Paths::ToLinux(existingFileName, source, &error) || !Win32Paths::ToLinux(newFileName, target, &error)) {
    SetLastError(error);
    return FALSE;
  }
  struct stat status;
  if (lstat(source.c_str(), &status) != 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  struct stat targetStatus;
  const bool targetExists = lstat(target.c_str(), &targetStatus) == 0;
  // A Linux rename may replace an empty folder with another folder, so a folder target is refused
  // here even with the replace flag; equal device and inode mean it is the source itself.
  if (targetExists && S_ISDIR(targetStatus.st_mode) &&
      !(targetStatus.st_dev == status.st_dev && targetStatus.st_ino == status.st_ino)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Without the flag the target must not exist, checked by the rename itself.
  const unsigned int renameFlags = (flags & MOVEFILE_REPLACE_EXISTING) != 0 ? 0 : RENAME_NOREPLACE;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), renameFlags) != 0) {
    // A rename cannot cross file systems, and no copy is tried instead.
    SetLastError(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
