// Inside the card interface stand-in: the installed cards and DSPs, each
// DSP's host port (its registers, reply words, host bits and the record of
// what reached it), the answers the test driver set, and the functions the
// name table exports from the other files of the library.
#pragma once

#include "DSI.h"
#include "hostdriver/Cards.h"

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace HostCards {

// The memory a DSP's host-port registers occupy: the classic byte block in
// the first 32 bytes, then the chip layout's status, command, transmit and
// receive words (its control word is the first word of the block).
constexpr size_t kRegisterBytes = 64;
constexpr size_t kClassicBlockBytes = 32;

struct Port {
  alignas(8) std::array<uint8_t, kRegisterBytes> memory{};
  std::deque<int32_t> replies;
  std::map<int, bool> hostBits;  // set by the plug-in or the test
  std::vector<HostTestDriver::HostPortCall> calls;
  uint8_t classic[kClassicBlockBytes] = {};
  uint32_t chip[5] = {};
  // Bits held set and held clear, per HostTestDriver::HostPortRegister.
  uint32_t heldSet[6] = {};
  uint32_t heldClear[6] = {};
  int syncReads = 0;
};

struct BusSync {
  alignas(8) uint32_t word = 0;
  int reads = 0;
};

struct State {
  std::mutex mutex;
  std::deque<DSICardRecord> cards;
  std::deque<BusSync> busSyncs;
  std::deque<DSIDSPRecord> dsps;
  std::deque<DSIClientRecord> clients;
  std::vector<int16_t> clientAnswers;
  std::set<DSIShellRecord*> shells;
  std::vector<HostTestDriver::SentMessage> sent;
  std::vector<std::string> printed;
  int16_t initResult = 0;
  // Every DSP the host port or a shell function was used with; the records
  // of the installed DSPs and those a test made alike.
  std::map<const DSIDSPRecord*, Port> ports;
  std::map<std::string, int16_t> answers;
  std::vector<HostTestDriver::ShellCall> shellCalls;
  std::string codeName;
};

State& GetState();
// Counts one call of a bound function.
void CountBoundCall();
// With the state's mutex held: the DSP's port (made on first use), and what a
// function answers (the answer set for it, else `otherwise`).
Port& PortOf(const DSIDSPRecord* dsp);
int16_t AnswerOf(const std::string& function, int16_t otherwise);
// The DSP's ports made for the installed DSPs: their registers' addresses go
// into each DSP's information record. With the mutex held.
void MakeRegisters(DSIDSPRecord& dsp);
void ForgetHostPorts();
// The standard shell as at load.
void ResetShells();

// The host-port functions the name table exports.
int16_t DoHostCommand(DSIDSPRecord* dsp, int32_t vector, int32_t timeout);
int16_t DoHostCommandOnEmptyHostPort(DSIDSPRecord* dsp, int32_t vector, int32_t timeout);
int16_t DoHostCommandWithDataList(DSIDSPRecord* dsp, int32_t vector, uint8_t dataFirst, int32_t readCount,
                                  int32_t* readBuffer, int32_t writeCount, const int32_t* writeWords);
int16_t WaitHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t wanted, int32_t timeout);
int16_t SendLo24of32(DSIDSPRecord* dsp, int32_t word, int32_t timeout);
int16_t GetLo24ofS32(DSIDSPRecord* dsp, int32_t* word, int32_t timeout);
int16_t SendLo24of32Check(DSIDSPRecord* dsp, const int32_t* words, int32_t count, int32_t timeout);
int16_t GetLo24ofS32Check(DSIDSPRecord* dsp, int32_t* words, int32_t count, int32_t timeout);
int16_t SetHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t value);
int16_t GetHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t* value);

}  // namespace HostCards
