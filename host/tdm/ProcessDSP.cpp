/*
 * Turns method calls into numbered messages to the DSP code, the number being the first word sent.
 * Apart from SetStateData and the unguarded SendMessage, they go through Exchange, which holds the
 * lock and the busy mark around one HostCommandWithWords. The lock exists only after Attach has
 * found a service of version 1 or later; without it the messages still go out and just the busy
 * mark is kept. The chip classes set the address offset and defaults in their constructors, before
 * any message uses them.
 */
#include "host/tdm/ProcessDSP.h"

#include "DigiExt.h"
#include "PlugInInfoService.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/utilities/HostQueries.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSIUtilities.h"
#include "host/tdm/OnyxChipDSP.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t kBlockTooSmall = -108;
constexpr int32_t kNoMessage12 = -7433;
constexpr int32_t kNameLength = 127;

const SPlugInInfoService* InfoService() { return static_cast<const SPlugInInfoService*>(GetHostPisiService()); }

}  // namespace

// ---- The lock --------------------------------------------------------------

CProcessDSP::~CProcessDSP() { DeleteLock(); }

bool CProcessDSP::LockActive() const {
  // The service is asked for again at each use, so if it is gone the lock steps are skipped.
  const SPlugInInfoService* service = InfoService();
  return m_lock != nullptr && service != nullptr && service->version > 0;
}

void CProcessDSP::DeleteLock() {
  if (LockActive()) InfoService()->deleteLock(m_lock);
  // Cleared so that a later call, from Attach or the destructor, can't delete the same lock twice.
  m_lock = nullptr;
}

void CProcessDSP::Attach(DSIDSPRecord* record) {
  // The base attaches first because the name lookup below asks about the current DSP record.
  // Deleting the old lock next lets an object be attached again without leaving one behind.
  CDSP::Attach(record);
  DeleteLock();
  const SPlugInInfoService* service = InfoService();
  if (service == nullptr || service->version < 1) return;
  if (service->version < 2) {
    m_lock = service->newLock(nullptr);
    return;
  }
  unsigned char name[256] = {};
  std::string lockName = "CProcessDSP <unknown> cr";
  // The name is a Pascal string: name[0] is its length, up to 255, and the characters follow
  // without a terminator, hence the precision in the format.
  if (GetDSPCodeInfo(1, name) == 0 && name[0] != 0) {
    char text[kNameLength + 1];
    // The buffer takes 127 characters and the fixed text needs 16, so names up to 111 characters
    // fit whole; with longer ones the end of the text is cut off.
    std::snprintf(text, sizeof text, "CProcessDSP<%.*s> cr", static_cast<int>(name[0]),
                  reinterpret_cast<const char*>(name + 1));
    lockName = text;
  }
  m_lock = service->newLock(lockName.c_str());
}

bool CProcessDSP::Lock() {
  // Entered before m_busy is looked at, so that the lock guards the mark too. A false answer has
  // still acquired the lock, so it needs an Unlock as well.
  if (LockActive()) InfoService()->acquireLock(m_lock);
  if (m_busy) return false;
  m_busy = true;
  return true;
}

void CProcessDSP::Unlock() {
  // Cleared while the lock is still held; after the release another thread may already have set
  // the mark for its own exchange.
  m_busy = false;
  if (LockActive()) InfoService()->releaseLock(m_lock);
}

void CProcessDSP::SyncWithLock() {
  // Entering and leaving at once waits out an exchange for which another thread holds the lock.
  Lock();
  Unlock();
}

int16_t CProcessDSP::InitShell() {
  Lock();
  HostCommand(m_initShellVector);
  Unlock();
  return 0;
}

int16_t CProcessDSP::StartShell() {
  Lock();
  HostCommand(m_startShellVector);
  Unlock();
  return 0;
}

int16_t CProcessDSP::GetDSPCodeInfo(int16_t selector, void* info) {
  const int32_t result = CallGroupDSPProperty(GetDSPRecord(), selector, reinterpret_cast<intptr_t>(info));
  // Only the answer that there is no group leads to the shell; any other result, errors included,
  // is final and is cut to 16 bits.
  if (result != DAEErrorCode::kNoGroupForDSPRequest) return static_cast<int16_t>(result);
  return CDSP::GetDSPCodeInfo(selector, info);
}

void CProcessDSP::SetMessageConstants(int32_t addressOffset, int32_t firstDefault, int32_t secondDefault) {
  m_addressOffset = addressOffset;
  m_firstDefault = firstDefault;
  m_secondDefault = secondDefault;
}

// ---- Messages --------------------------------------------------------------

int32_t CProcessDSP::Exchange(int32_t readCount, int32_t* reply, std::initializer_list<int32_t> words) {
  Lock();
  const int32_t result = HostCommandWithWords(m_messageVector, readCount, reply, words);
  Unlock();
  return result;
}

