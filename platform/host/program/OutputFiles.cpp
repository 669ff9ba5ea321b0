/*
 * Writes output so that a regular file is replaced whole or not at all. ResolveOutputTarget
 * follows links and sorts the path into new file, regular file or stream. OutputFile::Create then
 * opens a stream directly, or else a temporary file beside the target, which Commit renames over
 * it. Until that rename the old file is untouched; a failed Commit, Abandon or the destructor
 * removes the temporary file. A descriptor of -1 marks an output that is not open, so nothing is
 * closed or removed twice.
 */
#include "platform/host/program/OutputFiles.h"

#include "platform/host/program/InputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash in first place is the root folder itself: "/a.wav" gives "/", where cutting before the
  // slash would give an empty path. "out/a.wav" gives "out".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes every byte, going on after interruptions; false with errno set.
bool WriteAll(int file, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // The system may take fewer bytes than offered: if 4 of 10 are written, the next round offers
    // the remaining 6 from offset 4.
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
  // The mask can only be read by setting another, so it is put back at once. With a mask of 022 a
  // new file gets 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// What a symbolic link holds, as written.
std::string LinkText(const std::string& path) {
  char text[PATH_MAX];
  // readlink adds no terminating zero, so the text is built from the length it answers.
  const ssize_t length = readlink(path.c_str(), text, sizeof text - 1);
  return length < 0 ? std::string("?") : std::string(text, static_cast<size_t>(length));
}

}  // namespace

std::string WriteFailureReason(int error) {
  switch (error) {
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
      // "No space left on device" and the like, as the system says them.
      return std::strerror(error);
  }
}

bool ResolveOutputTarget(const std::string& path, OutputTarget& target, std::string& error) {
  target = OutputTarget();
  target.file = path;
  struct stat status;
  // lstat looks at the link itself. With stat, a link that leads nowhere would give ENOENT and
  // pass for a new file.
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return true;  // a new file; its folder is checked when it is made
    error = "cannot write " + path + ": " + WriteFailureReason(errno);
    return false;
  }
  std::string shown = path;
  if (S_ISLNK(status.st_mode)) {
    const std::string to = LinkText(path);
    // Overwrites status with that of the link's destination, which the checks below then judge.
    if (stat(path.c_str(), &status) != 0) {
      const int failure = errno;
      error = "cannot write " + path + ": it is a link to " + to +
              (failure == ENOENT ? ", which does not exist"
                                 : ", which cannot be followed (" + std::string(std::strerror(failure)) + ")");
      return false;
    }
    // A file is replaced where the link leads; a stream is opened through
    // the link (which may be one of the system's own, /dev/stdout to a pipe).
    if (S_ISREG(status.st_mode)) {
      // Renaming onto the link's own path would replace the link and leave the file it leads to
      // unchanged. With a null buffer realpath allocates the result, which has to be freed.
      char* resolved = realpath(path.c_str(), nullptr);
      if (resolved == nullptr) {
        error = "cannot write " + path + ": it is a link to " + to + ", which cannot be followed (" +
                std::strerror(errno) + ")";
        return false;
      }
      target.file = resolved;
      std::free(resolved);
    }
    shown = path + " (a link to " + to + ")";
  }
  if (S_ISREG(status.st_mode)) {
    target.kind = OutputTarget::Kind::kRegularFile;
  } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
    target.kind = OutputTarget::Kind::kStream;
  } else if (S_ISDIR(status.st_mode)) {
    error = "cannot write " + shown + ": " + WriteFailureReason(EISDIR);
    return false;
  } else {
    error = "cannot write " + shown + ": it is " + FileKindName(status.st_mode) + ", not a file to write";
    return false;
  }
  return true;
}

// An open descriptor here means that neither Commit nor Abandon finished the output, so the
// half-written temporary file goes.
OutputFile::~OutputFile() {
  if (file_ >= 0) {
    close(file_);
    if (!IsStream()) unlink(temporary_.c_str());
  }
}

