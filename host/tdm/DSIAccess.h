// The one layer through which the library reaches the DSP-card interface
// (DSI.dll): it binds the interface's optional functions by name, chooses once
// per process between reading the interface's records itself and asking its
// accessor functions, and answers questions about the installed cards and
// DSPs. An accessor whose function is not bound answers -1 and does nothing.
#pragma once

#include "DSI.h"

#include <cstdint>

// Loads the interface and binds its functions; when the last name is there
// and no card of type 18 is installed, every record access goes through the
// accessor functions from then on. 0, or -7053 when the library or the last
// name is missing.
int32_t BindDSIFunctions();
// Frees the library when it was loaded; the bound functions stay.
void UnbindDSIFunctions();
// True once the layer reads records only through the interface's functions.
bool IsDSIAccessorMode();
// Back to the state at load (direct mode, nothing bound): for tests, since
// the mode otherwise never changes back.
void ResetDSIAccessLayer();

// The bound functions, by the name they were bound from; null when unbound.
FARPROC GetBoundDSIFunction(const char* name);
template <typename Proc>
Proc GetBoundDSIFunctionAs(const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetBoundDSIFunction(name)));
}
// Calls the bound function of that name; -1 when it is not bound.
template <typename Proc, typename... Arguments>
int16_t CallBoundDSIFunction(const char* name, Arguments... arguments) {
  Proc proc = GetBoundDSIFunctionAs<Proc>(name);
  return proc != nullptr ? proc(arguments...) : -1;
}

// A DSP's host-port bit through the interface, in either mode: false when it
// cannot be read.
bool GetDSIHostBit(DSIDSPRecord* dsp, int32_t bit);
void SetDSIHostBit(DSIDSPRecord* dsp, int32_t bit, bool value);

// Record accessors: 0, or the bound function's answer (-1 when unbound).
int16_t GetNextDSP(DSIDSPRecord* dsp, DSIDSPRecord** next);
int16_t GetDSPCardIndex(DSIDSPRecord* dsp, int32_t* index);
int16_t GetDSPCardType(DSIDSPRecord* dsp, int32_t* type);
int16_t GetDSPDriverType(DSIDSPRecord* dsp, int32_t* type);
int16_t GetDSPClient(DSIDSPRecord* dsp, void** client);
int16_t GetDSPClientValue(DSIDSPRecord* dsp, intptr_t* value);
int16_t SetDSPClientValue(DSIDSPRecord* dsp, intptr_t value);
int16_t GetDSPShell(DSIDSPRecord* dsp, DSIShellRecord** shell);
int16_t GetDSPInfoRecord(DSIDSPRecord* dsp, uint8_t info[80]);
int16_t GetDSPCoreType(DSIDSPRecord* dsp, uint32_t* bits);
// 0 in accessor mode, without asking the interface.
int16_t GetDSPBusSyncAddress(DSIDSPRecord* dsp, uintptr_t* address);
int16_t GetNextCard(DSICardRecord* card, DSICardRecord** next);
int16_t GetCardType(DSICardRecord* card, int32_t* type);
int16_t GetFirstDSPOnCard(DSICardRecord* card, DSIDSPRecord** dsp);
// A new shell record (the interface makes it in accessor mode), and its end.
int16_t CreateDSIShell(DSIShellRecord** shell);
int16_t DestroyDSIShell(DSIShellRecord* shell);
int16_t GetShellClient(DSIShellRecord* shell, void** client);
int16_t GetShellClientValue(DSIShellRecord* shell, intptr_t* value);
int16_t SetShellID(DSIShellRecord* shell, uint32_t id);
int16_t GetShellID(DSIShellRecord* shell, uint32_t* id);
int16_t SetShellIsStandard(DSIShellRecord* shell, uint8_t flag);
int16_t SetShellMaxLocation(DSIShellRecord* shell, int32_t value);
int16_t SetShellDSPCode(DSIShellRecord* shell, void* code);
int16_t IsShellDSPCodeNull(DSIShellRecord* shell, uint8_t* flag);
int16_t SetShellHostCodeHandler(DSIShellRecord* shell, void* handler);

// Card and DSP questions.
// Starts the driver (a failure is thrown as that library error) and looks for
// a card of the type; type 29 asks whether any DSP is of the TDM2 class.
bool IsCardPresent(int32_t type);
bool IsAnyDSPTDM2();
bool IsAnyDSP321();
bool IsDSPTDM2Class(DSIDSPRecord* dsp);
bool IsDSP321(DSIDSPRecord* dsp);
bool IsPrestoDSP(DSIDSPRecord* dsp);
bool IsDSPOnCardType18(DSIDSPRecord* dsp);
bool IsDSPOnCardType21(DSIDSPRecord* dsp);
bool IsDSPOnCardType20Or21(DSIDSPRecord* dsp);
bool IsDSPOnTDM2CardType(DSIDSPRecord* dsp);
bool IsDSPOnCardType20Or21OrTDM2(DSIDSPRecord* dsp);
bool HasDSPCoreBit4(DSIDSPRecord* dsp);
bool IsAnyTDMCardPresent();
bool IsCardType22Present();
bool IsCardType15Present();
bool IsCardType28Present();
bool IsCardType31Present();
