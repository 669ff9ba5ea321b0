/*
 * Runs one effect instance for offline rendering, on top of the ordinary effect process. Two
 * member tables hold the port connections: CreateAdaptor hands them to the adaptor, and the port
 * calls reach them through a helper made for the call. A change of the bypass control is kept in
 * an atomic flag, which the render call later reads and passes to the plug-in's ProcessBlock.
 * Other control and keyed-text work falls through to the base class.
 */
#include "host/library/effect/EffectProcessAS.h"

#include <algorithm>
#include <new>

#include "DigiExt.h"
#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/errors/DAEError.h"

CEffectProcessAS::CEffectProcessAS() = default;

CEffectProcessAS::~CEffectProcessAS() = default;

int32_t CEffectProcessAS::GetProcessText(char*) { return DAEErrorCode::kNotSupported; }

// The previous adaptor is destroyed before the new one is built, so after a failure GetAdaptor
// answers null.
int32_t CEffectProcessAS::CreateAdaptor(SPlugInIdentification record) {
  m_adaptor.reset();
  try {
    // The tables are declared before m_adaptor in the class, so the adaptor is destroyed while
    // both still exist; keep that order.
    m_adaptor.reset(new CAdaptorPlugIn(record, this, reinterpret_cast<SFicConnectionRecord**>(m_inputs),
                                       reinterpret_cast<SFicConnectionRecord**>(m_outputs), nullptr));
  } catch (const std::bad_alloc&) {
    return DAEErrorCode::kOutOfMemory;
  } catch (int32_t code) {
    return code;
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  m_adaptor->Publish();
  return 0;
}

SFicConnectionRecord* CEffectProcessAS::GetInputConnection(int32_t index) const {
  return index >= 0 && index < kPortCount ? static_cast<SFicConnectionRecord*>(m_inputs[index]) : nullptr;
}

SFicConnectionRecord* CEffectProcessAS::GetOutputConnection(int32_t index) const {
  return index >= 0 && index < kPortCount ? static_cast<SFicConnectionRecord*>(m_outputs[index]) : nullptr;
}

int32_t CEffectProcessAS::Initialize() {
  const int32_t result = CEffectProcess::Initialize();
  // Runs whatever the base answered, so an override cannot take a successful Initialize for
  // granted.
  AfterInitialize();
  return result;
}

CEffectPortTables CEffectProcessAS::Ports() { return CEffectPortTables(*this, m_inputs, m_outputs, kPortCount); }

int32_t CEffectProcessAS::IsPortLinked(int32_t port, uint8_t* linked) { return Ports().IsPortLinked(port, linked); }
int32_t CEffectProcessAS::IsPortConnectable(int32_t port, uint8_t* connectable) {
  return Ports().IsPortConnectable(port, connectable);
}
int32_t CEffectProcessAS::IsPortConnected(int32_t port, uint8_t* connected) {
  return Ports().IsPortConnected(port, connected);
}
int32_t CEffectProcessAS::LinkPort(int32_t port, intptr_t word) { return Ports().LinkPort(port, word); }
int32_t CEffectProcessAS::ConnectPort(int32_t port, intptr_t word) { return Ports().ConnectPort(port, word); }
int32_t CEffectProcessAS::UnlinkPort(int32_t port) { return Ports().UnlinkPort(port); }
int32_t CEffectProcessAS::DisconnectPort(int32_t port) { return Ports().DisconnectPort(port); }

int32_t CEffectProcessAS::GetInstanceShortC(int16_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}

int32_t CEffectProcessAS::GetStreamFormat(int16_t, int16_t, char* format) { return DefaultStreamFormat::Get(format); }
int32_t CEffectProcessAS::SetStreamFormat(int16_t, int16_t, char* format) { return DefaultStreamFormat::Set(format); }

int32_t CEffectProcessAS::NotifyInstanceB() {
  int16_t outputs = 0;
  GetNumOutputs(&outputs);
  // Keeps the count within the table: -1 becomes 0 and 60 becomes 48.
  const int32_t count = std::min<int32_t>(std::max<int32_t>(outputs, 0), kPortCount);
  ConnectionSlotTable::CopyTiming(reinterpret_cast<SFicConnectionRecord* const*>(m_outputs), count,
                                  GetInputConnection(0));
  return 0;
}

int32_t CEffectProcessAS::GetInstanceValueE(int32_t* value) {
  if (value != nullptr) *value += GetBypassedValueE(IsBypassed());
  return 0;
}

int32_t CEffectProcessAS::GetInstanceValueF(int32_t* value) {
  // Rendered before the null test, because the block must run even when nobody wants its result. A
  // failed block shows only in the value, as this call itself answers 0.
  const int32_t block = ProcessBlock(IsBypassed());
  if (value != nullptr) *value += block;
  return 0;
}

int32_t CEffectProcessAS::SetControlValue(int32_t index, int32_t value) {
  int32_t bypassIndex = 0;
  // The index counts only when the query succeeds; otherwise the initial 0 could pass for a real
  // bypass index. Values of 0 and below switch bypass off.
  if (GetBypassControlIndex(&bypassIndex) == 0 && index == bypassIndex) {
    m_bypassed.store(value > 0, std::memory_order_relaxed);
  }
  return CEffectProcess::SetControlValue(index, value);
}

int32_t CEffectProcessAS::GetKeyedText(int32_t key, uint8_t* text) {
  if (key != kKeyedTextKey) return CEffectProcess::GetKeyedText(key, text);
  // Converts in place from a counted string to a C string and back, for instance 02 'A' 'B' to 'A'
  // 'B' 00, since GetProcessText works on C text. A conversion the host does not offer is skipped.
  if (auto toText = DigiExt::CountedToCString()) toText(text);
  const int32_t result = GetProcessText(reinterpret_cast<char*>(text));
  if (auto toCounted = DigiExt::CToCountedString()) toCounted(reinterpret_cast<char*>(text));
  return result;
}
