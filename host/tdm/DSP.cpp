/*
 * Reaches one DSP by two routes fixed at attachment: interface functions in accessor mode, or
 * direct reads and writes of the port's register block otherwise. Attach must come first, since it
 * sets the record, the mode, the register table and the shell record that LoadShell fills with
 * code. LoadShell also stores the object's address as the DSP's client value, and the functions at
 * the end turn that value back into the object. Word exchanges combine a host command with 24-bit
 * transfers, while shell operations share one wrapper that brackets them with Lock and Unlock.
 */
#include "host/tdm/DSP.h"

#include "CardRegisters.h"
#include "host/library/dsp/DSPCodeResources.h"
#include "host/library/errors/DAEError.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSIUtilities.h"

#include <atomic>

namespace {

constexpr uint32_t kShellID = 0x44696769;  // 'Digi'
constexpr int32_t kNoDSPCode = -7061;
constexpr int32_t kCodeAlreadyLoaded = -7059;
constexpr int32_t kMaximumPolls = 1000001;
// Passed to the interface functions in accessor mode only; the direct route is bounded by
// kMaximumPolls instead.
constexpr int32_t kWordTimeout = 1000000000;
constexpr int32_t kBlockTimeout = 2000000000;

// Offsets of the classic layout's registers in the port's block, and their bits.
constexpr uintptr_t kInterruptControl = 3;
constexpr uintptr_t kCommandVector = 7;
constexpr uintptr_t kStatus = 11;
constexpr uintptr_t kSyncByte = 15;
// One 24-bit word is spread over three byte registers, so 0x123456 travels as 0x12, 0x34 and 0x56.
constexpr uintptr_t kDataHigh = 23;
constexpr uintptr_t kDataMiddle = 27;
constexpr uintptr_t kDataLow = 31;
// These masks belong to different registers: kReceiveRequest to the control byte at 3,
// kCommandPending to the byte at 7, the rest to the status byte at 11. The two masks of 0x01
// therefore do not clash.
constexpr UCHAR kReceiveRequest = 0x01;
constexpr UCHAR kCommandPending = 0x80;
constexpr UCHAR kReceiveFull = 0x01;
constexpr UCHAR kTransmitEmpty = 0x02;
constexpr UCHAR kTransmitterReady = 0x04;
// The interface's host-bit numbers of the same things.
constexpr int32_t kDSITransmitterReady = 2;
// The numbers differ from the register positions: host flag 0 is bit 3 of the control byte but
// host bit 4 here, which is why GetPortBit and SetPortBit take both.
constexpr int32_t kDSIHostFlag0 = 4;
constexpr int32_t kDSIHostFlag1 = 5;
constexpr int32_t kDSIDSPFlag2 = 6;
constexpr int32_t kDSIDSPFlag3 = 7;

// Shared by all DSP objects and overwritten by each constructor; atomic because objects may be
// made on one thread while another reads it.
std::atomic<bool> g_penResources{false};

// Drops the bits above the 24th, then subtracts 2^24 from the upper half of the range: 0x7FFFFF
// stays 8388607, 0x800000 becomes -8388608 and 0xFFFFFF becomes -1.
int32_t SignExtend24(int32_t word) {
  const int32_t low = word & 0xFFFFFF;
  return low > 0x7FFFFF ? low - 0x1000000 : low;
}

}  // namespace

bool ShellUsesPENResources() { return g_penResources; }

CDSP::CDSP() {
  // A resource file that cannot be opened holds no 'PEN ' resources.
  try {
    g_penResources = HasPENResources();
  } catch (const CDAEError&) {
    g_penResources = false;
  }
}

CDSP::~CDSP() {
  if (m_record != nullptr) {
    intptr_t value = 0;
    // Another object may have loaded its shell onto this DSP since, and then the value is that
    // object's address and must stay. After Detach the value is 0, so nothing is written either.
    if (GetDSPClientValue(m_record, &value) == 0 && value == reinterpret_cast<intptr_t>(this)) {
      SetDSPClientValue(m_record, 0);
    }
  }
  FreeDSPCode();
  if (m_shell != nullptr) DestroyDSIShell(m_shell);
}

