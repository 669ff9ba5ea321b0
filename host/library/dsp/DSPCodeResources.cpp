/*
 * Ties the general module and file resource loaders to one fixed resource type, so callers pick a
 * piece of DSP code by number.
 */
#include "host/library/dsp/DSPCodeResources.h"

#include "host/library/module/ModuleFiles.h"

namespace {
const char kDSPCodeType[] = "DSPCODE";
}

const void* LoadDSPCodeResource(HMODULE module, int number, uint32_t* size) {
  return LoadModuleResource(module, kDSPCodeType, number, size);
}

bool LoadDSPCodeResourceFromFile(const char* path, int number, uint32_t* size, uint32_t maxBytes, void* destination) {
  return LoadFileResource(path, kDSPCodeType, number, size, maxBytes, destination);
}
