// The stand-in's library name map: Windows library names (the host's DLLs)
// onto the Linux libraries that stand in for them. Empty until the host
// stand-in fills it. And the ordinal table through which a library exports
// functions by number.
#pragma once

#include <windef.h>
#include <winbase.h>

#include <string>

namespace Win32TestDriver {

// Names compare ignoring case; a name without an extension means name.dll.
// The Linux side is a path or a name the dynamic loader finds (a soname).
void MapLibraryName(const std::string& windowsName, const std::string& linuxLibrary);
void UnmapLibraryName(const std::string& windowsName);
void ClearLibraryNameMap();

// Reads the version text of a file (both Linux paths, the file's as
// GetModuleFileNameA names it) from linuxText instead of the text beside it,
// so that a test can change a shared file's version (the test program's own)
// without touching what other processes read. An empty linuxText ends it.
void RedirectVersionText(const std::string& linuxFile, const std::string& linuxText);

}  // namespace Win32TestDriver

// A library that exports functions by ordinal exports, under the C name
// WIN32_ORDINAL_TABLE_NAME, an array of these ended by an entry with ordinal 0.
// GetProcAddress(module, MAKEINTRESOURCEA(n)) answers from the module's own table.
struct Win32OrdinalExport {
  WORD ordinal;
  FARPROC address;
};

#define WIN32_ORDINAL_TABLE_NAME "Win32StandInOrdinalTable"

// Names a Linux library cannot export (decorated names such as
// "_DsiIsPresto@8": '@' marks a symbol version there) are exported through
// an array of these under the C name WIN32_NAME_TABLE_NAME, ended by an entry
// with a null name. GetProcAddress(module, name) looks in the module's own
// table first, by exact text, then at the library's exported symbols.
struct Win32NamedExport {
  const char* name;
  FARPROC address;
};

#define WIN32_NAME_TABLE_NAME "Win32StandInNameTable"
