/*
 * Finds the module that holds this code from the address of one of its own functions, then has the
 * module helpers read that file's version or legal notice.
 */
#include "host/library/module/LibraryVersion.h"

#include <cstdio>

#include "host/library/module/ModuleFiles.h"

namespace {

// The module this library is linked into.
HMODULE OwnModule() {
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(reinterpret_cast<LPCVOID>(&FormatLibraryVersion), &info, sizeof info) != sizeof info) {
    return nullptr;
  }
  // The allocation base of a mapped image is its load address, which is also its module handle.
  return static_cast<HMODULE>(info.AllocationBase);
}

}  // namespace

void ClearLibraryVersion(SLibraryVersion& version) { version = SLibraryVersion{0, 0, 0, 0}; }

void FormatLibraryVersion(char* destination) {
  SLibraryVersion version;
  ClearLibraryVersion(version);
  uint16_t numbers[4];
  HMODULE module = OwnModule();
  if (module != nullptr && GetModuleFileVersion(module, numbers)) {
    version = SLibraryVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
  }
  // Four 16-bit numbers need at most 4 * 5 digits, 3 dots and a terminator: exactly the 24
  // characters of kLibraryVersionTextSize.
  std::snprintf(destination, kLibraryVersionTextSize, "%d.%d.%d.%d", version.major, version.minor, version.build,
                version.revision);
}

bool CopyLibraryLegalNotice(char* destination, size_t size) {
  HMODULE module = OwnModule();
  if (module == nullptr || destination == nullptr || size == 0) return false;
  GetModuleLegalNotice(module, destination, size);
  return destination[0] != '\0';
}
