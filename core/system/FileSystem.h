// Folder creation, existence tests, reading whole files and opening documents
// through the shell.
#pragma once

#include <wincrt.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Pollux {
namespace CoreUtilities {

// Creates the folder and every missing parent (the path must be absolute).
// True when a folder is there afterwards, created now or before.
bool CreateFolderPath(const char* path);
// True when a file or a folder exists at the path.
bool FileExists(const char* path);
// True when the path exists and is a folder.
bool IsFolder(const char* path);
// The C runtime's status record of the path; false when it cannot be read.
bool GetFileStatus(const char* path, struct _stat* status);
// True when the path names a regular file: not a folder, a device or a pipe,
// whose reading may never end.
bool IsRegularFile(const char* path);

// What a path names, as seen by a reader that takes only regular files of a
// bounded size.
enum class EFileCheck { kRegular, kMissing, kDanglingLink, kFolder, kPipe, kDevice, kTooLarge };
// The one check every reader of outside files makes before it opens one:
// kRegular when the path names a regular file (links followed) of at most
// maxBytes, its length then in *length (when given); otherwise what it names
// instead. Opening a pipe may wait for ever for a writer, and reading a
// device may never end: anything but kRegular is refused unopened.
EFileCheck CheckRegularFile(const char* path, std::uint64_t maxBytes, std::uint64_t* length = nullptr);
// A count of bytes as error lines give a bound: "16 MiB", "1 GiB" for whole
// mebibytes or gibibytes, else "1000 bytes".
std::string DescribeByteCount(std::uint64_t bytes);
// Why a file was refused, for the error line that follows its name and a
// colon: "a pipe, not a regular file", "file larger than 16 MiB", "file does
// not exist", ... (maxBytes: the bound the check was made with).
std::string DescribeFileCheck(EFileCheck check, std::uint64_t maxBytes);

// The path of the file or folder the path leads to, with every symbolic link
// and "." or ".." component resolved, as the system finds it ("X:\..." or
// "\\server\share\..."); false (and the text emptied) when nothing is
// there to open.
bool GetFinalPath(const char* path, std::string& finalPath);

enum class EReadFileResult { kRead, kMissing, kNotRegular, kTooLarge, kFailed };
// Reads the regular file at the path whole into bytes when it holds at most
// maxBytes (CheckRegularFile decides before it is opened); anything else
// leaves bytes empty and tells why.
EReadFileResult ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes);
// Asks the shell to open a file, folder or web address with its associated
// application; true when the shell reports success.
bool OpenWithShell(const char* pathOrAddress);

}  // namespace CoreUtilities
}  // namespace Pollux
