// The COM-style interfaces the host's DSP manager reaches a DSP process by:
// IProcess and its extension IProcess2. Each operation answers a code and
// never lets an exception out.
#pragma once

#include "DSI.h"
#include "host/library/com/Unknown.h"

class CDSP;
class CDSPProcessType;

// {297F5760-2366-11D2-817A-0060089A8916}
inline constexpr IID IID_IProcess = {0x297F5760, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};
// {297F5761-2366-11D2-817A-0060089A8916}
inline constexpr IID IID_IProcess2 = {0x297F5761, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};

struct IProcess : DOA::IUnknown {
  virtual CDSPProcessType* GetProcessType() = 0;
  virtual CDSP* GetDSP() = 0;
  virtual int32_t Disconnect() = 0;
  virtual int32_t Connect(CDSP* dsp) = 0;
  virtual uint8_t IsConnected() = 0;
  virtual uint8_t IsReserved() = 0;
  virtual int32_t NotifyProcessType(int32_t value) = 0;
  virtual int32_t QueryProcessType() = 0;
  virtual void ClearClientValue() = 0;
  virtual int32_t SetClientValue(intptr_t value) = 0;
  virtual DSIDSPRecord* GetDSPRecord() = 0;
  virtual intptr_t GetClientValue() = 0;
};

struct IProcess2 : IProcess {
  // The host's 'prec' callback, when it offers one: its result; else 0.
  virtual int16_t RunHostPrecCallback() = 0;
};
