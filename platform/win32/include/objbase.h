// COM object creation. No component is registered on this platform, so
// every creation fails: product code takes its fallback, as it does where a
// component is missing on Windows.
#pragma once

#include <unknwn.h>

// Where the object may run (CoCreateInstance's context).
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4

// Answers REGDB_E_CLASSNOTREG for every class and sets *object to NULL;
// E_POINTER when object is NULL.
HRESULT WINAPI CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, LPVOID* object);
