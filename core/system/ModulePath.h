// The module handle and full file name of the library that holds this code,
// or of the host program.
#pragma once

#include <windows.h>

namespace Pollux {
namespace CoreUtilities {

struct ModulePath {
  HMODULE handle = nullptr;
  char* path = nullptr;  // owned (array new), null when unknown

  ModulePath() = default;
  ModulePath(const ModulePath&) = delete;
  ModulePath& operator=(const ModulePath&) = delete;
  ~ModulePath();
};

// The module holding this library, found from an address inside it.
void ConstructModulePath(ModulePath& module);
// The host program's main module.
void ConstructHostModulePath(ModulePath& module);
HMODULE GetModulePathHandle(const ModulePath& module);
// The full path; an empty text when unknown.
const char* GetModulePathText(const ModulePath& module);
// The part of the path after its last '\' (the whole path without one).
const char* GetModulePathFileName(const ModulePath& module);
void DestroyModulePath(ModulePath& module);

}  // namespace CoreUtilities
}  // namespace Pollux
