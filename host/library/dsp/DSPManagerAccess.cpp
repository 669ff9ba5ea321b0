#include "host/library/dsp/DSPManagerAccess.h"

#include <windows.h>

const IID IID_DSPManagerInterface = {0x27B87CA0, 0x2294, 0x11D2, {0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16}};

namespace {

IUnknown* g_dspManagerInterface = nullptr;

typedef IUnknown* (*GetDSPManagerFunction)();

// GetDSPManager of the host's DSP manager library, loaded by name the first
// time and kept loaded.
GetDSPManagerFunction FindGetDSPManager() {
  static GetDSPManagerFunction function = nullptr;
  if (function == nullptr) {
    HMODULE library = LoadLibraryA("DSPManager.dll");
    if (library == nullptr) return nullptr;
    FARPROC entry = GetProcAddress(library, "GetDSPManager");
    if (entry == nullptr) {
      FreeLibrary(library);
      return nullptr;
    }
    function = reinterpret_cast<GetDSPManagerFunction>(reinterpret_cast<void (*)()>(entry));
  }
  return function;
}

}  // namespace

IUnknown* GetDSPManagerInterface() {
  if (g_dspManagerInterface != nullptr) return g_dspManagerInterface;
  GetDSPManagerFunction getDSPManager = FindGetDSPManager();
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
