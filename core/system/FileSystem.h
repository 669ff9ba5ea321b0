// Folder creation, existence tests and opening documents through the shell.
#pragma once

#include <wincrt.h>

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
// Asks the shell to open a file, folder or web address with its associated
// application; true when the shell reports success.
bool OpenWithShell(const char* pathOrAddress);

}  // namespace CoreUtilities
}  // namespace Pollux
