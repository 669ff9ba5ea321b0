// A DSP object: one DSP of a TDM card as the library uses it. It binds to the
// card interface's record of the DSP, loads the library's shell onto the DSP
// with the plug-in's DSP code, talks to the DSP through the card's host port
// (host commands, 24-bit data words, host flags) and answers the shell's
// calls back into the host through its host routines. Each object chooses
// when it attaches between the port's registers and the interface's
// host-port functions (the interface's accessor mode), and keeps the choice.
#pragma once

#include "DSI.h"
#include "HostTypes.h"

#include <cstdint>
#include <initializer_list>

class CDSP {
 public:
  // Takes whether the plug-in's resource file holds 'PEN ' resources, for
  // every DSP object and for the host routines alike.
  CDSP();
  CDSP(const CDSP&) = delete;
  CDSP& operator=(const CDSP&) = delete;
  // Clears the DSP's client value while it still names this object, then
  // destroys the shell record.
  virtual ~CDSP();

  // Keeps the record (the use count starts at 0), copies its information
  // record, takes the host port from the copy and makes the shell record.
  virtual void Attach(DSIDSPRecord* record);
  // Puts the standard shell back on the DSP and clears its client value.
  virtual void Detach();
  // An exchange with the DSP: the answer is whether this call began it.
  // Nothing to guard here.
  virtual bool Lock() { return false; }
  virtual void Unlock() {}
  virtual void IgnoreRequest(int32_t, int32_t, int32_t) {}
  // The first DSP of the interface's list without a client, or null; an
  // interface error is thrown as a library error.
  virtual DSIDSPRecord* FindFreeDSP();
  // Loads the standard shell (unless the DSP runs it already) and then the
  // library's shell with the DSP code resource codeId of the module (with
  // 'PEN ' resources, the 'SACD' resource of that number read as words).
  // Throws -7061 without DSP code, -7059 for a TDM2 DSP given code both ways,
  // and any interface error as a library error.
  virtual void LoadShell(HMODULE module, int32_t codeId);

  // The host port. Vectors are the DSP code's; the host-command base is
  // added. In accessor mode each answers the interface's result, with the
  // registers 0. Without a DSP record nothing happens (a read answers -1).
  virtual int16_t HostCommand(int32_t vector);
  virtual int16_t HostCommandWhenEmpty(int32_t vector);
  // The host command once the port is empty, the words, then readCount reply
  // words into readBuffer; the first failure is answered.
  virtual int16_t HostCommandWithWords(int32_t vector, int32_t readCount, int32_t* readBuffer,
                                       std::initializer_list<int32_t> words);
  virtual int16_t HostCommandWithWordArray(int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                                           const int32_t* words);
  // The same with the words written before the host command.
  virtual int16_t WordsThenHostCommand(int32_t vector, int32_t readCount, int32_t* readBuffer,
                                       std::initializer_list<int32_t> words);
  virtual int16_t WordArrayThenHostCommand(int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                                           const int32_t* words);
  // One word, sign-extended from its 24 bits.
  virtual int32_t ReadWord();
  virtual int16_t WriteWord(int32_t word);
  virtual int16_t WriteWords(const int32_t* words, int32_t count);
  virtual int16_t ReadWords(int32_t* words, int32_t count);

  virtual int32_t GetCardType();
  virtual int32_t GetClassCode() { return 2; }
  virtual DSIDSPRecord* GetDSPRecord() const { return m_record; }
  virtual void SetDSPRecord(DSIDSPRecord* record) { m_record = record; }
  virtual DSIShellRecord* GetShell() const { return m_shell; }
  virtual intptr_t GetUserValue() const { return m_userValue; }
  virtual void SetUserValue(intptr_t value) { m_userValue = value; }

  // The shell's operations on the DSP, each between Lock and Unlock; the
  // interface's 16-bit result.
  virtual int16_t GetXWord(int32_t address, int32_t* word);
  virtual int16_t GetYWord(int32_t address, int32_t* word);
  virtual int16_t GetPWord(int32_t address, int32_t* word);
  virtual int16_t ChangeXBits(int32_t address, int32_t mask, int32_t value);
  virtual int16_t ChangeYBits(int32_t address, int32_t mask, int32_t value);
  virtual int16_t ChangePBits(int32_t address, int32_t mask, int32_t value);
  virtual int16_t Execute(int16_t address);
  virtual int16_t SetLeftRightBit(int32_t value);
  virtual int16_t GetControlLatch(int32_t value);
  virtual int16_t SetControlLatch(int32_t value);
  virtual int16_t InitShell();
  virtual int16_t StartShell();
  virtual int16_t PauseShell();
  virtual int16_t ResumeShell();
  virtual int16_t SetInputDelay(int32_t delay);
  virtual int16_t SetOutputDelay(int32_t delay);
  virtual int16_t UpdateDSPPeripheral();
  virtual int16_t GetDSPCodeInfo(int16_t selector, void* info);