bool OutputFile::Create(std::string& error) {
  if (!ResolveOutputTarget(path_, target_, error)) return false;
  if (IsStream()) {
    // Straight through: no new file, no rename. A FIFO's open waits for its
    // reader, as a shell's redirection does.
    do {
      file_ = open(target_.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (file_ < 0 && errno == EINTR);
    if (file_ < 0) {
      error = "cannot write " + path_ + ": " + WriteFailureReason(errno);
      return false;
    }
    return true;
  }
  const std::string& file = target_.file;
  const size_t slash = file.rfind('/');
  // The temporary file lies in the target's own folder because rename cannot cross file systems.
  // "out/a.wav" is written as "out/.a.wav." with six characters chosen by mkstemp.
  temporary_ = FolderOf(file) + "/." + file.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const mode_t mode = NewFileMode(file);
  // mkstemp writes the chosen name back into temporary_, which the later rename and unlink use. It
  // creates the file for the owner alone, so the mode has to be set separately.
  file_ = mkstemp(&temporary_[0]);
  if (file_ < 0 || fchmod(file_, mode) != 0) {
    // Saved before close and unlink, which may change errno.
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

// failure is the errno of earlier writing, or 0. The first error is the one reported, and the file
// is closed in either case.
bool OutputFile::Commit(bool sync, int failure, std::string& error) {
  if (file_ < 0) {
    error = "cannot write " + path_ + ": the file was not made";
    return false;
  }
  if (IsStream()) {
    if (close(file_) != 0 && failure == 0) failure = errno;
    // The number may soon belong to another file, so the destructor must not close it again.
    file_ = -1;
    if (failure == 0) return true;
    error = FailureText(WriteFailureReason(failure));
    return false;
  }
  // The contents have to reach the disk before the rename does, or a crash could leave the new
  // name on an incomplete file.
  if (failure == 0 && sync && fsync(file_) != 0) failure = errno;
  // Some file systems report a failed write only on closing, so this is checked before the old
  // file is replaced.
  if (close(file_) != 0 && failure == 0) failure = errno;
  file_ = -1;
  if (failure == 0 && rename(temporary_.c_str(), target_.file.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary_.c_str());
    error = FailureText(WriteFailureReason(failure));
    return false;
  }
  if (sync) {
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(target_.file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open or sync the folder does not count as a
    // failure.
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  return true;
}

// Ends the output without touching the target. A later Commit finds no open file and answers
// false.
void OutputFile::Abandon(const std::string& reason, std::string& error) {
  if (file_ >= 0) {
    close(file_);
    if (!IsStream()) unlink(temporary_.c_str());
    file_ = -1;
  }
  error = FailureText(reason);
}

std::string OutputFile::FailureText(const std::string& reason) const {
  // The promise holds because only the temporary file was written. A stream may already have
  // passed on part of the data, so it gets no such words.
  return "cannot write " + path_ + ": " + reason +
         (target_.kind == OutputTarget::Kind::kRegularFile ? "; the file there was left as it was" : "");
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  OutputFile file(path);
  if (!file.Create(error)) return false;
  // errno is read straight after the failed write. Commit is called even then, since it removes
  // the temporary file and makes the message.
  const int failure = WriteAll(file.Descriptor(), bytes) ? 0 : errno;
  return file.Commit(true, failure, error);
}

// Creates nothing: a stream needs write permission on itself, a new file on its folder, and an
// existing file on both. The answer holds for this moment only, so Create can still fail later.
bool CheckOutputCanBeCreated(const std::string& path, std::string& error) {
  OutputTarget target;
  if (!ResolveOutputTarget(path, target, error)) return false;
  int failure = 0;
  // Replacing by rename asks only for permission on the folder, so a read-only file is noticed
  // through this test alone.
  if (target.kind != OutputTarget::Kind::kNewFile && access(target.file.c_str(), W_OK) != 0) {
    failure = errno;
  } else if (target.kind != OutputTarget::Kind::kStream && access(FolderOf(target.file).c_str(), W_OK | X_OK) != 0) {
    failure = errno;
  }
  if (failure == 0) return true;
  error = "cannot write " + path + ": " + WriteFailureReason(failure);
  return false;
}
