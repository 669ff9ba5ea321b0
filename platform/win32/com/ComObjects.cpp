// COM: initialisation per thread and the one in-process component, the
// imaging component's factory.
#include "platform/win32/wic/ImagingFactory.h"

#include <objbase.h>
#include <wincodec.h>

namespace {

// Per thread: how many successful CoInitializeEx calls are not yet undone,
// and the model they chose.
thread_local int t_initialisations = 0;
thread_local bool t_apartment = false;

}  // namespace

HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit) {
  const DWORD known = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
  if (reserved != nullptr || (coInit & ~known) != 0) return E_INVALIDARG;
  const bool apartment = (coInit & COINIT_APARTMENTTHREADED) != 0;
  if (t_initialisations > 0) {
    if (apartment != t_apartment) return RPC_E_CHANGED_MODE;
    ++t_initialisations;
    return S_FALSE;
  }
  t_apartment = apartment;
  t_initialisations = 1;
  return S_OK;
}

void WINAPI CoUninitialize(void) {
  if (t_initialisations > 0) --t_initialisations;
}

HRESULT WINAPI CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (t_initialisations == 0) return CO_E_NOTINITIALIZED;
  if (classId != CLSID_WICImagingFactory || (context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  return Win32Imaging::CreateImagingFactory(interfaceId, object);
}
