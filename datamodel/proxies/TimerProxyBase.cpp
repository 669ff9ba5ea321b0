/*
 * Turns source signals into events raised at timer ticks. Listeners set atomic flags; a tick
 * compares the capture flag with the published state and calls the derived proxy's UpdateValue for
 * the value. Derived proxies call Start last and Stop first, because a tick runs their virtual
 * methods.
 */
#include "datamodel/proxies/TimerProxyBase.h"

namespace Pollux {
namespace DataModel {

CTimerProxyBase::CTimerProxyBase(Core::IValueChangedEventProvider& sourceValue, Core::IConstCapture& sourceCapture,
                                 System::ITimerProvider& timerProvider)
    : m_sourceValue(&sourceValue),
      m_sourceCapture(&sourceCapture),
      m_timerProvider(&timerProvider),
      m_valueChangedListener(this, &CTimerProxyBase::OnSourceChanged),
      m_capturedListener(this, &CTimerProxyBase::OnSourceCaptured),
      m_releasedListener(this, &CTimerProxyBase::OnSourceReleased) {
  // The listeners come first, so that a change signalled while the proxy
  // takes its first copy is not lost.
  m_sourceCapture->GetCapturedEvent().AppendListener(m_capturedListener);
  m_sourceCapture->GetReleasedEvent().AppendListener(m_releasedListener);
  m_sourceValue->GetValueChangedEvent().AppendListener(m_valueChangedListener);
  m_listening = true;
}

CTimerProxyBase::~CTimerProxyBase() { Stop(); }

void CTimerProxyBase::Start() {
  const bool captured = m_sourceCapture->IsCaptured();
  // Both copies start equal, so a capture already under way is published without a captured event
  // at the first tick.
  m_captured = captured;
  m_sourceCaptured.store(captured);
  m_timerCommand = new Core::TCommand<CTimerProxyBase>(this, &CTimerProxyBase::OnTimer);
  m_timerProvider->AddTimer(m_refreshTime, m_timerCommand);
}

void CTimerProxyBase::Stop() {
  if (m_listening) {
    m_sourceCapture->GetCapturedEvent().RemoveListener(m_capturedListener);
    m_sourceCapture->GetReleasedEvent().RemoveListener(m_releasedListener);
    m_sourceValue->GetValueChangedEvent().RemoveListener(m_valueChangedListener);
    m_listening = false;
  }
  if (m_timerCommand != nullptr) {
    m_timerProvider->RemoveTimer(m_timerCommand, true);
    // Null marks the timer as gone: a second Stop skips it, and SetRefreshTime then only stores
    // the period.
    m_timerCommand = nullptr;
  }
}

void CTimerProxyBase::SetRefreshTime(int ms) {
  if (ms <= 0) ms = 1;
  m_refreshTime = ms;
  if (m_timerCommand == nullptr) return;  // not started, or stopped
  m_timerProvider->RemoveTimer(m_timerCommand, true);
  m_timerCommand = new Core::TCommand<CTimerProxyBase>(this, &CTimerProxyBase::OnTimer);
  m_timerProvider->AddTimer(m_refreshTime, m_timerCommand);
}

void CTimerProxyBase::OnTimer() {
  if (!m_active.load()) return;
  const bool sourceCaptured = m_sourceCaptured.load();
  // Only the states at two ticks count: a capture and release both falling between them leave
  // false against false, and neither event is raised.
  const bool changed = sourceCaptured != m_captured;
  m_captured = sourceCaptured;
  if (changed && m_captured) m_capturedEvent.Notify();
  UpdateValue();
  if (changed && !m_captured) m_releasedEvent.Notify();
}

void CTimerProxyBase::ForwardCapture(Core::ICapture& source) {
  const bool was = m_captured;
  // Published before the call: if the source signals its capture back, only the flag is set, and
  // the next tick finds true on both sides and does not notify again.
  m_captured = true;
  source.Capture();
  if (!was) m_capturedEvent.Notify();
}

void CTimerProxyBase::ForwardRelease(Core::ICapture& source) {
  const bool was = m_captured;
  m_captured = false;
  source.Release();
  if (was) m_releasedEvent.Notify();
}

}  // namespace DataModel
}  // namespace Pollux
