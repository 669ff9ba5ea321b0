// Turns any number of execution requests into at most one run per timer tick.
#pragma once

#include <atomic>

#include "core/events/Command.h"
#include "core/objects/Ownership.h"
#include "core/timers/RefreshTime.h"
#include "core/timers/TimerProvider.h"

namespace Pollux {
namespace System {

// Execute only marks the wrapped command as requested; the next tick of the
// adapter's own timer (50 ms unless changed) runs it once. Everything happens
// on the thread that delivers the provider's ticks, except Execute, which
// may come from any thread.
class CTimerCommandAdapter : public virtual Core::ICommand, public virtual Core::IRefreshTime {
 public:
  CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned);
  ~CTimerCommandAdapter() override;

  void Execute() override;
  virtual void OnTimer();

  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_refreshTime; }

  // A paused adapter keeps a request pending and runs it at the first tick
  // after it is resumed.
  void SetPaused(bool paused) { m_enabled = !paused; }
  bool IsPaused() const { return !m_enabled; }

 private:
  CTimerCommandAdapter(const CTimerCommandAdapter&) = delete;
  CTimerCommandAdapter& operator=(const CTimerCommandAdapter&) = delete;

  void RegisterTimer(int ms);

  // Set by Execute on any thread, taken at the tick.
  std::atomic<bool> m_pending;
  ITimerProvider* m_provider;
  Core::TOwnership<Core::ICommand> m_command;
  Core::ICommand* m_timerCommand;  // registered with the provider, which deletes it on removal
  bool m_enabled;
  int m_refreshTime;
};

}  // namespace System
}  // namespace Pollux
