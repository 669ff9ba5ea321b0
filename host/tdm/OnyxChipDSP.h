// The chip classes of a host interface with five 32-bit registers (control,
// status, command, transmit, receive), each read through a pointer of the
// register table: the Onyx chip and the Presto chip, which only changes the
// constants. Their waits poll the status register and give up 30 host ticks
// after the first poll that failed.
#pragma once

#include "host/tdm/ProcessDSP.h"

// A wait of the chip classes ran out.
class CTimedOutException {};

class COnyxChipDSP : public CGenericDSP {
 public:
  // Host-command base 58, address offset 0x8001C0, defaults 63 and 63.
  COnyxChipDSP();

  // The host port through the five registers (accessor mode: the interface's
  // functions, the vector passed as (vector + base) * 2).
  int16_t HostCommand(int32_t vector) override;
  int16_t HostCommandWhenEmpty(int32_t vector) override;
  int32_t ReadWord() override;
  int16_t WriteWord(int32_t word) override;
  // The last word, and every sixth from the third, waits for room; the others
  // go without waiting when there is room, else they wait too.
  int16_t WriteWords(const int32_t* words, int32_t count) override;
  int16_t ReadWords(int32_t* words, int32_t count) override;
  int16_t SetLeftRightBit(int32_t) override { return 0; }
  // Keeps the table (null in accessor mode); resets nothing.
  void SetHostPort(uintptr_t* table) override;
  bool TryWriteWord(int32_t word) override;
  int32_t TryReadWord(bool* ok) override;
  bool CanWriteWord() override;
  bool CanReadWord() override;

  bool GetHostFlag1() override { return TestHostFlags(kHostFlag1); }
  bool GetDSPFlag3() override { return GetDSPFlag(3); }
  void SetHostFlag1() override { SetHostFlags(kHostFlag1); }
  void ClearHostFlag1() override { ClearHostFlags(kHostFlag1); }
  // 0 as soon as a bit of the mask is set in the status register; -7201
  // without a DSP record or host port, -7218 when 30 ticks run out. In
  // accessor mode masks 1, 2, 4, 8, 16 and 32 wait for the interface's host
  // bits 2, 1, 0, 7, 8 and 9 (any other mask: -1).
  virtual int32_t WaitStatus(uint32_t mask);
  virtual void SetHostFlag0() { SetHostFlags(kHostFlag0); }
  virtual void SetHostFlag2() { SetHostFlags(kHostFlag2); }
  virtual void ClearHostFlag0() { ClearHostFlags(kHostFlag0); }
  virtual bool GetHostFlag0() { return TestHostFlags(kHostFlag0); }
  virtual bool GetHostFlag2() { return TestHostFlags(kHostFlag2); }
  virtual bool GetDSPFlag4() { return GetDSPFlag(4); }
  virtual bool GetDSPFlag5() { return GetDSPFlag(5); }
  // Operations the chip does not offer.
  virtual int32_t ReservedChipOperationA(int32_t) { return 0; }
  virtual int32_t ReservedChipOperationB(int32_t) { return 0; }
  virtual int32_t ReservedChipOperationC(int32_t) { return 0; }
  virtual void ReservedChipOperationD(int32_t, int32_t) {}
  virtual void ReservedChipOperationE(int32_t, int32_t) {}
  virtual void ReservedChipOperationF(int32_t, int32_t) {}
  // Host flags 0, 1 and 2 are masks 8, 16 and 32 of the control register.
  virtual void SetHostFlags(uint32_t mask);
  virtual void ClearHostFlags(uint32_t mask);
  // True when every bit of the mask is set.
  virtual bool TestHostFlags(uint32_t mask);
  // Reads the receive register once (nothing in accessor mode).
  virtual void DiscardReceivedWord();
  // Memories 0, 1 and 2 are X, Y and P; any other answers 0.
  virtual int16_t ChangeBitsWithZero(int32_t memory, int32_t address, int32_t value);
  virtual int16_t ChangeBitsWithOnes(int32_t memory, int32_t address, int32_t value);
  virtual int16_t ChangeBitsValueFirst(int32_t memory, int32_t address, int32_t value);
  // Status bit 6 (false in accessor mode).
  virtual bool GetStatusBit6();

  static constexpr uint32_t kHostFlag0 = 8;
  static constexpr uint32_t kHostFlag1 = 16;
  static constexpr uint32_t kHostFlag2 = 32;

 protected:
  int32_t DSIVector(int32_t vector) const override { return (vector + m_base) * 2; }
  void SetChipBase(int32_t base) { m_base = base; }

 private:
  enum Register { kControl, kStatus, kCommand, kTransmit, kReceive };

  volatile ULONG* RegisterAddress(Register which) const;
  ULONG ReadRegister(Register which);
  void WriteRegister(Register which, ULONG value);
  // Polls the register until (value & mask) != 0 is `set`; false when 30
  // ticks pass after the first poll that failed.
  bool WaitForRegister(Register which, ULONG mask, bool set);
  // Until the command-pending bit clears; throws CTimedOutException.
  void WaitForCommandDone();
  bool GetDSPFlag(int32_t flag);
  int16_t ChangeBits(int32_t memory, int32_t address, int32_t mask, int32_t value);

  int32_t m_base = 58;
};

// Host-command base 74, address offset 0x801800, defaults 511 and 510.
class CPrestoChipDSP : public COnyxChipDSP {
 public:
  CPrestoChipDSP();
};
