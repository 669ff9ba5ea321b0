// A DSP object: one DSP of a card as the library uses it, counting the
// processes that use it, attached to the card interface's record of the DSP,
// with the shell that runs the DSP code; and its process variant, through
// which processes send their link and connection messages. Without a card
// nothing reaches a DSP: attaching keeps the record, the shell and the DSP
// code are never there, and messages answer 0.
#pragma once

#include "DSI.h"

#include <cstdint>

class CDSP {
 public:
  CDSP() = default;
  CDSP(const CDSP&) = delete;
  CDSP& operator=(const CDSP&) = delete;
  virtual ~CDSP() = default;

  // The processes using the DSP.
  virtual void AddUse() { ++m_uses; }
  virtual void RemoveUse() { --m_uses; }
  virtual int32_t GetUseCount() const { return m_uses; }

  virtual void Attach(DSIDSPRecord* record) { m_record = record; }
  virtual void Detach() { m_record = nullptr; }
  DSIDSPRecord* GetDSPRecord() const { return m_record; }
  intptr_t GetUserValue() const { return m_userValue; }
  void SetUserValue(intptr_t value) { m_userValue = value; }

  // The shell: none without a card.
  virtual DSIShellRecord* GetShell() const { return nullptr; }
  virtual int32_t InitShell() { return 0; }
  // Loads the DSP code of the reference from the module; nothing to load on.
  virtual int32_t LoadShell(void* /*module*/, int32_t /*codeReference*/) { return 0; }

 private:
  int32_t m_uses = 0;
  DSIDSPRecord* m_record = nullptr;
  intptr_t m_userValue = 0;
};

class CProcessDSP : public CDSP {
 public:
  // A link or connection of a process's channel (type index, DSP index,
  // channel, value), and their undoing.
  virtual int32_t Message1(int16_t, int16_t, int16_t, int16_t) { return 0; }
  virtual int32_t Message2(int16_t, int16_t, int16_t, int16_t) { return 0; }
  virtual int32_t Message1Default(int16_t, int16_t, int16_t) { return 0; }
  virtual int32_t Message2Default(int16_t, int16_t, int16_t) { return 0; }
};

// A process DSP object for the DSP of the record (its chip class once the
// card kinds are known); null when none can be made.
CProcessDSP* GetNewCProcessDSP(DSIDSPRecord* record);
