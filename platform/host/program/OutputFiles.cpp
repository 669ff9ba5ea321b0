#include "platform/host/program/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes every byte, going on after interruptions; false with errno set.
bool WriteAll(int file, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// The permissions of a new file: those of the file it replaces, else those a
// plain create would give.
mode_t NewFileMode(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
      return "disk full";
    case EFBIG:
      return "file too large";
    case EDQUOT:
      return "disk quota exceeded";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only file system";
    case ENOENT:
    case ENOTDIR:
      return "no such folder";
    case EISDIR:
      return "a folder is in the way";
    default:
      return std::strerror(error);
  }
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const size_t slash = path.rfind('/');
  std::string temporary = FolderOf(path) + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  struct stat status;
  const bool previous = stat(path.c_str(), &status) == 0;
  const mode_t mode = NewFileMode(path);
  const int file = mkstemp(&temporary[0]);
  if (file < 0) {
    error = "cannot write " + path + ": " + WriteFailureReason(errno);
    return false;
  }
  bool written = fchmod(file, mode) == 0 && WriteAll(file, bytes) && fsync(file) == 0;
  int failure = written ? 0 : errno;
  if (close(file) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (written && rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    failure = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    error = "cannot write " + path + ": " + WriteFailureReason(failure) +
            (previous ? "; the file there was left as it was" : "");
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

bool CheckOutputCanBeCreated(const std::string& path, std::string& error) {
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;
  int failure = 0;
  if (exists && S_ISDIR(status.st_mode)) {
    failure = EISDIR;
  } else if (exists && access(path.c_str(), W_OK) != 0) {
    failure = errno;
  } else if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0) {
    failure = errno;
  }
  if (failure == 0) return true;
  error = "cannot write " + path + ": " + WriteFailureReason(failure);
  return false;
}
