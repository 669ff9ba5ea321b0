// A DSP's host port as an idle DSP answers it: through the registers the card
// maps into memory (read and written with the register accessors) and
// through the interface's bound host-port functions. Commands clear their
// pending bit at once, the port is always empty and ready, reads take the
// reply words the test queued, and everything written is recorded.
#include "CardRegisters.h"
#include "DSI.h"
#include "hostdriver/Cards.h"
#include "platform/host/cards/CardState.h"

#include <cstring>

namespace HostCards {

namespace {

using HostTestDriver::HostPortRegister;

// Offsets in the classic byte block.
constexpr uintptr_t kInterruptControl = 3;
constexpr uintptr_t kCommandVector = 7;
constexpr uintptr_t kStatus = 11;
constexpr uintptr_t kSync = 15;
// A 24-bit word crosses the classic block as three bytes, high, middle and low. Reading the low
// byte is what removes the reply from the queue.
constexpr uintptr_t kDataHigh = 23;
constexpr uintptr_t kDataMiddle = 27;
constexpr uintptr_t kDataLow = 31;
// Offsets of the chip layout's words in the register memory (control at 0).
constexpr uintptr_t kChipStatus = kClassicBlockBytes;
// With a classic block of 32 bytes these words lie at 36, 40 and 44, after the status at 32, and
// so inside the 64 bytes of register memory.
constexpr uintptr_t kChipCommand = kClassicBlockBytes + 4;
constexpr uintptr_t kChipTransmit = kClassicBlockBytes + 8;
constexpr uintptr_t kChipReceive = kClassicBlockBytes + 12;

// Used to index heldSet and heldClear, which have six entries, so the enumeration's values must
// stay within 0 to 5.
int Index(HostPortRegister reg) { return static_cast<int>(reg); }

// Applies the bits a test holds on top of the computed value; clearing comes last and would win.
// For example 0x06 with 0x01 held set and 0x02 held clear gives 0x07, then 0x05.
uint32_t Held(const Port& port, HostPortRegister reg, uint32_t value) {
  return (value | port.heldSet[Index(reg)]) & ~port.heldClear[Index(reg)];
}

// A value set explicitly overrides the default for good, even for bit 0: once that is set to
// false, queued replies no longer raise it. Otherwise bit 0 follows the reply queue, bits 1 and 2
// are set, and the rest are clear.
bool BitOf(const Port& port, int bit) {
  auto it = port.hostBits.find(bit);
  if (it != port.hostBits.end()) return it->second;
  if (bit == 0) return !port.replies.empty();
  return bit == 1 || bit == 2;
}

// Built afresh on each read from the queue and host bits 6 and 7. One queued reply with bit 7 set
// gives 0x06 | 0x01 | 0x10 = 0x17. The reply bit comes from the queue itself, so setting host bit
// 0 does not change it; holding the register bit does.
uint32_t ClassicStatus(const Port& port) {
  uint32_t status = 0x06;  // transmit data empty, transmitter ready
  if (!port.replies.empty()) status |= 0x01;
  if (BitOf(port, 6)) status |= 0x08;
  if (BitOf(port, 7)) status |= 0x10;
  return Held(port, HostPortRegister::kStatus, status);
}

uint32_t ChipStatus(const Port& port) {
  uint32_t status = 0x03;  // transmitter empty, room for a word
  if (!port.replies.empty()) status |= 0x04;
  // Host bits 7, 8 and 9 appear here as 0x08, 0x10 and 0x20. The classic status instead shows bits
  // 6 and 7, so the same host bit 7 is 0x10 there and 0x08 here.
  for (int flag = 0; flag < 3; ++flag) {
    if (BitOf(port, 7 + flag)) status |= 0x08u << flag;
  }
  return Held(port, HostPortRegister::kChipStatus, status);
}

// Has no side effects: it takes no reply and counts no read, so a test can look at a register
// without disturbing the port.
uint32_t RegisterValue(const Port& port, HostPortRegister reg) {
  switch (reg) {
    case HostPortRegister::kInterruptControl:
      return Held(port, reg, port.classic[kInterruptControl]);
    case HostPortRegister::kCommandVector:
      return Held(port, reg, port.classic[kCommandVector]);
    case HostPortRegister::kStatus:
      return ClassicStatus(port);
    case HostPortRegister::kChipControl:
      return Held(port, reg, port.chip[0]);
    case HostPortRegister::kChipStatus:
      return ChipStatus(port);
    case HostPortRegister::kChipCommand:
      return Held(port, reg, port.chip[2]);
  }
  return 0;
}

// An empty queue gives 0, the same as a queued zero. The bound functions therefore test for an
// empty queue first and report a timeout, while the register reads pass the 0 on.
int32_t TakeReply(Port& port) {
  if (port.replies.empty()) return 0;
  const int32_t word = port.replies.front();
  port.replies.pop_front();
  return word;
}

// The port whose register memory holds the address, and the offset in it.
Port* PortAt(const volatile void* address, uintptr_t& offset) {
  const auto where = reinterpret_cast<uintptr_t>(address);
  for (auto& entry : GetState().ports) {
    const auto base = reinterpret_cast<uintptr_t>(entry.second.memory.data());
    // Compared as integers because the address may belong to an unrelated object, for which
    // ordering pointers is not defined. The end is exclusive. `offset` is written only on a match.
    if (where >= base && where < base + kRegisterBytes) {
      offset = where - base;
      return &entry.second;
    }
  }
  return nullptr;
}

// Matches just the exact address of a word, which is the value OfferCards puts into
// busSyncAddress.
BusSync* BusSyncAt(const volatile void* address) {
  for (BusSync& sync : GetState().busSyncs) {
    if (&sync.word == address) return &sync;
  }
  return nullptr;
}

// Records a bound function's call and counts it.
void Record(Port& port, const char* name, std::vector<int32_t> arguments) {
  port.calls.push_back({name, std::move(arguments)});
  // Writes through the register accessors append to `calls` themselves and skip this, so they do
  // not raise the bound-call count.
  CountBoundCall();
}

// Drops the top byte and reads bit 23 as the sign: 0x7FFFFF stays 8388607, 0x800000 becomes
// -8388608 and 0xFFFFFF becomes -1.
int32_t SignExtend24(int32_t word) {
  const int32_t low = word & 0xFFFFFF;
  return low > 0x7FFFFF ? low - 0x1000000 : low;
}

}  // namespace

// Creates an empty port for a record not seen before; the pointer is just a key and is not
// followed. Map entries do not move, so register addresses inside a port stay valid while other
// ports are added.
Port& PortOf(const DSIDSPRecord* dsp) { return GetState().ports[dsp]; }

// Looked up by the full decorated name, exactly as in the name table. Using find keeps a mere
// question from adding an entry.
int16_t AnswerOf(const std::string& function, int16_t otherwise) {
  auto it = GetState().answers.find(function);
  return it != GetState().answers.end() ? it->second : otherwise;
}

// The chip control word shares the base address with the classic block; the accessor's width
// decides which layout is meant. The addresses hold until ForgetHostPorts.
void MakeRegisters(DSIDSPRecord& dsp) {
  const auto base = reinterpret_cast<uintptr_t>(PortOf(&dsp).memory.data());
  dsp.info.hostPortRegisters[0] = base;
  dsp.info.hostPortRegisters[1] = base + kChipStatus;
  dsp.info.hostPortRegisters[2] = base + kChipCommand;
  dsp.info.hostPortRegisters[3] = base + kChipTransmit;
  dsp.info.hostPortRegisters[4] = base + kChipReceive;
}

void ForgetHostPorts() { GetState().ports.clear(); }

int16_t DoHostCommand(DSIDSPRecord* dsp, int32_t vector, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // Recorded before the answer is chosen, so calls that a test makes fail still show up in
  // HostPortCalls. The other bound functions keep this order.
  Record(PortOf(dsp), "_DsiDoHostCommand@12", {vector, timeout});
  return AnswerOf("_DsiDoHostCommand@12", 0);
}

int16_t DoHostCommandOnEmptyHostPort(DSIDSPRecord* dsp, int32_t vector, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Record(PortOf(dsp), "_DsiDoHostCommandOnEmptyHostPort@12", {vector, timeout});
  return AnswerOf("_DsiDoHostCommandOnEmptyHostPort@12", 0);
}

int16_t DoHostCommandWithDataList(DSIDSPRecord* dsp, int32_t vector, uint8_t dataFirst, int32_t readCount,
                                  int32_t* readBuffer, int32_t writeCount, const int32_t* writeWords) {
  constexpr const char* kName = "_DsiDoHostCommandWithDataList@28";
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  std::vector<int32_t> arguments{vector, dataFirst, readCount, writeCount};
  // The words written follow the four fixed arguments in the record. With a null pointer or a
  // count of 0 or less none are added, but writeCount is still recorded as passed.
  for (int32_t i = 0; writeWords != nullptr && i < writeCount; ++i) arguments.push_back(writeWords[i]);
  Record(port, kName, std::move(arguments));
  // A non-zero answer set by the test ends the call before replies are taken, so they stay queued
  // for the next one.
  if (const int16_t answer = AnswerOf(kName, 0)) return answer;
  for (int32_t i = 0; i < readCount; ++i) {
    // Words taken before the queue ran dry are gone from it and already in the buffer. With
    // readCount 3 and two replies queued, two are stored and then the timeout is returned.
    if (port.replies.empty()) return kDSITimedOut;
    const int32_t word = SignExtend24(TakeReply(port));
    if (readBuffer != nullptr) readBuffer[i] = word;
  }
  return 0;
}

int16_t WaitHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t wanted, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  Record(port, "_DsiWaitHostBit@16", {bit, wanted, timeout});
  if (const int16_t answer = AnswerOf("_DsiWaitHostBit@16", 0)) return answer;
  // Does not wait: the bit is compared once and a mismatch is reported as a timeout at once.
  // `timeout` is merely recorded, and any non-zero `wanted` means set.
  return BitOf(port, bit) == (wanted != 0) ? 0 : kDSITimedOut;
}