// The order matters: SetHostPort uses both m_record and m_accessor, so these are set before it. A
// null record only resets the use count and forgets the DSP; the mode, port table and shell record
// keep their former state.
void CDSP::Attach(DSIDSPRecord* record) {
  m_useCount = 0;
  m_record = record;
  if (record == nullptr) return;
  m_accessor = IsDSIAccessorMode();
  // Zeroed so that a field the interface does not fill reads as 0 and not as an address of the
  // previous DSP.
  m_info = DSIDSPInfoRecord{};
  GetDSPInfoRecord(record, reinterpret_cast<uint8_t*>(&m_info));
  // The table points into m_info, so it lives as long as this object and its contents change with
  // the next attachment.
  SetHostPort(m_info.hostPortRegisters);
  m_infoAddresses[0] = m_info.infoAddress1;
  m_infoAddresses[1] = m_info.infoAddress2;
  m_infoAddresses[2] = m_info.infoAddress3;
  // A second attachment starts with a shell of its own.
  FreeDSPCode();
  if (m_shell != nullptr) DestroyDSIShell(m_shell);
  m_shell = nullptr;
  CreateDSIShell(&m_shell);
  if (m_shell == nullptr) return;
  SetShellID(m_shell, kShellID);
  SetShellIsStandard(m_shell, 1);
  SetShellDSPCode(m_shell, nullptr);
  SetShellHostCodeHandler(m_shell, reinterpret_cast<void*>(&LookUpShellHostRoutine));
  SetShellMaxLocation(m_shell, 0);
}

void CDSP::Detach() {
  if (m_record == nullptr) return;
  // Has an effect only in accessor mode, because SetPortBit ignores bit 10 on the 8-bit register.
  ClearControlBit(10);
  DsiLoadShell(m_record, GetShellList(), nullptr);
  // Cleared after the standard shell is loaded, so a host routine that runs before then still
  // finds the object.
  SetDSPClientValue(m_record, 0);
}

// Walks the list by each DSP's client, which is read by a different call from the client value
// that LoadShell sets. The DSP found is not reserved.
DSIDSPRecord* CDSP::FindFreeDSP() {
  for (DSIDSPRecord* dsp = GetDSPList(); dsp != nullptr;) {
    void* client = nullptr;
    ThrowDAEErrorIfError(GetDSPClient(dsp, &client));
    if (client == nullptr) return dsp;
    DSIDSPRecord* next = nullptr;
    ThrowDAEErrorIfError(GetNextDSP(dsp, &next));
    dsp = next;
  }
  return nullptr;
}

void CDSP::FreeDSPCode() {
  if (m_ownedCode == nullptr) return;
  DisposeDSPCode(m_ownedCode);
  // Reset so that the calls from LoadShell, Attach and the destructor cannot free the same block
  // twice.
  m_ownedCode = nullptr;
}

