// DSP code: "DSPCODE" resources of a module or of a named file.
#pragma once

#include <windows.h>

#include <cstdint>

// The resource's data (alive with the module) and its size when asked; null
// when it is missing or cannot be loaded.
const void* LoadDSPCodeResource(HMODULE module, int number, uint32_t* size);
// Copies at most maxBytes of the named file's resource into destination and
// gives its full size; false when the file or the resource is missing.
bool LoadDSPCodeResourceFromFile(const char* path, int number, uint32_t* size, uint32_t maxBytes, void* destination);
