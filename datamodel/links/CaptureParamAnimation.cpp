/*
 * Puts a value holder in front of a target parameter and keeps the two in step through an inner
 * time link. SetValue clamps, stores and notifies; the link, whose source is the animator itself,
 * then moves the target. Changes made to the target elsewhere come back through
 * OnTargetValueChanged, which two guards, m_settingValue and the link's step state, keep from
 * answering the animator's own writes.
 */
#include "datamodel/links/CaptureParamAnimation.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target)
    : m_link(timerProvider),
      m_targetValueCommand(this, &CCaptureParamAnimation::OnTargetValueChanged),
      m_targetInfoCommand(this, &CCaptureParamAnimation::OnTargetInfoChanged) {
  m_link.SetEnabled(true);
  if (target != nullptr) Connect(target);
}

CCaptureParamAnimation::~CCaptureParamAnimation() { Disconnect(); }

void CCaptureParamAnimation::Connect(ICaptureParam* target) {
  Disconnect();
  if (target == nullptr) return;
  m_target = target;
  m_description.CopyFrom(target->GetInfo());
  m_link.SetTarget(target);
  // The value is adopted before the animator becomes the link's source, so that this notification
  // starts no glide. The description is copied earlier still because SetValue clamps to it.
  SetValue(target->GetValue());
  m_link.SetSource(this);
  target->GetValueChangedEvent().AppendListener(m_targetValueCommand);
  target->GetInfo().GetChangedEventProvider().AppendListener(m_targetInfoCommand);
}

void CCaptureParamAnimation::Disconnect() {
  if (m_target != nullptr) {
    m_target->GetValueChangedEvent().RemoveListener(m_targetValueCommand);
    m_target->GetInfo().GetChangedEventProvider().RemoveListener(m_targetInfoCommand);
  }
  m_link.Disconnect();
  m_target = nullptr;
}

void CCaptureParamAnimation::SetValue(double value) {
  // The previous flag is restored on exit, so a nested call from a listener does not lift the
  // guard while the outer call is still running.
  const bool outer = m_settingValue;
  m_settingValue = true;
  double v = value;
  if (v > m_description.GetMax()) {
    v = m_description.GetMax();
  } else if (v < m_description.GetMin()) {
    v = m_description.GetMin();
  }
  if (!(v == m_value)) {
    m_value = v;
    m_valueChanged.Notify();
  }
  m_settingValue = outer;
}

void CCaptureParamAnimation::Capture() {
  if (m_captured) return;
  m_captured = true;
  m_capturedEvent.Notify();
}

void CCaptureParamAnimation::Release() {
  if (!m_captured) return;
  m_captured = false;
  m_releasedEvent.Notify();
}

void CCaptureParamAnimation::SetEnabled(bool enabled) {
  if (enabled == m_animationEnabled) return;
  m_animationEnabled = enabled;
  m_link.SetDuration(enabled ? m_durationMs : 0);
  m_enabledChanged.Notify();
}

void CCaptureParamAnimation::SetDuration(int ms) {
  m_durationMs = ms;
  if (m_animationEnabled) m_link.SetDuration(ms);
}

void CCaptureParamAnimation::OnTargetValueChanged() {
  // A value written by a glide step is only a point on the way; adopting it would replace the end
  // value of the glide.
  if (m_target == nullptr || m_settingValue || m_link.IsInStep()) return;
  SetValue(m_target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged() {
  if (m_target != nullptr) m_description.CopyFrom(m_target->GetInfo());
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
