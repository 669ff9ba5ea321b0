#pragma once

// What the curve over time and the surface over time share: a sampling
// period on a timer of the model's timer provider, a pause switch, the
// stopwatch that times the samples and the sizing of the history from a
// duration and the sampling period.

#include "core/events/Command.h"
#include "core/system/PreciseCPUWatch.h"
#include "core/timers/RefreshTime.h"
#include "core/timers/TimerProvider.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CTimedHistory : public virtual Core::IRefreshTime {
 public:
  // The most points a history holds, whatever duration and period ask for.
  static const int kMaxPoints;

  CTimedHistory(const CTimedHistory&) = delete;
  CTimedHistory& operator=(const CTimedHistory&) = delete;

  // The period is at least 1 ms (also for the timer); the history is resized
  // and forgets its samples.
  void SetRefreshTime(int ms) override;
  // The period truncated to whole milliseconds.
  int GetRefreshTime() const override { return static_cast<int>(m_refreshTimeMs); }

  void SetPaused(bool paused) { m_running = !paused; }
  bool IsPaused() const { return !m_running; }

  // The duration the history covers, in seconds.
  double GetDurationSeconds() const { return m_durationSeconds; }

 protected:
  // The timer is registered by the derived class's constructor through
  // SetRefreshTime; a null provider runs no timer.
  CTimedHistory(System::ITimerProvider* timerProvider, int pointsCap);
  ~CTimedHistory() override;

  // Stores the duration (negative or not a number counts as 0) and resizes.
  void StoreDuration(double ms);
  // Unregisters and deletes the tick command; the derived destructors call
  // it first, so that no tick reaches a half-destroyed object.
  void StopTimer();
  // Seconds since construction on the stopwatch.
  double ElapsedSeconds() const;
  bool IsRunning() const { return m_running; }

  // The history takes n points (already bounded) and forgets its samples.
  virtual void ResizeHistory(int points) = 0;
  // One sampling period has passed.
  virtual void OnTick() = 0;

 private:
  void Resize();
  void Tick() { OnTick(); }

  int m_pointsCap;
  double m_durationSeconds = 0.0;
  double m_refreshTimeMs = 0.0;
  bool m_running = true;
  System::CPreciseCPUWatch m_stopwatch;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<CTimedHistory>* m_tickCommand = nullptr;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
