/*
 * Holds a clamped value and a captured flag as atomics and notifies listeners after a change is
 * stored.
 */
#include "plugin/params/MTCaptureParam.h"

#include <algorithm>

namespace Pollux {
namespace DataModel {
namespace Objects {

CMTCaptureParam::CMTCaptureParam(const CMTCaptureParam& other) : m_info(other.m_info), m_value(other.GetValue()) {}

void CMTCaptureParam::SetValue(double value) {
  // A NaN compares false, so std::max keeps its first argument, the minimum.
  double v = std::max(m_info.GetMin(), value);
  v = std::min(v, m_info.GetMax());
  if (v == m_value.load(std::memory_order_relaxed)) return;
  m_value.store(v, std::memory_order_release);
  m_valueChanged.Notify();
}

void CMTCaptureParam::Capture() {
  // exchange returns the old flag, so of several callers at once one notifies.
  if (!m_captured.exchange(true, std::memory_order_acq_rel)) m_capturedEvent.Notify();
}

void CMTCaptureParam::Release() {
  if (m_captured.exchange(false, std::memory_order_acq_rel)) m_releasedEvent.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
