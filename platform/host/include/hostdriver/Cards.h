// Driving the DSP-card interface stand-in (DSI.dll): no cards unless offered.
#pragma once

#include "DSI.h"

#include <string>
#include <vector>

namespace HostTestDriver {

struct OfferedCard {
  int32_t type;
  int dspCount;
  uint32_t coreType;     // given to each of its DSPs
  bool busSync = false;  // the card has a bus-sync register
};

// Replaces the installed cards (none: an empty list). The card and DSP lists
// follow the order given; each DSP's index counts from 0 on its card. Each
// DSP's information record holds the addresses of its host-port registers.
void OfferCards(const std::vector<OfferedCard>& cards);

// A bound name the library finds missing until the names are restored.
void WithholdDSIName(const std::string& name);
void RestoreDSINames();

// What InitSADriver answers (0 unless changed).
void SetInitSADriverResult(int16_t result);

// Clients on the client list, and the messages sent to them.
void AddDSIClient(uint32_t kind, intptr_t messagePort, int16_t answer);
struct SentMessage {
  void* client;
  int32_t what;
  int32_t size;
  int32_t argument;
};
std::vector<SentMessage> SentDSIMessages();
// Texts given to DsiPrintf.
std::vector<std::string> DSIPrintedTexts();

// How many times a bound function of the interface was called.
int DSIBoundCallCount();

// What a function of the interface answers from now on, by its name: a shell
// function ("DsiLoadShell", "SGetXWord" ...) or a bound host-port function
// ("_DsiDoHostCommand@12" ...). Unset, a function answers 0 (a read of a
// reply word answers kDSITimedOut when none waits).
void SetDSIFunctionAnswer(const std::string& name, int16_t answer);

// The shell functions' calls, in order, with their arguments after the DSP
// (pointers as their addresses).
struct ShellCall {
  std::string function;
  DSIDSPRecord* dsp;
  std::vector<intptr_t> arguments;
};
std::vector<ShellCall> DSIShellCalls();
// The one standard shell (what GetShellList answers).
DSIShellRecord* StandardShell();
// The name SGetDSPCodeInfo gives for selector 1 (none unless set).
void SetDSPCodeName(const std::string& name);

// What reached one DSP's host port, in order. Through its registers:
// "command" (the value written to a command register), "data byte" (the
// register's offset in the classic block, the byte) and "data word" (the word
// written to the chip layout's transmit register). Through the bound
// functions: the function's name and its arguments after the DSP, a block of
// words given as its words, the time-out last.
struct HostPortCall {
  std::string what;
  std::vector<int32_t> arguments;
};
std::vector<HostPortCall> HostPortCalls(DSIDSPRecord* dsp);
void ClearHostPortCalls(DSIDSPRecord* dsp);
// Words the DSP answers with, in order, to the register reads and the bound
// reads alike; a waiting word sets receive-full (classic) or receive request
// (chip layout, host bit 0).
void QueueDSPReplyWords(DSIDSPRecord* dsp, const std::vector<int32_t>& words);
// The DSP's host bits as the bound functions see them. Unset, bit 0 tells
// whether a reply word waits, bits 1 and 2 (room for a word, port empty) are
// set and the others clear. Bits 6 and 7 are also the DSP flags 2 and 3 of
// the classic status register, bits 7, 8 and 9 the DSP flags of the chip
// layout's status register.
void SetDSPHostBit(DSIDSPRecord* dsp, int bit, bool value);
bool DSPHostBit(DSIDSPRecord* dsp, int bit);

// The registers of a DSP's host port. An idle DSP clears a command's pending
// bit at once and its port is always empty and ready; a test holds a bit set
// or clear to make a wait run out.
enum class HostPortRegister {
  kInterruptControl,  // classic block, offset 3
  kCommandVector,     // classic block, offset 7 (bit 7: pending)
  kStatus,            // classic block, offset 11
  kChipControl,
  kChipStatus,
  kChipCommand,  // bit 0: pending
};
void HoldHostPortBit(DSIDSPRecord* dsp, HostPortRegister reg, int bit, bool value);
void ReleaseHostPortBits(DSIDSPRecord* dsp);
// A register's value as the plug-in would read it now (without reading it).
uint32_t HostPortRegisterValue(DSIDSPRecord* dsp, HostPortRegister reg);
// Reads that synchronised the DSP's port: of its card's bus-sync register,
// or of byte 15 of its classic block.
int HostPortSyncReads(DSIDSPRecord* dsp);

// No cards, every name, InitSADriver answering 0, no clients, no answers set,
// records and host ports empty.
void ResetCards();

}  // namespace HostTestDriver
