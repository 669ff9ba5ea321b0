// Kernel: moving and renaming files (the SDK declares these in winbase.h).
#pragma once

#include <windef.h>
#include <winerror.h>

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif

#define MOVEFILE_REPLACE_EXISTING 0x00000001u

// Moves or renames a file or folder in one step. An existing target file is
// replaced only with MOVEFILE_REPLACE_EXISTING (otherwise the call fails with
// ERROR_ALREADY_EXISTS); a folder is never replaced (ERROR_ACCESS_DENIED).
// A missing source fails with ERROR_FILE_NOT_FOUND, a move to another file
// system with ERROR_NOT_SAME_DEVICE. MOVEFILE_REPLACE_EXISTING is the one
// flag supported: others fail with ERROR_INVALID_PARAMETER, as does a null
// target.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
