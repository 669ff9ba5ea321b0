/*
 * Supplies Microsoft C runtime calls on top of their Linux counterparts. The calls that take a
 * path first turn it into a Linux path through MapPath and stop there, with errno set, if that
 * fails. The errno_t functions hand the error code back as their result, while the int functions
 * return -1 and leave the code in errno.
 */
#include "PathMapping.h"

#include <direct.h>
#include <io.h>
#include <windows.h>
#include <wincrt.h>

#include <cerrno>
#include <string>
#include <sys/random.h>
#include <unistd.h>

namespace {

// Maps the path, or sets errno and returns false.
bool MapPath(const char* windowsPath, std::string& linuxPath) {
  DWORD error;
  if (Win32Paths::ToLinux(windowsPath, linuxPath, &error)) return true;
  // An invalid parameter becomes EINVAL; every other mapping failure is reported as a path that
  // does not exist.
  errno = error == ERROR_INVALID_PARAMETER ? EINVAL : ENOENT;
  return false;
}

}  // namespace

errno_t fopen_s(FILE** file, const char* fileName, const char* mode) {
  // Without a place for the stream nothing can be stored, so this test comes before *file is
  // cleared. From then on each failure leaves the caller with a null stream.
  if (file == nullptr) return EINVAL;
  *file = nullptr;
  if (fileName == nullptr || mode == nullptr) return EINVAL;
  std::string path;
  if (!MapPath(fileName, path)) return errno;
  std::string linuxMode;
  for (const char* c = mode; *c && *c != ','; ++c) {  // ",ccs=..." names an encoding: not supported
    // Linux makes no difference between text and binary streams, so 't' is dropped and the rest
    // passes through: "rt,ccs=UTF-8" becomes "r".
    if (*c != 't') linuxMode += *c;
  }
  *file = std::fopen(path.c_str(), linuxMode.c_str());
  return *file ? 0 : errno;
}

int _stat(const char* path, struct _stat* buffer) {
  std::string linuxPath;
  if (buffer == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (!MapPath(path, linuxPath)) return -1;
  struct stat status;
  // The buffer is written only after this succeeds, so a failed call leaves it as it was.
  if (stat(linuxPath.c_str(), &status) != 0) return -1;
  *buffer = {};
  buffer->st_dev = static_cast<unsigned int>(status.st_dev);
  buffer->st_ino = static_cast<unsigned short>(status.st_ino);
  unsigned short mode = 0;
  // Pipes and sockets read as pipes, devices as character devices: neither
  // is a file that could be read whole.
  if (S_ISDIR(status.st_mode))
    mode |= _S_IFDIR | _S_IEXEC;
  else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
    mode |= _S_IFCHR;
  else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
    mode |= _S_IFIFO;
  else
    mode |= _S_IFREG;
  if (status.st_mode & S_IRUSR) mode |= _S_IREAD;
  if (status.st_mode & S_IWUSR) mode |= _S_IWRITE;
  buffer->st_mode = mode;
  buffer->st_nlink = static_cast<short>(status.st_nlink);
  buffer->st_size = static_cast<long long>(status.st_size);
  buffer->st_atime = status.st_atime;
  buffer->st_mtime = status.st_mtime;
  buffer->st_ctime = status.st_ctime;
  return 0;
}

int _fileno(FILE* stream) {
  if (stream == nullptr) {
    errno = EINVAL;
    return -1;
  }
  return fileno(stream);
}

errno_t rand_s(unsigned int* randomValue) {
  if (randomValue == nullptr) return EINVAL;
  unsigned int value = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&value);
  size_t done = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop adds
  // to what it has. *randomValue is written only once all bytes are in.
  while (done < sizeof value) {
    const ssize_t got = getrandom(bytes + done, sizeof value - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return EINVAL;
    done += static_cast<size_t>(got);
  }
  *randomValue = value;
  return 0;
}

int _commit(int descriptor) { return fsync(descriptor); }

int _access(const char* path, int mode) {
  std::string linuxPath;
  if (!MapPath(path, linuxPath)) return -1;
  // Only the bits 2 (write) and 4 (read) are accepted: 6 asks for both, and 0 leaves F_OK, which
  // tests existence alone.
  if (mode & ~6) {
    errno = EINVAL;
    return -1;
  }
  int linuxMode = F_OK;
  if (mode & 2) linuxMode |= W_OK;
  if (mode & 4) linuxMode |= R_OK;
  return access(linuxPath.c_str(), linuxMode);
}

int _mkdir(const char* path) {
  std::string linuxPath;
  if (!MapPath(path, linuxPath)) return -1;
  return mkdir(linuxPath.c_str(), 0777);
}
