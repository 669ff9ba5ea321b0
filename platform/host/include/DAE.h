// The host engine library (DAE.DLL): what a plug-in library calls of it.
#pragma once

#include "HostTypes.h"

typedef OSErr (*PlugInOpenProc)();
typedef OSErr (*PlugInCloseProc)();

extern "C" {

// Looked up by name: the host opens the library through the open procedure
// before all other calls, and closes it through the close procedure after them.
OSErr SetPlugInOpenAndCloseProcs(PlugInOpenProc open, PlugInCloseProc close);

// Answers a host question named by a four-character selector: 0 and the
// answer, or an error when the host has no answer. Answers that are objects
// come as addresses, so the answer is pointer-sized.
OSErr FicGestalt(OSType selector, LONG_PTR* response);

// The host's shared-data service: whether the engine runs (1) or not (0); a
// server; one of its standard object types by number; an object of a type;
// deleting an object or a server. Each handle is null when none can be made.
uint8_t FicIsAlive();
void* FicNewServer();
void* FicFindStandardType(void* server, int32_t standardType);
void* FicNewObject(void* server, void* type);
void FicDelete(void* object);
}

// The error FicGestalt answers for a selector it does not know.
constexpr OSErr kGestaltUndefinedSelector = -5551;

#include "DAESharedData.h"