  // The register table: the words of the information record's copy that
  // hold the addresses of the port's registers; null in accessor mode.
  virtual uintptr_t* GetHostPort() const { return m_hostPort; }
  virtual uintptr_t GetInfoAddress1() const { return m_infoAddresses[0]; }
  virtual uintptr_t GetInfoAddress2() const { return m_infoAddresses[1]; }
  // Forces earlier register writes out to the card: a read of the card's
  // bus-sync register, or of the port's byte 15.
  virtual void SyncHostPort();
  virtual void SetHostPort(uintptr_t* table);

  void AddUse() { ++m_useCount; }
  void RemoveUse() { --m_useCount; }
  int16_t GetUseCount() const { return m_useCount; }
  uintptr_t GetInfoAddress3() const { return m_infoAddresses[2]; }
  bool IsAccessorMode() const { return m_accessor; }

  // Host flags and register bits: the port's registers, or the interface's
  // host bits in accessor mode. Control bits beyond the 8 of the register
  // change nothing in direct mode.
  bool GetHostFlag0();
  void SetHostFlag0();
  void PutHostFlag0(bool value);
  void ClearHostFlag0();
  bool GetHostFlag1();
  void SetHostFlag1();
  void PutHostFlag1(bool value);
  void ClearHostFlag1();
  bool GetDSPFlag2();
  bool GetDSPFlag3();
  bool GetStatusBit(int32_t bit);
  bool GetControlBit(int32_t bit);
  void SetControlBit(int32_t bit);
  void ClearControlBit(int32_t bit);

 protected:
  // The vector a host command carries to the interface: the vector plus the
  // host-command base here.
  virtual int32_t DSIVector(int32_t vector) const { return vector + m_hostCommandBase; }
  // The information record's copy, whose first words address the registers.
  DSIDSPInfoRecord& Info() { return m_info; }
  void SetHostCommandBase(int32_t base) { m_hostCommandBase = base; }
  // Keeps the register table (null in accessor mode) without touching the port.
  void KeepHostPort(uintptr_t* table) { m_hostPort = m_accessor ? nullptr : table; }
  int32_t GetHostCommandBase() const { return m_hostCommandBase; }
  // The accessor-mode word exchange.
  int16_t DSIWordExchange(int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                          const int32_t* words);

 private:
  volatile UCHAR* Block() const;
  UCHAR ReadPort(uintptr_t offset) const;
  void WritePort(uintptr_t offset, UCHAR value);
  // Polls the register until the bits of the mask are all set (or clear);
  // after 1,000,001 polls it goes on regardless.
  void WaitForPort(uintptr_t offset, UCHAR mask, bool set);
  int16_t DirectWordExchange(int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer, int32_t writeCount,
                             const int32_t* words);
  bool GetPortBit(uintptr_t offset, int32_t bit, int32_t dsiBit);
  void SetPortBit(uintptr_t offset, int32_t bit, int32_t dsiBit, bool value);
  template <typename Operation>
  int16_t LockedShellCall(Operation operation);
  void FreeDSPCode();

  uintptr_t* m_hostPort = nullptr;
  DSIDSPInfoRecord m_info{};
  uintptr_t m_infoAddresses[3] = {};
  DSIDSPRecord* m_record = nullptr;
  DSIShellRecord* m_shell = nullptr;
  int16_t m_useCount = 0;
  bool m_onCardType18 = false;
  bool m_onCardType18Or19 = false;
  intptr_t m_userValue = 0;
  bool m_accessor = false;
  int32_t m_hostCommandBase = 18;
  // The DSP code block the shell holds when the library made it (the 'PEN '
  // form's words); DSP code resources belong to their module.
  int32_t* m_ownedCode = nullptr;
};

// The DSP object a DSP's client value names: its host command, one word read
// (0 without an object) and one word written.
void HostCommandForDSP(DSIDSPRecord* record, int32_t vector);
int32_t ReadWordForDSP(DSIDSPRecord* record);
void WriteWordForDSP(DSIDSPRecord* record, int32_t word);

// The shell's host code handler: the routine of a selector from 256 to 273,
// else null; null for every selector while the plug-in's resource file holds
// 'PEN ' resources. A routine finds the DSP object through the DSP's client
// value and answers the low 16 bits of its operation; with no client value it
// answers what reading the value answered. Routines 256 to 261 run inside the
// group's call hooks; routine 273 answers -1 for anything thrown.
DSIHostRoutine LookUpShellHostRoutine(int32_t selector);
// Whether the plug-in's resource file held 'PEN ' resources when the last DSP
// object was made.
bool ShellUsesPENResources();
