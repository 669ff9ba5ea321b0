#pragma once

// A read-only surface showing how a curve went over the last seconds: the
// whole curve is copied at every period of the model's timer, and the copies
// make a surface of (time, the curve's x), time from minus the duration (in
// seconds) to 0, the newest copy. The curve is only polled; the surface
// notifies value-changed after every sample. It never reports a gesture.

#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/histories/TimedHistory.h"
#include "math/tables/SweptCurvesFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public CTimedHistory {
 public:
  // Every sample holds a copy of a whole curve, so the history holds fewer
  // of them than a parameter history.
  static constexpr int kMaxCurves = 4096;

  // Samples curve (not owned, may be null) every 100 ms over 10 seconds.
  CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* curve, System::ITimerProvider* timerProvider);
  ~CCaptureSurfaceFromCurveOverTime() override;

  // Resets (see Disconnect), then follows curve: the value before the first
  // sample becomes a constant at the default of its y axis, the surface's y
  // axis a copy of its x axis and the z axis a copy of its y axis.
  void SetCurve(IConstCaptureCurve* curve);
  IConstCaptureCurve* GetCurve() const { return m_curve; }
  // Forgets the curve; the value before the first sample becomes a constant
  // 0; notifies value-changed.
  void Disconnect() override;

  // Resizes the history (forgetting every sample), sets the x axis to "time"
  // in "s" from -ms/1000 to 0 and notifies value-changed.
  void SetDuration(double ms);

  const Math::IBinaryFunction& GetValue() const override { return m_history; }
  const IConstSurfaceInfo& GetInfo() const override { return m_description; }
  IConstSurfaceInfo& GetInfo() override { return m_description; }
  CSurfaceInfo& GetSurfaceInfo() { return m_description; }
  const Math::CSweptCurvesFunction& GetHistory() const { return m_history; }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  bool IsCaptured() const override { return false; }

 protected:
  void ResizeHistory(int points) override { m_history.SetCapacity(points); }
  void OnTick() override;

 private:
  IConstCaptureCurve* m_curve = nullptr;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captured;
  mutable Core::CEventProvider m_released;
  Math::CSweptCurvesFunction m_history;
  CSurfaceInfo m_description;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
