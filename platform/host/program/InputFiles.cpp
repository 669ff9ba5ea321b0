/*
 * Reads a whole file into memory, but only a regular one and only up to the caller's limit. The
 * file is opened first and then judged through its descriptor, so the kind and size belong to the
 * very file that is read. The size is checked once before reading and again with each block. On
 * failure the result is left empty and the reason names the path.
 */
#include "platform/host/program/InputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The mask drops the permission bits, so a folder of mode 040755 compares equal to S_IFDIR.
std::string FileKindName(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR:
      return "a folder";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFSOCK:
      return "a socket";
    case S_IFLNK:
      return "a symbolic link";
    default:
      return "a regular file";
  }
}

namespace {

// Whole mebibytes are shortened, so 67108864 gives "64 MiB" while 1500 stays "1500 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadWholeRegularFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
  bytes.clear();
  // Without blocking, so that opening a FIFO cannot wait for a writer; its
  // kind is read from what was opened, not from the name again.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (fstat(file, &status) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    close(file);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "cannot read " + path + ": it is " + FileKindName(status.st_mode) + ", not a regular file";
    close(file);
    return false;
  }
  const std::string tooLarge = "cannot read " + path + ": it is larger than " + SizeText(maxBytes);
  if (static_cast<uint64_t>(status.st_size) > maxBytes) {
    error = tooLarge;
    close(file);
    return false;
  }
  // The file may grow while it is read: never more than the bound.
  char block[65536];
  int failure = 0;
  for (;;) {
    const ssize_t count = read(file, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    // Kept aside because close may overwrite errno before the message is made.
    if (count < 0) failure = errno;
    if (count <= 0) break;
    // bytes never exceeds maxBytes, so the subtraction cannot wrap, as a sum might.
    if (static_cast<size_t>(count) > maxBytes - bytes.size()) {
      close(file);
      bytes.clear();
      error = tooLarge;
      return false;
    }
    bytes.append(block, static_cast<size_t>(count));
  }
  close(file);
  if (failure != 0) {
    bytes.clear();
    error = "cannot read " + path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}