void CDSP::LoadShell(HMODULE module, int32_t codeId) {
  if (m_record == nullptr) return;
  // Read once, so the whole load follows one answer even if another object is constructed
  // meanwhile.
  const bool pen = ShellUsesPENResources();
  FreeDSPCode();
  // A code resource stays its module's; only a block made here is freed.
  void* code = const_cast<void*>(LoadDSPCodeResource(module, codeId, nullptr));
  // With 'PEN ' resources a missing module resource is no error yet, because the 'SACD' block
  // supplies the code below.
  if (code == nullptr && !pen) throw CDAEError(kNoDSPCode);
  ThrowDAEErrorIfError(SetShellDSPCode(m_shell, code));
  if (pen) {
    uint8_t codeIsNull = 1;
    ThrowDAEErrorIfError(IsShellDSPCodeNull(m_shell, &codeIsNull));
    // The module's code was set just before, so a shell that now holds code means both sources may
    // apply. A TDM2 DSP refuses that; for other DSPs the 'SACD' block replaces the module's code.
    if (IsDSPTDM2Class(m_record) && codeIsNull == 0) {
      SetShellDSPCode(m_shell, nullptr);
      throw CDAEError(kCodeAlreadyLoaded);
    }
    m_ownedCode = LoadResourceWords(MakeOSType('S', 'A', 'C', 'D'), static_cast<int16_t>(codeId), true);
    // Set before the null test, so a missing 'SACD' resource leaves the shell without code and not
    // with the module's.
    ThrowDAEErrorIfError(SetShellDSPCode(m_shell, m_ownedCode));
    if (m_ownedCode == nullptr) throw CDAEError(kNoDSPCode);
  }

  DSIShellRecord* standard = GetShellList();
  DSIShellRecord* current = nullptr;
  ThrowDAEErrorIfError(GetDSPShell(m_record, &current));
  if (current != standard) {
    // Cleared before the reset, so the DSP no longer names an object whose shell is about to go.
    ThrowDAEErrorIfError(SetDSPClientValue(m_record, 0));
    ThrowDAEErrorIfError(ResetDSP(m_record));
    ThrowDAEErrorIfError(DsiLoadShell(m_record, standard, nullptr));
  }
  // Set before the load, so a host routine called during it already finds this object. If the load
  // throws, the value stays until something such as Detach or the destructor clears it.
  ThrowDAEErrorIfError(SetDSPClientValue(m_record, reinterpret_cast<intptr_t>(this)));
  ThrowDAEErrorIfError(DsiLoadShell(m_record, m_shell, this));
  // The shell is on the DSP: its code is not needed any more.
  SetShellDSPCode(m_shell, nullptr);
  FreeDSPCode();
}

// ---- The host port ---------------------------------------------------------

volatile UCHAR* CDSP::Block() const {
  // The table's first word is the base address of the block. The answer is null without a table,
  // as in accessor mode, or when that word is 0.
  return m_hostPort != nullptr ? reinterpret_cast<volatile UCHAR*>(m_hostPort[0]) : nullptr;
}

UCHAR CDSP::ReadPort(uintptr_t offset) const {
  volatile UCHAR* block = Block();
  // Without a block every bit reads as clear: a wait for a clear bit ends at the first poll, while
  // a wait for a set bit uses up all its polls.
  return block != nullptr ? READ_REGISTER_UCHAR(block + offset) : 0;
}

void CDSP::WritePort(uintptr_t offset, UCHAR value) {
  if (volatile UCHAR* block = Block()) WRITE_REGISTER_UCHAR(block + offset, value);
}

// Pass a mask of one bit, as the callers here do: with several bits, waiting for clear would end
// as soon as one of them is clear. Nothing tells the caller that the polls ran out.
void CDSP::WaitForPort(uintptr_t offset, UCHAR mask, bool set) {
  for (int32_t poll = 0; poll < kMaximumPolls; ++poll) {
    const bool isSet = (ReadPort(offset) & mask) == mask;
    SyncHostPort();
    if (isSet == set) return;
  }
}

void CDSP::SyncHostPort() {
  if (m_accessor) return;
  // Stays 0 when the call supplies no address, which selects byte 15 of the block.
  uintptr_t busSync = 0;
  GetDSPBusSyncAddress(m_record, &busSync);
  if (busSync != 0) {
    READ_REGISTER_ULONG(reinterpret_cast<volatile ULONG*>(busSync));
  } else if (volatile UCHAR* block = Block()) {
    READ_REGISTER_UCHAR(block + kSyncByte);
  }
}

void CDSP::SetHostPort(uintptr_t* table) {
  KeepHostPort(table);
  const int32_t card = GetCardType();
  m_onCardType18 = card == 18;
  m_onCardType18Or19 = card == 18 || card == 19;
  if (m_accessor) return;
  SyncHostPort();
  // ReadWord polls the status byte for incoming words, so the receive request is turned off; the
  // other control bits keep their values.
  WritePort(kInterruptControl, static_cast<UCHAR>(ReadPort(kInterruptControl) & ~kReceiveRequest));
  SyncHostPort();
}

