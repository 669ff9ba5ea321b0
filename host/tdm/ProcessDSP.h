// The DSP side of a TDM process: a DSP object that guards each exchange with
// a lock of the host's information service and speaks the DSP code's message
// protocol (a host command, then 24-bit words, then the reply words); the
// generic class and the classic DSP321 chip class, which differ in their
// host-command base, the offset added to addresses and two default values.
// GetNewCProcessDSP picks the class for a DSP by its card.
#pragma once

#include "host/tdm/DSP.h"

#include <cstdint>

class CProcessDSP : public CDSP {
 public:
  CProcessDSP() = default;
  // Deletes the lock at the information service.
  ~CProcessDSP() override;

  // Attaches, then takes a lock of the information service: unnamed for a
  // service of version 1, else named after the DSP code ("CProcessDSP<name>
  // cr", "CProcessDSP <unknown> cr" when it has none); none without a
  // service.
  void Attach(DSIDSPRecord* record) override;
  // Enters the lock (when there is one); true when this call began the
  // exchange, false inside one already.
  bool Lock() override;
  // Ends the exchange and leaves the lock.
  void Unlock() override;
  // The init-shell and start-shell host commands, under the lock; 0.
  int16_t InitShell() override;
  int16_t StartShell() override;
  // Asks the library's group first (-7026 without one: then the shell).
  int16_t GetDSPCodeInfo(int16_t selector, void* info) override;

  // The messages: each one exchange under the lock.
  virtual int32_t Message0();
  // A channel's link (1) and connection (2) with the address offset added to d.
  virtual int32_t Message1(int16_t a, int16_t b, int16_t c, int16_t d);
  virtual int32_t Message2(int16_t a, int16_t b, int16_t c, int16_t d);
  // Their undoing: d is the first (second) default.
  virtual int32_t Message1Default(int16_t a, int16_t b, int16_t c);
  virtual int32_t Message2Default(int16_t a, int16_t b, int16_t c);
  virtual int32_t Message3(int32_t a, int32_t b, int32_t c);
  virtual int32_t Message4(int32_t a, int32_t b, int32_t c);
  // The flag is sent as 0xFFFFFF or 0.
  virtual int32_t Message6(int32_t a, int32_t b, bool flag);
  virtual int32_t Message7(int32_t a, int32_t b, bool flag);
  // Masks the host gives the DSP, kept and sent with the address offset.
  virtual int32_t Message7Address(int16_t a);
  virtual int32_t Message8(int16_t a, int16_t b);
  // The masks of the last Message8; -1 and -1 before any.
  virtual void GetMessage8Values(int16_t* a, int16_t* b);
  // Message 9 (9, w1, w2, w3, stateCount, w5), then stateCount words of the
  // state block, extraCount, extraWord and extraCount words of the extra
  // block. A block that is null or shorter than its words shows a message
  // in the host's debugger and answers -108 before anything is sent.
  virtual int32_t SetStateData(Handle stateBlock, int32_t stateCount, Handle extraBlock, int32_t extraCount,
                               int32_t extraWord, int32_t w5, int32_t w3, int32_t w1, int32_t w2);
  // -7433 without sending anything when Message12 answers -1.
  virtual int32_t Message11(int32_t a, int32_t b, int32_t c);
  virtual int32_t Message13(int32_t a, int32_t b);
  virtual int32_t Message12();
  virtual int32_t Message14();
  virtual int32_t Message15(bool flag);
  // Nothing when b is -1; else (w0 & 0xFF) * 2^24 + (w1 & 0xFFFFFF) of the
  // reply into out (when given).
  virtual void Message15Pair(bool flag, int32_t a, int32_t b, uint32_t* out);
  // w0 * 2^24 + (w1 & 0xFFFFFF) of message 16's reply; a negative w0 shows a
  // message in the host's debugger. Nothing without out.
  virtual void GetCurrentTimeOfDay(int64_t* out);
  virtual void SyncWithLock();
  virtual int32_t GetAddressOffset() const { return m_addressOffset; }
  virtual void SetMessageVector(int16_t vector) { m_messageVector = vector; }
  virtual void SetInitShellVector(int16_t vector) { m_initShellVector = vector; }
  virtual void SetStartShellVector(int16_t vector) { m_startShellVector = vector; }
  // A word written or read without waiting: here they always happen.
  virtual bool TryWriteWord(int32_t word);
  virtual int32_t TryReadWord(bool* ok);
  virtual bool CanWriteWord() { return true; }
  virtual bool CanReadWord() { return true; }

  // Sends (code, a, b) without a reply and without the lock.
  void SendMessage(int32_t code, int32_t a, int32_t b);
  bool IsBusy() const { return m_busy; }

 protected:
  // The class's address offset and defaults.
  void SetMessageConstants(int32_t addressOffset, int32_t firstDefault, int32_t secondDefault);

 private:
  // One message under the lock: its words, then readCount reply words.
  int32_t Exchange(int32_t readCount, int32_t* reply, std::initializer_list<int32_t> words);
  // Whether the information service takes the lock (there is one, version 1 on).
  bool LockActive() const;
  // -108 with the message when the block cannot hold its words.
  int32_t CheckBlock(Handle block, int32_t count);
  void WriteBlock(Handle block, int32_t count);
  void DeleteLock();

  int16_t m_message8A = -1;
  int16_t m_message8B = -1;
  int16_t m_message7Address = 0;
  int32_t m_addressOffset = 0xFFC0;
  int32_t m_firstDefault = 63;
  int32_t m_secondDefault = 63;
  int16_t m_messageVector = 13;
  int16_t m_initShellVector = 0;
  int16_t m_startShellVector = 1;
  void* m_lock = nullptr;
  bool m_busy = false;
};

// Adds the chip value and four flag operations that the chip classes fill.
class CGenericDSP : public CProcessDSP {
 public:
  virtual void SetChipValue(int32_t value) { m_chipValue = value; }
  virtual int32_t GetChipValue() const { return m_chipValue; }
  virtual bool GetHostFlag1() { return false; }
  virtual bool GetDSPFlag3() { return false; }
  virtual void SetHostFlag1() {}
  virtual void ClearHostFlag1() {}

 private:
  int32_t m_chipValue = 0;
};

// A DSP with the DSP321 core on a card of the classic layout: host-command
// base 58, address offset 0x801800, defaults 511 and 510; its flags always
// through the interface's host bits.
class C321ChipDSP : public CGenericDSP {
 public:
  C321ChipDSP();
  bool GetHostFlag1() override;
  bool GetDSPFlag3() override;
  void SetHostFlag1() override;
  void ClearHostFlag1() override;
};

// A new DSP object for the DSP: a CProcessDSP on a card of type 18, the Onyx
// chip class on type 21, the Presto class for a Presto DSP, the DSP321 class
// for a DSP321 core. Any other card throws std::runtime_error.
CProcessDSP* GetNewCProcessDSP(DSIDSPRecord* record);
