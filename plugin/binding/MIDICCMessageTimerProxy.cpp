/*
 * Carries a MIDI message source's events over to a timer: construction hooks two flag-setting
 * commands to the source and then registers Update as the tick, which turns raised flags into the
 * proxy's own notifications; destruction unhooks both commands before it takes the tick back.
 */
#include "plugin/binding/MIDICCMessageTimerProxy.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timerProvider)
    : m_source(&source),
      m_timerProvider(&timerProvider),
      m_onReceived(this, &CConstMIDICCMessageTimerProxy::OnSourceReceived),
      m_onChanged(this, &CConstMIDICCMessageTimerProxy::OnSourceChanged) {
  m_source->GetReceivedEvent().AppendListener(m_onReceived);
  m_source->GetChangedEvent().AppendListener(m_onChanged);
  m_timerCommand = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::Update);
  m_timerProvider->AddTimer(m_refreshTime, m_timerCommand);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() {
  m_source->GetReceivedEvent().RemoveListener(m_onReceived);
  m_source->GetChangedEvent().RemoveListener(m_onChanged);
  m_timerProvider->RemoveTimer(m_timerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int ms) {
  m_refreshTime = ms;
  m_timerProvider->RemoveTimer(m_timerCommand, true);
  m_timerCommand = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::Update);
  m_timerProvider->AddTimer(m_refreshTime, m_timerCommand);
}

void CConstMIDICCMessageTimerProxy::Update() {
  // The exchange reads and clears the flag in one step, before the listeners run, so a message
  // arriving during Notify raises it again and is reported at the next tick; three messages within
  // one period give one notification.
  if (m_receivedPending.exchange(false)) m_received.Notify();
  if (m_changedPending.exchange(false)) m_changed.Notify();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