int16_t CDSP::HostCommand(int32_t vector) {
  if (m_record == nullptr) return 0;
  if (m_accessor)
    return CallBoundDSIFunction<DSIHostCommandProc>("_DsiDoHostCommand@12", m_record, DSIVector(vector), kWordTimeout);
  SyncHostPort();
  // The previous command must have been taken before the register is written again.
  WaitForPort(kCommandVector, kCommandPending, false);
  SyncHostPort();
  SyncHostPort();
  // Adding 128 sets the kCommandPending bit: vector 5 with base 18 gives 151, or 0x97. The vector
  // plus the base must lie within 0 to 127, since 128 would wrap to 0 and leave that bit clear.
  // DSIVector is not used here, so overriding it affects accessor mode only.
  WritePort(kCommandVector, static_cast<UCHAR>((vector + m_hostCommandBase + 128) % 256));
  SyncHostPort();
  return 0;
}

int16_t CDSP::HostCommandWhenEmpty(int32_t vector) {
  if (m_record == nullptr) return 0;
  if (m_accessor) {
    const int32_t dsiVector = DSIVector(vector);
    // One interface function does the wait and the command together; where the interface lacks it,
    // the two steps are made separately and a failed wait sends no command.
    if (auto onEmpty = GetBoundDSIFunctionAs<DSIHostCommandProc>("_DsiDoHostCommandOnEmptyHostPort@12")) {
      return onEmpty(m_record, dsiVector, kWordTimeout);
    }
    const int16_t ready =
        CallBoundDSIFunction<DSIWaitHostBitProc>("_DsiWaitHostBit@16", m_record, kDSITransmitterReady, 1, kWordTimeout);
    if (ready != 0) return ready;
    return CallBoundDSIFunction<DSIHostCommandProc>("_DsiDoHostCommand@12", m_record, dsiVector, kWordTimeout);
  }
  SyncHostPort();
  WaitForPort(kStatus, kTransmitterReady, true);
  // The qualified call keeps to this class's version even when a derived class overrides
  // HostCommand.
  return CDSP::HostCommand(vector);
}

int32_t CDSP::ReadWord() {
  if (m_record == nullptr) return -1;
  if (m_accessor) {
    int32_t word = 0;
    const int16_t result = CallBoundDSIFunction<DSIGetWordProc>("_DsiGetLo24ofS32@12", m_record, &word, kWordTimeout);
    return result == 0 ? word : -1;
  }
  // Tested here because ReadPort would answer 0 for a missing block and the wait below would run
  // to its limit.
  if (Block() == nullptr) return -1;
  SyncHostPort();
  WaitForPort(kStatus, kReceiveFull, true);
  // Separate statements fix the order high, middle, low, which the operands of a single expression
  // would not. Bytes 0xFF, 0xFF, 0xFE give 0xFFFFFE, answered as -2.
  const int32_t high = ReadPort(kDataHigh);
  SyncHostPort();
  const int32_t middle = ReadPort(kDataMiddle);
  SyncHostPort();
  const int32_t low = ReadPort(kDataLow);
  return SignExtend24((high << 16) | (middle << 8) | low);
}

int16_t CDSP::WriteWord(int32_t word) {
  if (m_record == nullptr) return 0;
  if (m_accessor) return CallBoundDSIFunction<DSISendWordProc>("_DsiSendLo24of32@12", m_record, word, kWordTimeout);
  SyncHostPort();
  WaitForPort(kStatus, kTransmitEmpty, true);
  // Only the low 24 bits are sent, so -2 goes out as 0xFF, 0xFF, 0xFE and ReadWord's sign
  // extension would restore it.
  WritePort(kDataHigh, static_cast<UCHAR>(word >> 16));
  SyncHostPort();
  WritePort(kDataMiddle, static_cast<UCHAR>(word >> 8));
  SyncHostPort();
  WritePort(kDataLow, static_cast<UCHAR>(word));
  SyncHostPort();
  return 0;
}

