// The plug-in's resource file made current around resource reads. Each push
// opens the file on first use and makes it current, answering the file that
// was current before; the matching pop makes that one current again and
// closes the plug-in's file when no use is left.
#pragma once

#include "HostTypes.h"

#include <cstdint>

// Throws CDAEError -7400 when the file cannot be opened (nothing to pop then).
int16_t PushPlugInResourceFile();
void PopPlugInResourceFile(int16_t previous);

// Pushes and pops for the lifetime of a scope.
class CPlugInResourceFileScope {
 public:
  CPlugInResourceFileScope() : previous_(PushPlugInResourceFile()) {}
  ~CPlugInResourceFileScope() { PopPlugInResourceFile(previous_); }
  CPlugInResourceFileScope(const CPlugInResourceFileScope&) = delete;
  CPlugInResourceFileScope& operator=(const CPlugInResourceFileScope&) = delete;

 private:
  int16_t previous_;
};

// The library's module handle, written into a one-word record.
struct SPlugInModuleRecord {
  HMODULE module;
};
void GetPlugInModuleHandle(SPlugInModuleRecord* record);

// The same bracket for code outside the class library.
extern "C" {
int16_t PushPlugInResourceFileC();
void PopPlugInResourceFileC(int16_t previous);
}
