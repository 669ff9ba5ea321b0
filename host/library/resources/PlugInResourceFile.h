// The plug-in's resource file made current around resource reads: a push opens
// it on first use and makes it current, the matching pop makes the previous
// file current again and closes the plug-in's file when nobody uses it.
#pragma once

#include "HostTypes.h"

#include <cstdint>

// Makes the plug-in's file current and answers the file that was current
// before; throws CDAEError -7400 (and changes nothing) when it cannot be opened.
int16_t PushPlugInResourceFile();
// Gives back one use and makes the given file current again.
void PopPlugInResourceFile(int16_t previous);

extern "C" {
int16_t PushPlugInResourceFileC();
void PopPlugInResourceFileC(int16_t previous);
}

// Writes the library's module handle into a one-word record.
void GetPlugInModuleHandle(HMODULE* module);

// The plug-in's file current for one scope; pops on every path out of it.
class PlugInResourceFileScope {
 public:
  PlugInResourceFileScope() : previous_(PushPlugInResourceFile()) {}
  ~PlugInResourceFileScope() { PopPlugInResourceFile(previous_); }
  PlugInResourceFileScope(const PlugInResourceFileScope&) = delete;
  PlugInResourceFileScope& operator=(const PlugInResourceFileScope&) = delete;

 private:
  int16_t previous_;
};