int16_t CDSP::WriteWords(const int32_t* words, int32_t count) {
  if (m_record == nullptr || words == nullptr) return 0;
  if (m_accessor) {
    return CallBoundDSIFunction<DSISendWordsProc>("_DsiSendLo24of32Check@16", m_record, words, count, kBlockTimeout);
  }
  for (int32_t i = 0; i < count; ++i) CDSP::WriteWord(words[i]);
  return 0;
}

int16_t CDSP::ReadWords(int32_t* words, int32_t count) {
  if (m_record == nullptr || words == nullptr) return 0;
  if (m_accessor) {
    return CallBoundDSIFunction<DSIGetWordsProc>("_DsiGetLo24ofS32Check@16", m_record, words, count, kBlockTimeout);
  }
  for (int32_t i = 0; i < count; ++i) words[i] = CDSP::ReadWord();
  return 0;
}

// Expects a non-null record, which its callers here test. Without the interface's combined
// function it builds the exchange from single calls and stops at the first failure, so part of the
// words may already be transferred.
int16_t CDSP::DSIWordExchange(int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer,
                              int32_t writeCount, const int32_t* words) {
  if (auto dataList = GetBoundDSIFunctionAs<DSIHostCommandWithDataProc>("_DsiDoHostCommandWithDataList@28")) {
    return dataList(m_record, DSIVector(vector), dataFirst ? 1 : 0, readCount, readBuffer, writeCount, words);
  }
  const auto writeAll = [&]() -> int16_t {
    for (int32_t i = 0; i < writeCount; ++i) {
      const int16_t result =
          CallBoundDSIFunction<DSISendWordProc>("_DsiSendLo24of32@12", m_record, words[i], kWordTimeout);
      if (result != 0) return result;
    }
    return 0;
  };
  if (dataFirst) {
    if (const int16_t result = writeAll()) return result;
  }
  if (const int16_t result = CDSP::HostCommandWhenEmpty(vector)) return result;
  if (!dataFirst) {
    if (const int16_t result = writeAll()) return result;
  }
  for (int32_t i = 0; i < readCount; ++i) {
    int32_t word = 0;
    const int16_t result = CallBoundDSIFunction<DSIGetWordProc>("_DsiGetLo24ofS32@12", m_record, &word, kWordTimeout);
    if (result != 0) return result;
    // The word has been taken from the port even when there is no buffer, so it does not wait
    // there for the next read.
    if (readBuffer != nullptr) readBuffer[i] = word;
  }
  return 0;
}

int16_t CDSP::DirectWordExchange(int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer,
                                 int32_t writeCount, const int32_t* words) {
  // These calls are virtual, so a derived class's overrides take part here, whereas
  // DSIWordExchange names this class's HostCommandWhenEmpty.
  if (dataFirst) WriteWords(words, writeCount);
  HostCommandWhenEmpty(vector);
  if (!dataFirst) WriteWords(words, writeCount);
  if (readBuffer != nullptr) ReadWords(readBuffer, readCount);
  return 0;
}

int16_t CDSP::HostCommandWithWordArray(int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                                       const int32_t* words) {
  if (m_record == nullptr) return 0;
  if (m_accessor) return DSIWordExchange(vector, false, readCount, readBuffer, writeCount, words);
  return DirectWordExchange(vector, false, readCount, readBuffer, writeCount, words);
}

int16_t CDSP::WordArrayThenHostCommand(int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                                       const int32_t* words) {
  if (m_record == nullptr) return 0;
  if (m_accessor) return DSIWordExchange(vector, true, readCount, readBuffer, writeCount, words);
  return DirectWordExchange(vector, true, readCount, readBuffer, writeCount, words);
}