void CProcessDSP::SendMessage(int32_t code, int32_t a, int32_t b) {
  HostCommandWithWords(m_messageVector, 0, nullptr, {code, a, b});
}

int32_t CProcessDSP::Message0() {
  SendMessage(0, -1, -1);
  const int32_t reply = ReadWord();
  Exchange(0, nullptr, {0, -1, -1});
  return reply;
}

int32_t CProcessDSP::Message1(int16_t a, int16_t b, int16_t c, int16_t d) {
  // The sum is made in 32 bits, so it doesn't overflow the 16-bit d: with the initial offset
  // 0xFFC0, a d of 3 goes out as 0xFFC3.
  Exchange(0, nullptr, {1, a, b, c, d + m_addressOffset});
  return 0;
}

int32_t CProcessDSP::Message2(int16_t a, int16_t b, int16_t c, int16_t d) {
  Exchange(0, nullptr, {2, a, b, c, d + m_addressOffset});
  return 0;
}

int32_t CProcessDSP::Message1Default(int16_t a, int16_t b, int16_t c) {
  // The default must fit 16 bits, as Message1 takes it as d and adds the offset: 63 + 0xFFC0 sends
  // 0xFFFF, and 511 + 0x801800 sends 0x8019FF.
  return Message1(a, b, c, static_cast<int16_t>(m_firstDefault));
}

int32_t CProcessDSP::Message2Default(int16_t a, int16_t b, int16_t c) {
  return Message2(a, b, c, static_cast<int16_t>(m_secondDefault));
}

int32_t CProcessDSP::Message3(int32_t a, int32_t b, int32_t c) { return Exchange(0, nullptr, {3, a, b, c}); }
int32_t CProcessDSP::Message4(int32_t a, int32_t b, int32_t c) { return Exchange(0, nullptr, {4, a, b, c}); }

int32_t CProcessDSP::Message6(int32_t a, int32_t b, bool flag) {
  return Exchange(0, nullptr, {6, a, b, flag ? 0xFFFFFF : 0});
}

int32_t CProcessDSP::Message7(int32_t a, int32_t b, bool flag) {
  return Exchange(0, nullptr, {7, a, b, flag ? 0xFFFFFF : 0});
}

int32_t CProcessDSP::Message7Address(int16_t a) {
  m_message7Address = a;
  // Shares number 7 with Message7 but sends -1 for both a and b, and an address where that one
  // sends its flag.
  return Exchange(0, nullptr, {7, -1, -1, a + m_addressOffset});
}

int32_t CProcessDSP::Message8(int16_t a, int16_t b) {
  // Kept without the offset, so GetMessage8Values gives back what the caller passed.
  m_message8A = a;
  m_message8B = b;
  return Exchange(0, nullptr, {8, -1, -1, a + m_addressOffset, b + m_addressOffset});
}

void CProcessDSP::GetMessage8Values(int16_t* a, int16_t* b) {
  if (a != nullptr) *a = m_message8A;
  if (b != nullptr) *b = m_message8B;
}

int32_t CProcessDSP::CheckBlock(Handle block, int32_t count) {
  if (block == nullptr) {
    ShowDebuggerMessage("CProcessDSP::SetStateData anXStateMem == NULL.");
    return kBlockTooSmall;
  }
  DigiExt::BlockSizeProc sizeOf = DigiExt::BlockSize();
  const int64_t size = sizeOf != nullptr ? sizeOf(block) : 0;
  // Each word takes 4 bytes, so 10 words need 40. The product is made in 64 bits because a count
  // of 0x40000000 would overflow 32. When the host offers no size function the size counts as 0,
  // and only a count of 0 passes.
  if (count < 0 || size < int64_t{count} * 4) {
    ShowDebuggerMessage("CProcessDSP::SetStateData anXStateMem valid, but too small!");
    return kBlockTooSmall;
  }
  return 0;
}

void CProcessDSP::WriteBlock(Handle block, int32_t count) {
  // The handle is dereferenced only after locking, since an unlocked block may move; it stays
  // locked until WriteWords has read the last word.
  if (auto lock = DigiExt::LockBlock()) lock(block);
  WriteWords(reinterpret_cast<const int32_t*>(*block), count);
  if (auto unlock = DigiExt::UnlockBlock()) unlock(block);
}

