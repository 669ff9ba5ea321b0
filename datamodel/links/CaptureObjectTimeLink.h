#pragma once

// Time links: instead of jumping, the target glides towards the value the
// source asks for, over a set duration (250 ms unless set otherwise). A
// periodic tick (every 50 ms unless set otherwise) moves the target; the
// elapsed time comes from the performance counter, so the tick period only
// sets how often the target moves. Each new source value starts a new glide
// from wherever the target is, again over the full duration. A glide runs to
// its end even when the link is disabled or paused meanwhile.
//
// A glide runs in the cause it was started in (core/events/Cause.h): each
// tick moves the target for whatever asked for the glide, not for the timer.
//
// Gestures: the target stays grabbed until it has reached its final value,
// so a release of the source during a glide is held back until the glide
// ends.
//
// The tick runs on the thread of the timer provider, which must be the
// thread that raises the source's and the target's events. No locks.

#include "core/events/Cause.h"
#include "core/events/Command.h"
#include "core/system/PreciseCPUWatch.h"
#include "core/timers/RefreshTime.h"
#include "core/timers/TimerProvider.h"
#include "datamodel/links/CaptureObjectLink.h"

namespace Pollux {
namespace DataModel {

template <class TSource, class TTarget>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TSource, TTarget>, public virtual Core::IRefreshTime {
  using Base = TBaseCaptureObjectLink<TSource, TTarget>;

 public:
  ~TCaptureObjectTimeLink() override {
    if (m_timerProvider != nullptr) m_timerProvider->RemoveTimer(&m_tickCommand, false);
    // A release held back for a glide happens now: the base ends the
    // gesture the link holds.
    m_releasePending = false;
  }

  // The glide duration; 0 or less makes the target jump.
  virtual void SetDuration(int ms) {
    if (static_cast<double>(ms) != m_durationMs) m_durationMs = ms;
  }
  int GetDuration() const { return static_cast<int>(m_durationMs); }

  // Registers the tick again with the new period.
  void SetRefreshTime(int ms) override {
    if (ms == m_refreshTimeMs) return;
    m_refreshTimeMs = ms;
    if (m_timerProvider == nullptr) return;
    m_timerProvider->RemoveTimer(&m_tickCommand, false);
    m_timerProvider->AddTimer(ms, &m_tickCommand);
  }
  int GetRefreshTime() const override { return m_refreshTimeMs; }

  bool IsGliding() const { return m_gliding; }
  // True while a tick writes the target, so that a change of the target made
  // by the glide can be told from other changes.
  bool IsInStep() const { return m_inStep; }

 protected:
  TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, TSource* source, TTarget* target)
      : Base(source, target), m_timerProvider(timerProvider), m_tickCommand(this, &TCaptureObjectTimeLink::Tick) {
    SetRefreshTime(50);
  }

  // Takes the glide's two ends; true when there is something to glide.
  virtual bool PrepareGlide() = 0;
  // Moves the target to the given fraction (0 to 1) of the glide; false
  // ends the glide early.
  virtual bool ApplyGlide(double fraction) = 0;

  // The start of a glide.
  void Update() override {
    m_stopwatch.Start();
    m_glideCause = Core::CCause::Current();
    m_gliding = PrepareGlide();
    if (!m_gliding) {
      EndGlide();
    } else if (m_durationMs <= 0) {
      Tick();
    }
  }

  void OnSourceCaptured() override {
    if (this->HoldsTargetGesture()) return;
    Base::OnSourceCaptured();
  }

  void OnSourceReleased() override {
    if (!this->HoldsTargetGesture()) return;
    if (m_gliding) {
      m_releasePending = true;
      return;
    }
    Base::OnSourceReleased();
  }

  // A release held back for the old target does not reach the new one.
  void OnTargetChanged() override { m_releasePending = false; }

 private:
  void Tick() {
    if (!m_gliding) return;
    double f = 1.0;
    if (m_durationMs > 0) {
      const double elapsedMs =
          static_cast<double>(m_stopwatch.GetElapsedTicks()) * 1000.0 / static_cast<double>(m_stopwatch.GetFrequency());
      f = elapsedMs / m_durationMs;
    }
    if (!(f <= 1.0)) f = 1.0;
    if (f < 0.0) f = 0.0;
    // The glide's cause, held by the step: the step may start another.
    const Core::CCause cause = m_glideCause;
    const Core::CCauseScope step(cause);
    m_inStep = true;
    const bool go = ApplyGlide(f);
    m_inStep = false;
    if (f == 1.0 || !go) {
      m_gliding = false;
      EndGlide();
    }
  }

  // Lets the target go when its release was held back for the glide.
  void EndGlide() {
    m_glideCause = Core::CCause();
    if (!m_releasePending) return;
    m_releasePending = false;
    this->EndTargetGesture();
  }

  System::CPreciseCPUWatch m_stopwatch;
  // What started the running glide.
  Core::CCause m_glideCause;
  bool m_gliding = false;
  bool m_inStep = false;
  bool m_releasePending = false;
  System::ITimerProvider* m_timerProvider;
  double m_durationMs = 250.0;
  int m_refreshTimeMs = 0;
  Core::TCommand<TCaptureObjectTimeLink> m_tickCommand;
};

}  // namespace DataModel
}  // namespace Pollux
