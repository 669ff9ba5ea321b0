/*
 * Drives the DSP's host port in one of two ways. In accessor mode the port operations go to the
 * CDSP base or to functions and host bits of the interface; otherwise they poll and write the
 * chip's registers directly. Direct access passes through ReadRegister and WriteRegister, which
 * look up the address in the table given to SetHostPort, so before that call reads answer 0 and
 * writes do nothing. Waits share WaitForRegister: WaitStatus turns its outcome into a result code,
 * while WaitForCommandDone throws and HostCommand catches.
 */
#include "host/tdm/OnyxChipDSP.h"

#include "CardRegisters.h"
#include "DigiExt.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSIUtilities.h"

namespace {

constexpr int32_t kNoHostPort = -7201;
constexpr int32_t kTimedOut = -7218;
constexpr uint32_t kGiveUpTicks = 30;
constexpr uint32_t kUnitsBetweenPolls = 2;
constexpr int32_t kWaitTimeout = 1000000000;

// Status register bits.
constexpr ULONG kTransmitterEmpty = 0x01;
// Enough for TryWriteWord, which never waits; WriteWord waits for kTransmitterEmpty instead,
// before and after its word.
constexpr ULONG kTransmitRequest = 0x02;
constexpr ULONG kReceiveRequest = 0x04;
// Bit 0 of the command register, not of the status register: HostCommand sets it by writing an odd
// value, then waits for it to clear.
constexpr ULONG kCommandPending = 0x01;

// The interface's host bits of the control register's host flags.
struct FlagBit {
  uint32_t mask;
  int32_t bit;
};
// Host flag n, mask 8 << n, is host bit 4 + n: kHostFlag1 (16) is bit 5, the bit C321ChipDSP uses
// for the same flag.
constexpr FlagBit kFlagBits[] = {{8, 4}, {16, 5}, {32, 6}};

}  // namespace

COnyxChipDSP::COnyxChipDSP() { SetMessageConstants(0x8001C0, 63, 63); }

// The COnyxChipDSP constructor has already run, so these calls replace its values. With base 74,
// vector 13 becomes (13 + 74) * 2 + 1 = 175 in the command register; with the Onyx base 58 it
// becomes 143.
CPrestoChipDSP::CPrestoChipDSP() {
  SetChipBase(74);
  SetMessageConstants(0x801800, 511, 510);
}

void COnyxChipDSP::SetHostPort(uintptr_t* table) { KeepHostPort(table); }

// ---- Registers -------------------------------------------------------------

volatile ULONG* COnyxChipDSP::RegisterAddress(Register which) const {
  // The table holds one address per register in the order of the Register enum, so reordering the
  // enum would send accesses to the wrong register.
  const uintptr_t* table = GetHostPort();
  return table != nullptr ? reinterpret_cast<volatile ULONG*>(table[which]) : nullptr;
}

ULONG COnyxChipDSP::ReadRegister(Register which) {
  volatile ULONG* address = RegisterAddress(which);
  // Answering 0 makes a wait for a clear bit succeed at once without a table, which is why
  // HostCommand and WaitStatus test for the port themselves.
  if (address == nullptr) return 0;
  SyncHostPort();
  const ULONG value = READ_REGISTER_ULONG(address);
  SyncHostPort();
  return value;
}

void COnyxChipDSP::WriteRegister(Register which, ULONG value) {
  volatile ULONG* address = RegisterAddress(which);
  if (address == nullptr) return;
  SyncHostPort();
  WRITE_REGISTER_ULONG(address, value);
  SyncHostPort();
}

bool COnyxChipDSP::WaitForRegister(Register which, ULONG mask, bool set) {
  DigiExt::TickCountProc ticks = DigiExt::TickCount();
  bool failing = false;
  uint32_t firstFailure = 0;
  for (;;) {
    // The register is polled before the clock is looked at, so a condition that already holds
    // succeeds even without a tick source.
    if (((ReadRegister(which) & mask) != 0) == set) return true;
    // Without the host's ticks there is nothing to wait by.
    if (ticks == nullptr) return false;
    const uint32_t now = ticks();
    if (!failing) {
      failing = true;
      // The clock starts at the first failed poll. The unsigned difference below stays right when
      // the tick count wraps: from 0xFFFFFFF0 to 0x0E is 30 ticks, which ends the wait.
      firstFailure = now;
    } else if (now - firstFailure >= kGiveUpTicks) {
      return false;
    }
    SyncHostPort();
    WaitTimeUnits(kUnitsBetweenPolls);
  }
}

void COnyxChipDSP::WaitForCommandDone() {
  if (!WaitForRegister(kCommand, kCommandPending, false)) throw CTimedOutException();
}