int32_t CProcessDSP::SetStateData(Handle stateBlock, int32_t stateCount, Handle extraBlock, int32_t extraCount,
                                  int32_t extraWord, int32_t w5, int32_t w3, int32_t w1, int32_t w2) {
  // Both blocks are checked before the first word goes out, because the message announces its
  // counts and can't be taken back halfway.
  if (const int32_t result = CheckBlock(stateBlock, stateCount)) return result;
  if (const int32_t result = CheckBlock(extraBlock, extraCount)) return result;
  // One lock spans the whole sequence. Exchange would release it after the first six words, and
  // another thread's message could then land among the block's words.
  Lock();
  HostCommandWithWords(m_messageVector, 0, nullptr, {9, w1, w2, w3, stateCount, w5});
  WriteBlock(stateBlock, stateCount);
  WriteWord(extraCount);
  WriteWord(extraWord);
  WriteBlock(extraBlock, extraCount);
  Unlock();
  return 0;
}

int32_t CProcessDSP::Message11(int32_t a, int32_t b, int32_t c) {
  if (Message12() == -1) return kNoMessage12;
  // Words carry 24 bits, so a is split: 0x12345678 goes out as 0x12 and 0x345678. The unsigned
  // shift keeps a negative a from filling the top word with sign bits.
  return Exchange(0, nullptr, {11, -1, -1, c, b, static_cast<int32_t>(static_cast<uint32_t>(a) >> 24), a & 0xFFFFFF});
}

int32_t CProcessDSP::Message13(int32_t a, int32_t b) {
  int32_t reply = 0;
  Exchange(1, &reply, {13, a, b});
  // The answer is the reply word, not the result of Exchange; it stays 0 if no word is stored.
  return reply;
}

int32_t CProcessDSP::Message12() {
  int32_t reply = 0;
  Exchange(1, &reply, {12, -1, -1});
  return reply;
}

int32_t CProcessDSP::Message14() { return Exchange(0, nullptr, {14, -1, -1}); }

int32_t CProcessDSP::Message15(bool flag) {
  // The reply words are read though not used; left in the port, they would be taken for the reply
  // to a later message.
  int32_t reply[2] = {};
  return Exchange(2, reply, {15, -1, -1, flag ? 1 : 0});
}

void CProcessDSP::Message15Pair(bool flag, int32_t a, int32_t b, uint32_t* out) {
  if (b == -1) return;
  SendMessage(15, a, b);
  int32_t reply[2] = {};
  Exchange(2, reply, {15, a, b, flag ? 1 : 0});
  // Joins the parts the way Message11 splits them: replies 0x12 and 0x345678 give 0x12345678. The
  // masks remove the sign bits of words that arrive negative.
  if (out != nullptr) {
    *out = (static_cast<uint32_t>(reply[0]) & 0xFF) << 24 | (static_cast<uint32_t>(reply[1]) & 0xFFFFFF);
  }
}

void CProcessDSP::GetCurrentTimeOfDay(int64_t* out) {
  if (out == nullptr) return;
  int32_t reply[2] = {};
  // The high word keeps its sign and the low one is masked to 24 bits: replies 1 and -1 give
  // 16777216 + 16777215 = 33554431.
  Exchange(2, reply, {16, -1, -1});
  if (reply[0] < 0) ShowDebuggerMessage("CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g");
  *out = int64_t{reply[0]} * (int64_t{1} << 24) + (reply[1] & 0xFFFFFF);
}

bool CProcessDSP::TryWriteWord(int32_t word) {
  WriteWord(word);
  return true;
}

int32_t CProcessDSP::TryReadWord(bool* ok) {
  if (ok != nullptr) *ok = true;
  return ReadWord();
}

// ---- The DSP321 chip class -------------------------------------------------

C321ChipDSP::C321ChipDSP() {
  SetHostCommandBase(58);
  SetMessageConstants(0x801800, 511, 510);
}

// Bits 5 and 7 are the ones COnyxChipDSP uses in accessor mode for host flag 1 and DSP flag 3.
bool C321ChipDSP::GetHostFlag1() { return GetDSIHostBit(GetDSPRecord(), 5); }
bool C321ChipDSP::GetDSPFlag3() { return GetDSIHostBit(GetDSPRecord(), 7); }
void C321ChipDSP::SetHostFlag1() { SetDSIHostBit(GetDSPRecord(), 5, true); }
void C321ChipDSP::ClearHostFlag1() { SetDSIHostBit(GetDSPRecord(), 5, false); }

// ---- The class for a DSP ---------------------------------------------------

CProcessDSP* GetNewCProcessDSP(DSIDSPRecord* record) {
  // The first test that holds decides, so the order matters for a DSP that would meet two. The
  // caller owns the new object and still has to attach it, which is also when the lock is made.
  if (IsDSPOnCardType18(record)) return new CProcessDSP;
  if (IsDSPOnCardType21(record)) return new COnyxChipDSP;
  if (IsPrestoDSP(record)) return new CPrestoChipDSP;
  if (IsDSP321(record)) return new C321ChipDSP;
  throw std::runtime_error("unrecognized card type in GetNewCProcessDSP()");
}