int16_t CDSP::HostCommandWithWords(int32_t vector, int32_t readCount, int32_t* readBuffer,
                                   std::initializer_list<int32_t> words) {
  // The words live in the caller's temporary list, so the pointer is good only until this call
  // returns.
  return HostCommandWithWordArray(vector, readCount, readBuffer, static_cast<int32_t>(words.size()), words.begin());
}

int16_t CDSP::WordsThenHostCommand(int32_t vector, int32_t readCount, int32_t* readBuffer,
                                   std::initializer_list<int32_t> words) {
  return WordArrayThenHostCommand(vector, readCount, readBuffer, static_cast<int32_t>(words.size()), words.begin());
}

int32_t CDSP::GetCardType() {
  // Remains the answer when the interface does not supply a type, and matches neither 18 nor 19 in
  // SetHostPort.
  int32_t type = -1;
  GetDSPCardType(m_record, &type);
  return type;
}

// ---- Host flags and register bits ------------------------------------------

bool CDSP::GetPortBit(uintptr_t offset, int32_t bit, int32_t dsiBit) {
  if (m_accessor) return GetDSIHostBit(m_record, dsiBit);
  if (bit < 0 || bit > 7) return false;
  return (ReadPort(offset) & (1u << bit)) != 0;
}

void CDSP::SetPortBit(uintptr_t offset, int32_t bit, int32_t dsiBit, bool value) {
  if (m_accessor) {
    SetDSIHostBit(m_record, dsiBit, value);
    return;
  }
  // The range test comes after the accessor branch because the interface's bit numbers may exceed
  // 7.
  if (bit < 0 || bit > 7) return;
  const UCHAR mask = static_cast<UCHAR>(1u << bit);
  const UCHAR current = ReadPort(offset);
  // Rewrites the whole register to change one bit: with bit 3, 0x11 becomes 0x19 when set and 0x11
  // again when cleared.
  WritePort(offset, static_cast<UCHAR>(value ? current | mask : current & ~mask));
  SyncHostPort();
}

bool CDSP::GetHostFlag0() { return GetPortBit(kInterruptControl, 3, kDSIHostFlag0); }
void CDSP::SetHostFlag0() { SetPortBit(kInterruptControl, 3, kDSIHostFlag0, true); }
void CDSP::PutHostFlag0(bool value) { SetPortBit(kInterruptControl, 3, kDSIHostFlag0, value); }
void CDSP::ClearHostFlag0() { SetPortBit(kInterruptControl, 3, kDSIHostFlag0, false); }
bool CDSP::GetHostFlag1() { return GetPortBit(kInterruptControl, 4, kDSIHostFlag1); }
void CDSP::SetHostFlag1() { SetPortBit(kInterruptControl, 4, kDSIHostFlag1, true); }
void CDSP::PutHostFlag1(bool value) { SetPortBit(kInterruptControl, 4, kDSIHostFlag1, value); }
void CDSP::ClearHostFlag1() { SetPortBit(kInterruptControl, 4, kDSIHostFlag1, false); }
bool CDSP::GetDSPFlag2() { return GetPortBit(kStatus, 3, kDSIDSPFlag2); }
bool CDSP::GetDSPFlag3() { return GetPortBit(kStatus, 4, kDSIDSPFlag3); }
// One number serves both modes here and in the three methods below: it is a register position in
// direct mode but an interface host bit in accessor mode.
bool CDSP::GetStatusBit(int32_t bit) { return GetPortBit(kStatus, bit, bit); }
bool CDSP::GetControlBit(int32_t bit) { return GetPortBit(kInterruptControl, bit, bit); }
void CDSP::SetControlBit(int32_t bit) { SetPortBit(kInterruptControl, bit, bit, true); }
void CDSP::ClearControlBit(int32_t bit) { SetPortBit(kInterruptControl, bit, bit, false); }

// ---- The shell's operations ------------------------------------------------

template <typename Operation>
int16_t CDSP::LockedShellCall(Operation operation) {
  // Lock and Unlock are virtual, so a derived class can guard the shell operations here. The
  // operation must report failure through its result, because an exception would skip Unlock.
  Lock();
  const int16_t result = operation();
  Unlock();
  return result;
}

