// Module resources and libraries loaded as data files.
//
// A file's resources live beside it in a folder named after the file with
// ".resources" appended: one file per resource at <type>\<name>, where types
// and names given as numbers (MAKEINTRESOURCE) are written in decimal and
// names compare without regard to case. The build writes that folder.
#pragma once

#include <windef.h>

// A resource, or an export, named by a 16-bit number instead of a text.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// A module's manifest: resource type RT_MANIFEST, named 1 for a program's own
// and 2 for the one a library's isolation-aware calls use.
#define RT_MANIFEST MAKEINTRESOURCEA(24)
#define CREATEPROCESS_MANIFEST_RESOURCE_ID MAKEINTRESOURCEA(1)
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID MAKEINTRESOURCEA(2)

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002u
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020u
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040u

// Flags 0: LoadLibraryA. A data-file flag opens any existing file for its
// resources only: nothing of it runs, and the handle (odd, as on Windows)
// serves the resource calls and FreeLibrary. Other flags fail with
// ERROR_INVALID_PARAMETER, the reserved argument must be null.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags);

// A null module is the program. Missing resources fail with
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The data stays in memory while the process runs; there is nothing to free.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
