// COM: initialisation per thread and object creation. The one component
// registered is the imaging component's factory (wincodec.h), made in
// process once the calling thread has initialised COM.
#pragma once

#include <unknwn.h>

// Where the object may run (CoCreateInstance's context).
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4

// Threading models of CoInitializeEx.
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// Initialises COM on the calling thread: S_OK the first time, S_FALSE when
// it was already initialised with the same model (each success needs its
// CoUninitialize), RPC_E_CHANGED_MODE with another model. The reserved
// argument must be null and only the COINIT_ flags above are taken
// (E_INVALIDARG otherwise).
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
// Undoes one successful CoInitializeEx of the calling thread.
void WINAPI CoUninitialize(void);

// CLSID_WICImagingFactory in process (CLSCTX_INPROC_SERVER) with
// IID_IWICImagingFactory or IID_IUnknown: a new factory. Without COM on the
// thread CO_E_NOTINITIALIZED; an outer object CLASS_E_NOAGGREGATION; another
// interface E_NOINTERFACE; any other class or context REGDB_E_CLASSNOTREG;
// no out-pointer E_POINTER. *object is NULL on every failure.
HRESULT WINAPI CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, LPVOID* object);