int32_t COnyxChipDSP::WaitStatus(uint32_t mask) {
  if (IsAccessorMode()) {
    int32_t bit = -1;
    // The interface numbers its bits differently from the status register, so just these
    // single-bit masks can be translated; a combination such as 3 gets -1 here, though the
    // register path accepts it.
    switch (mask) {
      case 1:
        bit = 2;
        break;
      case 2:
        bit = 1;
        break;
      case 4:
        bit = 0;
        break;
      case 8:
        bit = 7;
        break;
      case 16:
        bit = 8;
        break;
      case 32:
        bit = 9;
        break;
      default:
        return -1;
    }
    auto wait = GetBoundDSIFunctionAs<DSIWaitHostBitProc>("_DsiWaitHostBit@16");
    return wait != nullptr ? wait(GetDSPRecord(), bit, 1, kWaitTimeout) : -1;
  }
  // Tested first because a missing register reads as 0 and would otherwise use up the whole wait
  // before failing.
  if (GetDSPRecord() == nullptr || RegisterAddress(kStatus) == nullptr) return kNoHostPort;
  return WaitForRegister(kStatus, mask, true) ? 0 : kTimedOut;
}

// ---- The host port ---------------------------------------------------------

int16_t COnyxChipDSP::HostCommand(int32_t vector) {
  if (IsAccessorMode()) return CDSP::HostCommand(vector);
  if (GetHostPort() == nullptr) return 0;
  try {
    // The first wait keeps a command the DSP hasn't taken yet from being overwritten; the second
    // returns only once this one has been taken. The answer is 0 even when either wait runs out.
    WaitForCommandDone();
    WriteRegister(kCommand, static_cast<ULONG>((vector + m_base) * 2 + 1));
    WaitForCommandDone();
  } catch (const CTimedOutException&) {
    // A DSP that takes no command loses it.
  }
  return 0;
}

int16_t COnyxChipDSP::HostCommandWhenEmpty(int32_t vector) {
  if (IsAccessorMode()) return CDSP::HostCommandWhenEmpty(vector);
  // The result isn't used: a transmitter that stays full delays the command but doesn't hold it
  // back.
  WaitStatus(kTransmitterEmpty);
  return HostCommand(vector);
}

int32_t COnyxChipDSP::ReadWord() {
  if (IsAccessorMode()) return CDSP::ReadWord();
  if (GetDSPRecord() == nullptr || WaitStatus(kReceiveRequest) != 0) return -1;
  const int32_t word = static_cast<int32_t>(ReadRegister(kReceive) & 0xFFFFFF);
  // Extends the sign of a 24-bit word: 0x7FFFFF stays 8388607, 0x800000 becomes -8388608 and
  // 0xFFFFFF becomes -1, the same value a failed wait gives.
  return word > 0x7FFFFF ? word - 0x1000000 : word;
}

int16_t COnyxChipDSP::WriteWord(int32_t word) {
  if (IsAccessorMode()) return CDSP::WriteWord(word);
  if (GetDSPRecord() != nullptr && WaitStatus(kTransmitterEmpty) == 0) {
    WriteRegister(kTransmit, static_cast<ULONG>(word));
    WaitStatus(kTransmitterEmpty);
  }
  return 0;
}

int16_t COnyxChipDSP::WriteWords(const int32_t* words, int32_t count) {
  if (IsAccessorMode()) return CDSP::WriteWords(words, count);
  if (words == nullptr || count <= 0) return 0;
  // Stops before the last word, which always goes through WriteWord so that the call waits for the
  // transmitter to empty. With 10 words, indexes 2, 8 and 9 go straight to WriteWord and the
  // others try first.
  for (int32_t i = 0; i + 1 < count; ++i) {
    // A word that finds no room waits for it rather than being lost.
    if (i % 6 == 2 || !TryWriteWord(words[i])) WriteWord(words[i]);
  }
  WriteWord(words[count - 1]);
  return 0;
}

int16_t COnyxChipDSP::ReadWords(int32_t* words, int32_t count) {
  if (IsAccessorMode()) return CDSP::ReadWords(words, count);
  for (int32_t i = 0; words != nullptr && i < count; ++i) words[i] = ReadWord();
  return 0;
}

bool COnyxChipDSP::TryWriteWord(int32_t word) {
  if (IsAccessorMode()) {
    auto send = GetBoundDSIFunctionAs<DSISendWordProc>("_DsiSendLo24of32@12");
    return send != nullptr && send(GetDSPRecord(), word, 0) == 0;
  }
  if (GetDSPRecord() == nullptr || (ReadRegister(kStatus) & kTransmitRequest) == 0) return false;
  WriteRegister(kTransmit, static_cast<ULONG>(word));
  return true;
}

