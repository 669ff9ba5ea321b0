#include "host/adapter/params/RTASParamAdapter.h"

#include "host/adapter/params/ParamConversion.h"
#include "host/library/controls/ControlValueMapping.h"

namespace PolluxExt {
namespace RTASPlugin {

void CRTASParamAdapter::SetParamInfo(const Pollux::DataModel::Objects::IConstParamInfo& info) {
  m_info.CopyFrom(info);
  m_value.store(m_info.GetDefault(), std::memory_order_release);
  FlagChange();
}

void CRTASParamAdapter::FlagChange() {
  if (m_changeFlags != nullptr) m_changeFlags->fetch_or(m_changeFlag, std::memory_order_release);
}

int32_t CRTASParamAdapter::ValueToHostValue(double value) const {
  return DoubleToControlValue(ConvertValueToNormalized(m_info, m_ccSetting, value), 0.0, 1.0);
}

double CRTASParamAdapter::HostValueToValue(int32_t controlValue) const {
  return ConvertNormalizedToValue(m_info, m_ccSetting, ControlValueToDouble(controlValue, 0.0, 1.0));
}

bool CRTASParamAdapter::Exchange(double value) {
  double current = m_value.load(std::memory_order_acquire);
  do {
    if (current == value) return false;
  } while (!m_value.compare_exchange_weak(current, value, std::memory_order_acq_rel));
  FlagChange();
  return true;
}

void CRTASParamAdapter::PostValue(double value, bool recorded) {
  const uint32_t controlValue = static_cast<uint32_t>(ValueToHostValue(value));
  m_pendingValue.store(kValuePending | (recorded ? kValueRecorded : 0) | controlValue, std::memory_order_release);
}

void CRTASParamAdapter::SetHostValue(int32_t controlValue) {
  if (ValueToHostValue(GetValue()) == controlValue) return;
  m_value.store(HostValueToValue(controlValue), std::memory_order_release);
  FlagChange();
  m_valueChanged.Notify();
}

void CRTASParamAdapter::SetValue(double value) {
  if (!Exchange(value)) return;
  PostValue(value, true);
  m_valueChanged.Notify();
}

void CRTASParamAdapter::SendValueToHost(double value) {
  if (!Exchange(value)) return;
  PostValue(value, false);
  m_valueChanged.Notify();
}

void CRTASParamAdapter::Capture() {
  bool expected = false;
  if (!m_captured.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return;
  m_pendingEdges.fetch_add(1, std::memory_order_acq_rel);
  m_capturedEvent.Notify();
}

void CRTASParamAdapter::Release() {
  bool expected = true;
  if (!m_captured.compare_exchange_strong(expected, false, std::memory_order_acq_rel)) return;
  m_pendingEdges.fetch_add(1, std::memory_order_acq_rel);
  m_releasedEvent.Notify();
}

void CRTASParamAdapter::ServiceHost(IRTASControlHost& host) {
  const int32_t index = GetControlIndex();
  if (index < 1) return;
  uint32_t edges = m_pendingEdges.exchange(0, std::memory_order_acq_rel);
  const uint64_t value = m_pendingValue.exchange(0, std::memory_order_acq_rel);
  auto toggle = [&] {
    if (m_hostTouched)
      host.EndControlTouch(index);
    else
      host.BeginControlTouch(index);
    m_hostTouched = !m_hostTouched;
    --edges;
  };
  // A gesture that began before the value was set brackets it.
  if (edges > 0 && !m_hostTouched) toggle();
  if ((value & kValuePending) != 0) {
    const int32_t controlValue = static_cast<int32_t>(static_cast<uint32_t>(value));
    if ((value & kValueRecorded) != 0)
      host.SetControlHostValue(index, controlValue);
    else
      host.SetControlValue(index, controlValue);
  }
  while (edges > 0) toggle();
}

void CRTASParamAdapter::EndHostTouch(IRTASControlHost& host) {
  m_pendingEdges.store(0, std::memory_order_release);
  m_pendingValue.store(0, std::memory_order_release);
  const int32_t index = GetControlIndex();
  if (m_hostTouched && index >= 1) host.EndControlTouch(index);
  m_hostTouched = false;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
