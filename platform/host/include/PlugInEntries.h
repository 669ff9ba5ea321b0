// What a plug-in library exports to the host, and how the host calls it.
#pragma once

#include "HostTypes.h"

// A routine that serves one selector. Its real signature is the selector's
// (the host's arguments in order, 32-bit result); the host casts to it.
typedef void (*PIRoutine)();

// "_PI_GetRoutineDescriptor": the routine of a selector, or -9007 and null.
typedef int32_t (*PIGetRoutineDescriptorProc)(uint32_t selector, PIRoutine* routine);
// "NewPlugIn": creates the library's process group; 0 or a host error.
typedef OSErr (*PINewPlugInProc)();
// "DllRegisterServer", "DllUnregisterServer".
typedef HRESULT (*PIRegisterServerProc)();

constexpr int32_t kSelectorNotServed = -9007;
