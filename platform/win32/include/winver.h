// Version information of files.
//
// A file's version block is a text file beside it, named after the file with
// ".version" appended, that the build writes: one "Key=Value" per line.
// FileVersion and ProductVersion ("a.b.c.d") fill the fixed record;
// Translation ("0409 04b0", language then code page, both in hex; this one
// when absent) names the one string table, which holds every other key.
// Empty lines and lines starting with '#' are skipped.
#pragma once

#include <windef.h>

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_DLL 0x00000002u

// The size of the file's version block; 0 when the file is missing
// (ERROR_FILE_NOT_FOUND), has no version file (ERROR_RESOURCE_TYPE_NOT_FOUND)
// or an unreadable one (ERROR_INVALID_DATA). *handle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the block into data, which must hold the size above
// (ERROR_INSUFFICIENT_BUFFER otherwise).
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\" gives the fixed record, "\VarFileInfo\Translation" the translations
// (language and code page, 16 bits each), "\StringFileInfo\llllcccc\Key" a
// string (length in characters, the terminator included). The pointer is into
// the block.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