int16_t SendLo24of32(DSIDSPRecord* dsp, int32_t word, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // The word is recorded with its full 32 bits, not cut to the lower 24, so tests see exactly what
  // the caller passed.
  Record(PortOf(dsp), "_DsiSendLo24of32@12", {word, timeout});
  return AnswerOf("_DsiSendLo24of32@12", 0);
}

int16_t GetLo24ofS32(DSIDSPRecord* dsp, int32_t* word, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  Record(port, "_DsiGetLo24ofS32@12", {timeout});
  if (const int16_t answer = AnswerOf("_DsiGetLo24ofS32@12", 0)) return answer;
  if (port.replies.empty()) return kDSITimedOut;
  const int32_t value = SignExtend24(TakeReply(port));
  // The reply is consumed even when there is nowhere to store it.
  if (word != nullptr) *word = value;
  return 0;
}

int16_t SendLo24of32Check(DSIDSPRecord* dsp, const int32_t* words, int32_t count, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  std::vector<int32_t> arguments;
  // The words come first in the record, so count and timeout are its last two entries however many
  // words were sent.
  for (int32_t i = 0; words != nullptr && i < count; ++i) arguments.push_back(words[i]);
  arguments.push_back(count);
  arguments.push_back(timeout);
  Record(PortOf(dsp), "_DsiSendLo24of32Check@16", std::move(arguments));
  return AnswerOf("_DsiSendLo24of32Check@16", 0);
}

