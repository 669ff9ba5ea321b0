/*
 * Fills a ModulePath with a module handle and the path Windows reports for it. The two Construct
 * functions obtain the handle in different ways and pass it to Store, which first releases the
 * earlier content, so one record can be filled repeatedly. When the path is unknown or does not
 * fit the buffer, the handle is kept and the path stays null, which the text getters turn into an
 * empty text.
 */
#include "core/system/ModulePath.h"

#include <cstring>

namespace Pollux {
namespace CoreUtilities {
namespace {

const DWORD kPathBufferSize = 2048;

void AnAddressInThisLibrary() {}

void Store(ModulePath& module, HMODULE handle) {
  DestroyModulePath(module);
  module.handle = handle;
  char* buffer = new char[kPathBufferSize];
  const DWORD length = GetModuleFileNameA(handle, buffer, kPathBufferSize);
  if (length == 0 || length >= kPathBufferSize) {  // unknown, or cut short
    delete[] buffer;
    return;
  }
  module.path = buffer;
}

}  // namespace

ModulePath::~ModulePath() { DestroyModulePath(*this); }

void ConstructModulePath(ModulePath& module) {
  MEMORY_BASIC_INFORMATION info;
  HMODULE handle = nullptr;
  // For code mapped by the loader, the allocation base is the module's load address, and Windows
  // uses that address as the module handle.
  if (VirtualQuery(reinterpret_cast<LPCVOID>(&AnAddressInThisLibrary), &info, sizeof info) == sizeof info) {
    handle = static_cast<HMODULE>(info.AllocationBase);
  }
  if (handle == nullptr) {  // a null handle would name the program instead
    DestroyModulePath(module);
    return;
  }
  Store(module, handle);
}

void ConstructHostModulePath(ModulePath& module) { Store(module, GetModuleHandleA(nullptr)); }

HMODULE GetModulePathHandle(const ModulePath& module) { return module.handle; }

const char* GetModulePathText(const ModulePath& module) { return module.path ? module.path : ""; }

const char* GetModulePathFileName(const ModulePath& module) {
  const char* path = GetModulePathText(module);
  const char* separator = std::strrchr(path, '\\');
  return separator ? separator + 1 : path;
}

void DestroyModulePath(ModulePath& module) {
  delete[] module.path;
  module.path = nullptr;
  module.handle = nullptr;
}

}  // namespace CoreUtilities
}  // namespace Pollux
