// Each host stand-in library maps its Windows name onto its own file when it
// is loaded, so that LoadLibraryA and GetModuleHandleA find it by that name.
#pragma once

#include "testdriver/Modules.h"

#include <dlfcn.h>

#include <string>

namespace HostStandIn {

inline std::string FileOfLibraryHolding(const void* address) {
  Dl_info info;
  return dladdr(address, &info) && info.dli_fname ? std::string(info.dli_fname) : std::string();
}

// Maps the name onto the library that holds the given address.
inline void MapOwnName(const char* windowsName, const void* addressInside) {
  const std::string file = FileOfLibraryHolding(addressInside);
  if (!file.empty()) Win32TestDriver::MapLibraryName(windowsName, file);
}

}  // namespace HostStandIn
