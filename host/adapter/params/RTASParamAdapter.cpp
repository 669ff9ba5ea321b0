/*
 * Holds one parameter's value and gesture state in atomics and turns their changes into edit queue
 * requests. A plug-in change is stored first, then flagged, queued for the host and finally
 * announced to observers. A host change takes the same path without the queue, so it is not sent
 * back.
 */
#include "host/adapter/params/RTASParamAdapter.h"

#include "host/adapter/params/ParamConversion.h"
#include "host/library/controls/ControlValueMapping.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {
// Enough for the requests of one adapter between two idles of a test.
constexpr size_t kOwnRingCapacity = 64;
}  // namespace

CRTASParamAdapter::CRTASParamAdapter()
    : m_ownQueue(std::make_unique<CRTASEditQueue>(kOwnRingCapacity)), m_queue(m_ownQueue.get()) {
  m_queue->Register(*this);
}

CRTASParamAdapter::~CRTASParamAdapter() {
  // The adapter's own queue needs no unregistering, as it is destroyed with the adapter.
  if (m_queue != m_ownQueue.get()) m_queue->Unregister(*this);
}

void CRTASParamAdapter::SetEditQueue(CRTASEditQueue* queue) {
  if (queue == nullptr) queue = m_ownQueue.get();
  if (queue == m_queue) return;
  // Requests still held or waiting in the old queue are dropped here, not moved to the new one.
  m_queue->Unregister(*this);
  m_queue = queue;
  m_queue->Register(*this);
}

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
  // A failed exchange reloads current, so the comparison runs again. When two threads set the same
  // new value, one gets true and the other false.
  do {
    if (current == value) return false;
  } while (!m_value.compare_exchange_weak(current, value, std::memory_order_acq_rel));
  FlagChange();
  return true;
}

void CRTASParamAdapter::SetHostValue(int32_t controlValue) {
  // Compared in host units, because a plug-in value may not survive the round trip through the
  // control value exactly. An echo therefore leaves the finer stored value alone.
  if (ValueToHostValue(GetValue()) == controlValue) return;
  m_value.store(HostValueToValue(controlValue), std::memory_order_release);
  FlagChange();
  m_valueChanged.Notify();
}

void CRTASParamAdapter::SetValue(double value) {
  if (!Exchange(value)) return;
  // Queued before observers are notified, so a request they make in response follows this one.
  m_queue->Request(*this, CRTASEditQueue::kRecordedValue, ValueToHostValue(value));
  m_valueChanged.Notify();
}

void CRTASParamAdapter::SendValueToHost(double value) {
  if (!Exchange(value)) return;
  // The ring allows one producer, so the main thread must use Request; a call from elsewhere has
  // to come from the audio thread.
  if (m_queue->IsMainThread())
    m_queue->Request(*this, CRTASEditQueue::kShownValue, ValueToHostValue(value));
  else
    m_queue->PushOutputValue(*this, ValueToHostValue(value));
  m_valueChanged.Notify();
}

void CRTASParamAdapter::Capture() {
  bool expected = false;
  // Only the change from false to true passes, so a nested Capture sends no second touch. The
  // strong form is needed because no loop would retry a spurious failure.
  if (!m_captured.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return;
  m_queue->Request(*this, CRTASEditQueue::kTouch, 0);
  m_capturedEvent.Notify();
}

void CRTASParamAdapter::Release() {
  bool expected = true;
  if (!m_captured.compare_exchange_strong(expected, false, std::memory_order_acq_rel)) return;
  m_queue->Request(*this, CRTASEditQueue::kRelease, 0);
  m_releasedEvent.Notify();
}

void CRTASParamAdapter::EndHostTouch(IRTASControlHost& host) {
  const int32_t index = GetControlIndex();
  // Calls the host directly, since a release still waiting in the queue was dropped beforehand and
  // would never arrive.
  if (m_hostTouched && index >= 1) host.EndControlTouch(index);
  m_hostTouched = false;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
