// The DSP-card interface library (DSI.dll): its records, the functions a
// plug-in library imports from it directly, and the functions it binds by
// their decorated names. The records hold pointers, so they are ours with
// pointer-sized fields in the host's field order (see platform/README.md);
// code reads them by field name.
#pragma once

#include "HostTypes.h"

#include <cstddef>
#include <cstdint>

struct DSICardRecord;
struct DSIShellRecord;

// The DSP's information record (ours, 80 bytes): the addresses of its
// host-port registers, pointer-sized (a card of the classic layout maps its
// byte-register block at the first; a card of the chip layout maps its
// control, status, command, transmit and receive registers at the five),
// three addresses the library keeps, and the DSP's cycles per second as a
// signed 32-bit word at offset 68.
struct DSIDSPInfoRecord {
  uintptr_t hostPortRegisters[5];
  uintptr_t infoAddress1;
  uintptr_t infoAddress2;
  uintptr_t infoAddress3;
  int32_t reserved;
  int32_t cycles;
  uint8_t rest[8];
};
static_assert(sizeof(DSIDSPInfoRecord) == 80, "the information record is 80 bytes");
static_assert(offsetof(DSIDSPInfoRecord, cycles) == 68, "the cycles word lies at offset 68");

struct DSIDSPRecord {
  DSIDSPRecord* next;  // null ends the DSP list
  void* client;        // null: the DSP is free
  intptr_t clientValue;
  DSICardRecord* card;
  int32_t index;  // of the DSP on its card
  DSIShellRecord* shell;
  DSIDSPInfoRecord info;
  uint32_t coreType;  // 0x200: the DSP321 core
};

struct DSICardRecord {
  DSICardRecord* next;  // null ends the card list
  int32_t type;
  DSIDSPRecord* firstDSP;
  uintptr_t busSyncAddress;  // 0: none
};

struct DSIShellRecord {
  void* client;
  intptr_t clientValue;
  uint32_t shellID;
  uint8_t isStandard;
  void* dspCode;
  void* hostCodeHandler;
  int32_t maxLocation;
};

struct DSIClientRecord {
  DSIClientRecord* next;
  uint32_t kind;
  intptr_t messagePort;  // non-zero: the client accepts messages
};

// A message to a client: five fields, the client's address pointer-sized.
struct DSIMessage {
  int32_t link;
  void* client;
  int32_t what;
  int32_t size;
  int32_t argument;
};

constexpr const char* kDSILibraryName = "DSI.dll";

// Imported directly.
extern "C" {
int16_t InitSADriver();
DSICardRecord* GetCardList();
DSIDSPRecord* GetDSPList();
DSIClientRecord* GetClientList();
DSIShellRecord* GetShellList();
int16_t DsiSendMsg(DSIMessage* message);
void DsiPrintf(const char* text);

// Shells: loading one onto a DSP (with the value DSI hands the shell's host
// routines), and resetting a DSP, which leaves it without a shell.
int16_t DsiLoadShell(DSIDSPRecord* dsp, DSIShellRecord* shell, void* client);
int16_t ResetDSP(DSIDSPRecord* dsp);
// The shell's operations on a DSP. Words of the DSP's X, Y and P memories are
// read into the second argument; a memory's bits are changed by an address,
// a mask and a value.
int16_t SGetXWord(DSIDSPRecord* dsp, int32_t address, int32_t* word);
int16_t SGetYWord(DSIDSPRecord* dsp, int32_t address, int32_t* word);
int16_t SGetPWord(DSIDSPRecord* dsp, int32_t address, int32_t* word);
int16_t SChangeXBits(DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t value);
int16_t SChangeYBits(DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t value);
int16_t SChangePBits(DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t value);
int16_t SExecute(DSIDSPRecord* dsp, int16_t address);
int16_t SSetLeftRightBit(DSIDSPRecord* dsp, int32_t value);
int16_t SGetControlLatch(DSIDSPRecord* dsp, int32_t value);
int16_t SSetControlLatch(DSIDSPRecord* dsp, int32_t value);
int16_t SInitShell(DSIDSPRecord* dsp);
int16_t SStartShell(DSIDSPRecord* dsp);
int16_t SPauseShell(DSIDSPRecord* dsp);
int16_t SResumeShell(DSIDSPRecord* dsp);
int16_t SSetInputDelay(DSIDSPRecord* dsp, int32_t delay);
int16_t SSetOutputDelay(DSIDSPRecord* dsp, int32_t delay);
int16_t SUpdateDSPPeripheral(DSIDSPRecord* dsp);
// Selector 1 asks for the name of the DSP code as a counted string.
int16_t SGetDSPCodeInfo(DSIDSPRecord* dsp, int16_t selector, void* info);
}

// What the host-port functions answer when the DSP does not answer in time.
constexpr int16_t kDSITimedOut = -2;