int16_t GetLo24ofS32Check(DSIDSPRecord* dsp, int32_t* words, int32_t count, int32_t timeout) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  Record(port, "_DsiGetLo24ofS32Check@16", {count, timeout});
  if (const int16_t answer = AnswerOf("_DsiGetLo24ofS32Check@16", 0)) return answer;
  for (int32_t i = 0; i < count; ++i) {
    if (port.replies.empty()) return kDSITimedOut;
    const int32_t word = SignExtend24(TakeReply(port));
    if (words != nullptr) words[i] = word;
  }
  return 0;
}

int16_t SetHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  Record(port, "_DsiSetHostBit@12", {bit, value});
  if (const int16_t answer = AnswerOf("_DsiSetHostBit@12", 0)) return answer;
  // Goes into the same map as SetDSPHostBit, so the change is visible to DSPHostBit and, for bits
  // 6 to 9, in the status registers.
  port.hostBits[bit] = value != 0;
  return 0;
}

int16_t GetHostBit(DSIDSPRecord* dsp, int32_t bit, int32_t* value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = PortOf(dsp);
  Record(port, "_DsiGetHostBit@12", {bit});
  if (const int16_t answer = AnswerOf("_DsiGetHostBit@12", 0)) return answer;
  if (value != nullptr) *value = BitOf(port, bit) ? 1 : 0;
  return 0;
}

}  // namespace HostCards

