// COM object creation: no component is registered here.
#include <objbase.h>

HRESULT WINAPI CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, LPVOID* object) {
  (void)classId;
  (void)outer;
  (void)context;
  (void)interfaceId;
  if (!object) return E_POINTER;
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}
