#include "host/library/dsp/DSPManagerAccess.h"

#include <windows.h>

namespace {

IUnknown* g_dspManagerInterface = nullptr;

// GetDSPManager of the host's DSP manager library, loaded by name the first
// time and kept loaded.
GetDSPManagerProc FindGetDSPManager() {
  static GetDSPManagerProc function = nullptr;
  if (function == nullptr) {
    HMODULE library = LoadLibraryA(kDSPManagerLibraryName);
    if (library == nullptr) return nullptr;
    FARPROC entry = GetProcAddress(library, kGetDSPManagerName);
    if (entry == nullptr) {
      FreeLibrary(library);
      return nullptr;
    }
    function = reinterpret_cast<GetDSPManagerProc>(reinterpret_cast<void (*)()>(entry));
  }
  return function;
}

}  // namespace

IUnknown* GetDSPManagerInterface() {
  if (g_dspManagerInterface != nullptr) return g_dspManagerInterface;
  GetDSPManagerProc getDSPManager = FindGetDSPManager();
  IUnknown* manager = getDSPManager != nullptr ? getDSPManager() : nullptr;
  if (manager == nullptr) return nullptr;
  void* found = nullptr;
  if (SUCCEEDED(manager->QueryInterface(IID_DSPManagerInterface, &found)) && found != nullptr) {
    g_dspManagerInterface = static_cast<IUnknown*>(found);
    g_dspManagerInterface->Release();  // the query's reference: the manager keeps the object
  }
  manager->Release();
  return g_dspManagerInterface;
}