using HostCards::GetState;
using HostCards::Port;

extern "C" UCHAR READ_REGISTER_UCHAR(volatile UCHAR* address) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  uintptr_t offset = 0;
  Port* port = HostCards::PortAt(address, offset);
  // Addresses outside a port, and those past the classic block, are read as ordinary memory.
  if (port == nullptr || offset >= HostCards::kClassicBlockBytes) return *address;
  switch (offset) {
    case HostCards::kInterruptControl:
      return static_cast<UCHAR>(HostCards::RegisterValue(*port, HostTestDriver::HostPortRegister::kInterruptControl));
    case HostCards::kCommandVector:
      return static_cast<UCHAR>(HostCards::RegisterValue(*port, HostTestDriver::HostPortRegister::kCommandVector));
    case HostCards::kStatus:
      return static_cast<UCHAR>(HostCards::ClassicStatus(*port));
    case HostCards::kSync:
      // Reads are counted for HostPortSyncReads. The result is 0 even if something was written to
      // this offset.
      ++port->syncReads;
      return 0;
    // The high and middle bytes only peek at the front reply and the low byte removes it, so the
    // low byte has to be read last. The word 0x123456 reads as 0x12, 0x34, 0x56; after that the
    // high byte belongs to the next reply.
    case HostCards::kDataHigh:
      return port->replies.empty() ? 0 : static_cast<UCHAR>(port->replies.front() >> 16);
    case HostCards::kDataMiddle:
      return port->replies.empty() ? 0 : static_cast<UCHAR>(port->replies.front() >> 8);
    case HostCards::kDataLow:
      return static_cast<UCHAR>(HostCards::TakeReply(*port));
    default:
      return port->classic[offset];
  }
}

extern "C" void WRITE_REGISTER_UCHAR(volatile UCHAR* address, UCHAR value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  uintptr_t offset = 0;
  Port* port = HostCards::PortAt(address, offset);
  if (port == nullptr || offset >= HostCards::kClassicBlockBytes) {
    *address = value;
    return;
  }
  switch (offset) {
    case HostCards::kCommandVector:
      port->calls.push_back({"command", {value}});
      // The record keeps the byte as written while the register loses its top bit: writing 0x92
      // records 0x92 and reads back as 0x12.
      port->classic[offset] = value & 0x7F;  // the DSP takes the command at once
      break;
    case HostCards::kDataHigh:
    case HostCards::kDataMiddle:
    case HostCards::kDataLow:
      // Recorded byte by byte with its offset and not joined into a word. Nothing is stored, since
      // reads at these offsets come from the reply queue.
      port->calls.push_back({"data byte", {static_cast<int32_t>(offset), value}});
      break;
    default:
      port->classic[offset] = value;
  }
}

extern "C" ULONG READ_REGISTER_ULONG(volatile ULONG* address) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // Checked before the ports because a bus sync word lies outside their memory. The count belongs
  // to the card, not to a DSP.
  if (HostCards::BusSync* sync = HostCards::BusSyncAt(address)) {
    ++sync->reads;
    return sync->word;
  }
  uintptr_t offset = 0;
  Port* port = HostCards::PortAt(address, offset);
  if (port == nullptr) return *address;
  switch (offset) {
    case 0:
      return HostCards::RegisterValue(*port, HostTestDriver::HostPortRegister::kChipControl);
    case HostCards::kChipStatus:
      return HostCards::ChipStatus(*port);
    case HostCards::kChipCommand:
      return HostCards::RegisterValue(*port, HostTestDriver::HostPortRegister::kChipCommand);
    case HostCards::kChipTransmit:
      return port->chip[3];
    case HostCards::kChipReceive:
      // Not sign-extended, unlike the bound functions: a queued -1 reads here as 0xFFFFFF, while
      // GetLo24ofS32 gives -1.
      return static_cast<ULONG>(HostCards::TakeReply(*port)) & 0xFFFFFF;
    default:
      return 0;
  }
}

