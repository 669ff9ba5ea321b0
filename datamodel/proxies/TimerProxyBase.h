#pragma once

// What every timer proxy shares: its own value-changed, captured and
// released events, the capture state it publishes, the flags its source's
// events set, the periodic timer that refreshes it, and the pause switch.
//
// The source's events may come on any thread (the audio side included):
// the listeners only store a flag (atomics, no lock, no allocation). Ticks,
// reads, writes and subscriptions to the proxy's events belong to the thread
// on which the timer provider runs its commands.

#include <atomic>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/events/ValueChangedEventProvider.h"
#include "core/objects/Capture.h"
#include "core/timers/RefreshTime.h"
#include "core/timers/TimerProvider.h"
#include "datamodel/proxies/ProxyInterfaces.h"

namespace Pollux {
namespace DataModel {

class CTimerProxyBase : public virtual Core::IValueChangedEventProvider,
                        public virtual Core::IConstCapture,
                        public virtual Core::IRefreshTime,
                        public virtual IProxyValueUpdate {
 public:
  static constexpr int kDefaultRefreshTime = 50;

  CTimerProxyBase(const CTimerProxyBase&) = delete;
  CTimerProxyBase& operator=(const CTimerProxyBase&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChangedEvent; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured; }

  // Replaces the timer with one of the new period (also while paused). A
  // period of zero or below stands for the shortest one, 1 ms.
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_refreshTime; }

  // While paused, ticks do nothing; the source's signals are kept and the
  // first tick after resuming applies them.
  bool IsPaused() const { return !m_active.load(); }
  void SetPaused(bool paused) { m_active.store(!paused); }

  // One tick: the capture transition the source made since the last tick
  // (captured before the value update, released after it), then the update.
  virtual void OnTimer();

 protected:
  // Listens to the source's events at once; the source must outlive the
  // proxy.
  CTimerProxyBase(Core::IValueChangedEventProvider& sourceValue, Core::IConstCapture& sourceCapture,
                  System::ITimerProvider& timerProvider);
  ~CTimerProxyBase() override;

  // The last step of construction: reads the source's capture state and
  // starts the timer.
  void Start();
  // The first step of destruction (of the most derived proxy): detaches from
  // the source and removes the timer. Safe to call twice.
  void Stop();

  // Whether the source signalled a change since the last call; clears it.
  bool TakeSourceChanged() { return m_sourceChanged.exchange(false); }
  bool IsSourceChangePending() const { return m_sourceChanged.load(); }
  void ClearSourceChanged() { m_sourceChanged.store(false); }
  void NotifyValueChanged() { m_valueChangedEvent.Notify(); }

  // The gesture of a writable proxy: the published state changes at once and
  // the call goes to the source; each transition notifies once.
  void ForwardCapture(Core::ICapture& source);
  void ForwardRelease(Core::ICapture& source);

 private:
  void OnSourceChanged() { m_sourceChanged.store(true); }
  void OnSourceCaptured() { m_sourceCaptured.store(true); }
  void OnSourceReleased() { m_sourceCaptured.store(false); }

  mutable Core::CEventProvider m_valueChangedEvent;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  bool m_captured = false;
  std::atomic<bool> m_sourceCaptured{false};
  std::atomic<bool> m_sourceChanged{false};
  Core::IValueChangedEventProvider* m_sourceValue;
  Core::IConstCapture* m_sourceCapture;
  System::ITimerProvider* m_timerProvider;
  Core::ICommand* m_timerCommand = nullptr;
  Core::TCommand<CTimerProxyBase> m_valueChangedListener;
  Core::TCommand<CTimerProxyBase> m_capturedListener;
  Core::TCommand<CTimerProxyBase> m_releasedListener;
  std::atomic<bool> m_active{true};
  int m_refreshTime = kDefaultRefreshTime;
  bool m_listening = false;
};

}  // namespace DataModel
}  // namespace Pollux
