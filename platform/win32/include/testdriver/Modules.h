// The stand-in's library name map: Windows library names (the host's DLLs)
// onto the Linux libraries that stand in for them. Empty until the host
// stand-in fills it.
#pragma once

#include <string>

namespace Win32TestDriver {

// Names compare ignoring case; a name without an extension means name.dll.
// The Linux side is a path or a name the dynamic loader finds (a soname).
void MapLibraryName(const std::string& windowsName, const std::string& linuxLibrary);
void ClearLibraryNameMap();

}  // namespace Win32TestDriver
