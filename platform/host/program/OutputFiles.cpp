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

ReplacementFile::~ReplacementFile() {
  if (file_ >= 0) {
    close(file_);
    unlink(temporary_.c_str());
  }
}

bool ReplacementFile::Create(std::string& error) {
  const size_t slash = path_.rfind('/');
  temporary_ = FolderOf(path_) + "/." + path_.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  struct stat status;
  previous_ = stat(path_.c_str(), &status) == 0;
  const mode_t mode = NewFileMode(path_);
  file_ = mkstemp(&temporary_[0]);
  if (file_ < 0 || fchmod(file_, mode) != 0) {
    const int failure = errno;
    if (file_ >= 0) {
      close(file_);
      unlink(temporary_.c_str());
      file_ = -1;
    }
    error = "cannot write " + path_ + ": " + WriteFailureReason(failure);
    return false;
  }
  return true;
}

bool ReplacementFile::Commit(bool sync, int failure, std::string& error) {
  if (file_ < 0) {
    error = "cannot write " + path_ + ": the file was not made";
    return false;
  }
  if (failure == 0 && sync && fsync(file_) != 0) failure = errno;
  if (close(file_) != 0 && failure == 0) failure = errno;
  file_ = -1;
  if (failure == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary_.c_str());
    error = "cannot write " + path_ + ": " + WriteFailureReason(failure) +
            (previous_ ? "; the file there was left as it was" : "");
    return false;
  }
  if (sync) {
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  ReplacementFile file(path);
  if (!file.Create(error)) return false;
  const int failure = WriteAll(file.Descriptor(), bytes) ? 0 : errno;
  return file.Commit(true, failure, error);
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
