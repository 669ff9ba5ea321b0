// The last received MIDI control change as seen from a timer's thread. The
// source's events (raised on the audio thread) only set flags; at each tick
// the proxy raises at most one received and one changed notification of its
// own. The message's fields are read from the source at call time.
#pragma once

#include <atomic>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/timers/RefreshTime.h"
#include "core/timers/TimerProvider.h"
#include "datamodel/midi/MIDIController.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
 public:
  static constexpr int kDefaultRefreshTime = 50;

  // The source and the timer provider must outlive the proxy.
  CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source, System::ITimerProvider& timerProvider);
  CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
  CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
  ~CConstMIDICCMessageTimerProxy() override;

  int GetChannel() const override { return m_source->GetChannel(); }
  int GetNumber() const override { return m_source->GetNumber(); }
  int GetValue() const override { return m_source->GetValue(); }
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetReceivedEvent() const override { return m_received; }

  // Re-registers the timer with the new period.
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_refreshTime; }

  // The timer tick.
  virtual void Update();

 private:
  void OnSourceReceived() { m_receivedPending.store(true); }
  void OnSourceChanged() { m_changedPending.store(true); }

  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_received;
  std::atomic<bool> m_receivedPending{false};
  std::atomic<bool> m_changedPending{false};
  const IConstMIDICCMessage* m_source;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<CConstMIDICCMessageTimerProxy> m_onReceived;
  Core::TCommand<CConstMIDICCMessageTimerProxy> m_onChanged;
  Core::ICommand* m_timerCommand = nullptr;  // owned by this proxy, lent to the timer provider
  int m_refreshTime = kDefaultRefreshTime;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