int16_t CDSP::GetXWord(int32_t address, int32_t* word) {
  // The record is passed on untested, unlike in the port methods, so Attach belongs before the
  // shell operations.
  return LockedShellCall([&] { return SGetXWord(m_record, address, word); });
}
int16_t CDSP::GetYWord(int32_t address, int32_t* word) {
  return LockedShellCall([&] { return SGetYWord(m_record, address, word); });
}
int16_t CDSP::GetPWord(int32_t address, int32_t* word) {
  return LockedShellCall([&] { return SGetPWord(m_record, address, word); });
}
int16_t CDSP::ChangeXBits(int32_t address, int32_t mask, int32_t value) {
  return LockedShellCall([&] { return SChangeXBits(m_record, address, mask, value); });
}
int16_t CDSP::ChangeYBits(int32_t address, int32_t mask, int32_t value) {
  return LockedShellCall([&] { return SChangeYBits(m_record, address, mask, value); });
}
int16_t CDSP::ChangePBits(int32_t address, int32_t mask, int32_t value) {
  return LockedShellCall([&] { return SChangePBits(m_record, address, mask, value); });
}
int16_t CDSP::Execute(int16_t address) {
  return LockedShellCall([&] { return SExecute(m_record, address); });
}
int16_t CDSP::SetLeftRightBit(int32_t value) {
  return LockedShellCall([&] { return SSetLeftRightBit(m_record, value); });
}
int16_t CDSP::GetControlLatch(int32_t value) {
  return LockedShellCall([&] { return SGetControlLatch(m_record, value); });
}
int16_t CDSP::SetControlLatch(int32_t value) {
  return LockedShellCall([&] { return SSetControlLatch(m_record, value); });
}
int16_t CDSP::InitShell() {
  return LockedShellCall([&] { return SInitShell(m_record); });
}
int16_t CDSP::StartShell() {
  return LockedShellCall([&] { return SStartShell(m_record); });
}
int16_t CDSP::PauseShell() {
  return LockedShellCall([&] { return SPauseShell(m_record); });
}
int16_t CDSP::ResumeShell() {
  return LockedShellCall([&] { return SResumeShell(m_record); });
}
int16_t CDSP::SetInputDelay(int32_t delay) {
  return LockedShellCall([&] { return SSetInputDelay(m_record, delay); });
}
int16_t CDSP::SetOutputDelay(int32_t delay) {
  return LockedShellCall([&] { return SSetOutputDelay(m_record, delay); });
}
int16_t CDSP::UpdateDSPPeripheral() {
  return LockedShellCall([&] { return SUpdateDSPPeripheral(m_record); });
}
int16_t CDSP::GetDSPCodeInfo(int16_t selector, void* info) {
  return LockedShellCall([&] { return SGetDSPCodeInfo(m_record, selector, info); });
}

// ---- The DSP object behind a DSP's client value -----------------------------

namespace {

CDSP* ObjectOf(DSIDSPRecord* record) {
  intptr_t value = 0;
  if (record == nullptr || GetDSPClientValue(record, &value) != 0) return nullptr;
  // Relies on the value being the address that LoadShell stored; a value of 0 becomes null, which
  // the callers test.
  return reinterpret_cast<CDSP*>(value);
}

}  // namespace

void HostCommandForDSP(DSIDSPRecord* record, int32_t vector) {
  // Calls through the object, so a derived class's HostCommand and its own host-command base
  // apply.
  if (CDSP* dsp = ObjectOf(record)) dsp->HostCommand(vector);
}

int32_t ReadWordForDSP(DSIDSPRecord* record) {
  CDSP* dsp = ObjectOf(record);
  // The 0 means no object; an object without a record answers -1 from ReadWord.
  return dsp != nullptr ? dsp->ReadWord() : 0;
}

void WriteWordForDSP(DSIDSPRecord* record, int32_t word) {
  if (CDSP* dsp = ObjectOf(record)) dsp->WriteWord(word);
}