// The shell's host code handler: DSI asks it for the routine of a selector
// (null: none) and calls the routine with the DSP first. The routines' forms
// by selector: 256-258 read a memory word, 259-261 change a memory's bits,
// 262 executes at an address, 263-265 and 270-271 take one value, 266-269 and
// 272 none, 273 reads the DSP code's information.
typedef void (*DSIHostRoutine)();
typedef DSIHostRoutine (*DSIHostCodeHandler)(int32_t selector);
typedef int16_t (*DSIReadWordRoutine)(DSIDSPRecord* dsp, int32_t address, int32_t* word);
typedef int16_t (*DSIChangeBitsRoutine)(DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t value);
typedef int16_t (*DSIExecuteRoutine)(DSIDSPRecord* dsp, int16_t address);
typedef int16_t (*DSIValueRoutine)(DSIDSPRecord* dsp, int32_t value);
typedef int16_t (*DSIPlainRoutine)(DSIDSPRecord* dsp);
typedef int16_t (*DSICodeInfoRoutine)(DSIDSPRecord* dsp, int16_t selector, void* info);

// Bound by name: every one answers a 16-bit result, 0 for success.
typedef int16_t (*DSIDSPFlagProc)(DSIDSPRecord* dsp, uint8_t* flag);
typedef int16_t (*DSIDSPValueProc)(DSIDSPRecord* dsp, int32_t* value);
typedef int16_t (*DSIDSPNextProc)(DSIDSPRecord* dsp, DSIDSPRecord** next);
typedef int16_t (*DSIDSPClientProc)(DSIDSPRecord* dsp, void** client);
typedef int16_t (*DSIDSPClientValueProc)(DSIDSPRecord* dsp, intptr_t* value);
typedef int16_t (*DSIDSPSetClientValueProc)(DSIDSPRecord* dsp, intptr_t value);
typedef int16_t (*DSIDSPShellProc)(DSIDSPRecord* dsp, DSIShellRecord** shell);
typedef int16_t (*DSIDSPInfoProc)(DSIDSPRecord* dsp, uint8_t* info);
typedef int16_t (*DSIDSPCoreTypeProc)(DSIDSPRecord* dsp, uint32_t* bits);
typedef int16_t (*DSICardNextProc)(DSICardRecord* card, DSICardRecord** next);
typedef int16_t (*DSICardClientProc)(DSICardRecord* card, void** client);
typedef int16_t (*DSICardSetClientProc)(DSICardRecord* card, void* client);
typedef int16_t (*DSICardClientValueProc)(DSICardRecord* card, intptr_t* value);
typedef int16_t (*DSICardSetClientValueProc)(DSICardRecord* card, intptr_t value);
typedef int16_t (*DSICardValueProc)(DSICardRecord* card, int32_t* value);
typedef int16_t (*DSICardFirstDSPProc)(DSICardRecord* card, DSIDSPRecord** dsp);
typedef int16_t (*DSICardFlagProc)(DSICardRecord* card, uint8_t* flag);
typedef int16_t (*DSIHostCommandProc)(DSIDSPRecord* dsp, int32_t vector, int32_t timeout);
typedef int16_t (*DSIHostCommandWithDataProc)(DSIDSPRecord* dsp, int32_t vector, uint8_t dataFirst, int32_t readCount,
                                              int32_t* readBuffer, int32_t writeCount, const int32_t* writeWords);
typedef int16_t (*DSIWaitHostBitProc)(DSIDSPRecord* dsp, int32_t bit, int32_t wanted, int32_t timeout);
typedef int16_t (*DSISendWordProc)(DSIDSPRecord* dsp, int32_t word, int32_t timeout);
typedef int16_t (*DSIGetWordProc)(DSIDSPRecord* dsp, int32_t* word, int32_t timeout);
typedef int16_t (*DSISendWordsProc)(DSIDSPRecord* dsp, const int32_t* words, int32_t count, int32_t timeout);
typedef int16_t (*DSIGetWordsProc)(DSIDSPRecord* dsp, int32_t* words, int32_t count, int32_t timeout);
typedef int16_t (*DSISetHostBitProc)(DSIDSPRecord* dsp, int32_t bit, int32_t value);
typedef int16_t (*DSIGetHostBitProc)(DSIDSPRecord* dsp, int32_t bit, int32_t* value);
typedef int16_t (*DSICreateShellProc)(DSIShellRecord** shell);
typedef int16_t (*DSIDestroyShellProc)(DSIShellRecord* shell);
typedef int16_t (*DSIShellClientProc)(DSIShellRecord* shell, void** client);
typedef int16_t (*DSIShellClientValueProc)(DSIShellRecord* shell, intptr_t* value);
typedef int16_t (*DSIShellSetIDProc)(DSIShellRecord* shell, uint32_t id);
typedef int16_t (*DSIShellGetIDProc)(DSIShellRecord* shell, uint32_t* id);
typedef int16_t (*DSIShellSetFlagProc)(DSIShellRecord* shell, uint8_t flag);
typedef int16_t (*DSIShellSetValueProc)(DSIShellRecord* shell, int32_t value);
typedef int16_t (*DSIShellSetPointerProc)(DSIShellRecord* shell, void* pointer);
typedef int16_t (*DSIShellFlagProc)(DSIShellRecord* shell, uint8_t* flag);