int32_t COnyxChipDSP::TryReadWord(bool* ok) {
  // Cleared first, so the early returns below leave it false. A caller needs it to tell a received
  // 0 from no word at all.
  if (ok != nullptr) *ok = false;
  if (IsAccessorMode()) {
    auto get = GetBoundDSIFunctionAs<DSIGetWordProc>("_DsiGetLo24ofS32@12");
    int32_t word = 0;
    const bool read = get != nullptr && get(GetDSPRecord(), &word, 0) == 0;
    if (ok != nullptr) *ok = read;
    return word;
  }
  if (GetDSPRecord() == nullptr) return -1;
  if ((ReadRegister(kStatus) & kReceiveRequest) == 0) return 0;
  if (ok != nullptr) *ok = true;
  return static_cast<int32_t>(ReadRegister(kReceive));
}

bool COnyxChipDSP::CanWriteWord() {
  if (IsAccessorMode()) return GetDSIHostBit(GetDSPRecord(), 1);
  return (ReadRegister(kStatus) & kTransmitRequest) != 0;
}

bool COnyxChipDSP::CanReadWord() {
  if (IsAccessorMode()) return GetDSIHostBit(GetDSPRecord(), 0);
  return (ReadRegister(kStatus) & kReceiveRequest) != 0;
}

// ---- Flags -----------------------------------------------------------------

void COnyxChipDSP::SetHostFlags(uint32_t mask) {
  if (IsAccessorMode()) {
    for (const FlagBit& flag : kFlagBits) {
      if (mask & flag.mask) SetDSIHostBit(GetDSPRecord(), flag.bit, 1);
    }
    return;
  }
  // Reads the register first so that its other bits keep their values. Here the mask is written as
  // it stands, while accessor mode ignores bits outside the flag table.
  WriteRegister(kControl, ReadRegister(kControl) | mask);
}

void COnyxChipDSP::ClearHostFlags(uint32_t mask) {
  if (IsAccessorMode()) {
    for (const FlagBit& flag : kFlagBits) {
      if (mask & flag.mask) SetDSIHostBit(GetDSPRecord(), flag.bit, 0);
    }
    return;
  }
  WriteRegister(kControl, ReadRegister(kControl) & ~mask);
}

bool COnyxChipDSP::TestHostFlags(uint32_t mask) {
  uint32_t flags = 0;
  if (IsAccessorMode()) {
    for (const FlagBit& flag : kFlagBits) {
      if ((mask & flag.mask) && GetDSIHostBit(GetDSPRecord(), flag.bit)) flags |= flag.mask;
    }
  } else {
    flags = ReadRegister(kControl);
  }
  // With mask 24 and just flag 0 set, flags & mask is 8, so the answer is false. A mask of 0 is
  // true, and in accessor mode a mask with a bit outside the table is false.
  return (flags & mask) == mask;
}

bool COnyxChipDSP::GetDSPFlag(int32_t flag) {
  // DSP flags 3, 4 and 5 are host bits 7, 8 and 9 here and status bits 3, 4 and 5 below, the same
  // pairs as in WaitStatus.
  if (IsAccessorMode()) return GetDSIHostBit(GetDSPRecord(), flag + 4);
  return (ReadRegister(kStatus) & (1u << flag)) != 0;
}

void COnyxChipDSP::DiscardReceivedWord() {
  if (!IsAccessorMode()) ReadRegister(kReceive);
}

bool COnyxChipDSP::GetStatusBit6() { return !IsAccessorMode() && (ReadRegister(kStatus) & 0x40) != 0; }

int16_t COnyxChipDSP::ChangeBits(int32_t memory, int32_t address, int32_t mask, int32_t value) {
  switch (memory) {
    case 0:
      return ChangeXBits(address, mask, value);
    case 1:
      return ChangeYBits(address, mask, value);
    case 2:
      return ChangePBits(address, mask, value);
    default:
      return 0;
  }
}

int16_t COnyxChipDSP::ChangeBitsWithZero(int32_t memory, int32_t address, int32_t value) {
  return ChangeBits(memory, address, 0, value);
}

int16_t COnyxChipDSP::ChangeBitsWithOnes(int32_t memory, int32_t address, int32_t value) {
  // As a mask, -1 has all 32 bits set.
  return ChangeBits(memory, address, -1, value);
}

int16_t COnyxChipDSP::ChangeBitsValueFirst(int32_t memory, int32_t address, int32_t value) {
  // The value travels in the mask's place, with 0 as the value.
  return ChangeBits(memory, address, value, 0);
}