extern "C" void WRITE_REGISTER_ULONG(volatile ULONG* address, ULONG value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  uintptr_t offset = 0;
  Port* port = HostCards::PortAt(address, offset);
  if (port == nullptr) {
    if (HostCards::BusSync* sync = HostCards::BusSyncAt(address)) {
      sync->word = value;
    } else {
      *address = value;
    }
    return;
  }
  switch (offset) {
    case 0:
      port->chip[0] = value;
      break;
    case HostCards::kChipCommand:
      port->calls.push_back({"command", {static_cast<int32_t>(value)}});
      // Bit 0 is the one cleared here: writing 0x25 records 0x25 and leaves 0x24 to be read back.
      port->chip[2] = value & ~1u;  // the DSP takes the command at once
      break;
    case HostCards::kChipTransmit:
      port->calls.push_back({"data word", {static_cast<int32_t>(value)}});
      port->chip[3] = value;
      break;
    // Writes to status, receive and the remaining offsets are dropped; status is computed from the
    // port's state when read.
    default:
      break;
  }
}

namespace HostTestDriver {

std::vector<HostPortCall> HostPortCalls(DSIDSPRecord* dsp) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return HostCards::PortOf(dsp).calls;
}

void ClearHostPortCalls(DSIDSPRecord* dsp) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  HostCards::PortOf(dsp).calls.clear();
}

// Appended behind replies still waiting. The words are kept whole and cut to 24 bits when they are
// read.
void QueueDSPReplyWords(DSIDSPRecord* dsp, const std::vector<int32_t>& words) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = HostCards::PortOf(dsp);
  port.replies.insert(port.replies.end(), words.begin(), words.end());
}

void SetDSPHostBit(DSIDSPRecord* dsp, int bit, bool value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  HostCards::PortOf(dsp).hostBits[bit] = value;
}

bool DSPHostBit(DSIDSPRecord* dsp, int bit) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return HostCards::BitOf(HostCards::PortOf(dsp), bit);
}

void HoldHostPortBit(DSIDSPRecord* dsp, HostPortRegister reg, int bit, bool value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = HostCards::PortOf(dsp);
  // `bit` must be 0 to 31, as a larger shift is undefined.
  const uint32_t mask = 1u << bit;
  const int index = HostCards::Index(reg);
  // Holding a bit one way releases it the other way, so it is in at most one mask and the latest
  // call decides. Holding bit 1 of the classic status clear turns an idle 0x06 into 0x04.
  port.heldSet[index] = value ? port.heldSet[index] | mask : port.heldSet[index] & ~mask;
  port.heldClear[index] = value ? port.heldClear[index] & ~mask : port.heldClear[index] | mask;
}

// Lifts the held bits alone; host bits set through SetDSPHostBit or SetHostBit stay as they are.
void ReleaseHostPortBits(DSIDSPRecord* dsp) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Port& port = HostCards::PortOf(dsp);
  std::memset(port.heldSet, 0, sizeof port.heldSet);
  std::memset(port.heldClear, 0, sizeof port.heldClear);
}

uint32_t HostPortRegisterValue(DSIDSPRecord* dsp, HostPortRegister reg) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return HostCards::RegisterValue(HostCards::PortOf(dsp), reg);
}

// Adds the port's own sync reads to those of its card's bus sync word. DSPs on one card share the
// second part, so summing this over them would count it repeatedly. The address is looked up among
// the current bus syncs, and one that is not found adds nothing.
int HostPortSyncReads(DSIDSPRecord* dsp) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  int reads = HostCards::PortOf(dsp).syncReads;
  if (dsp != nullptr && dsp->card != nullptr && dsp->card->busSyncAddress != 0) {
    if (HostCards::BusSync* sync = HostCards::BusSyncAt(reinterpret_cast<void*>(dsp->card->busSyncAddress))) {
      reads += sync->reads;
    }
  }
  return reads;
}

}  // namespace HostTestDriver
