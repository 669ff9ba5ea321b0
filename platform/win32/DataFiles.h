// Libraries loaded as data files (LoadLibraryExA): their handles are odd
// serial numbers, never addresses, and FreeLibrary gives them back here.
#pragma once

#include <windef.h>

namespace Win32DataFiles {

// True (and the handle is gone) when module is a live data-file handle.
bool Release(HMODULE module);

}  // namespace Win32DataFiles
