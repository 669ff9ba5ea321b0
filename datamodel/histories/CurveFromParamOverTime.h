#pragma once

// A read-only curve showing how a parameter went over the last seconds:
// the parameter is sampled at every period of the model's timer and the
// samples make a curve of time, from minus the duration (in seconds) to 0,
// the newest sample. The parameter is only polled, never listened to; the
// curve notifies value-changed after every sample. It never reports a
// gesture.

#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/histories/TimedHistory.h"
#include "math/tables/SweptValues.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public CTimedHistory {
 public:
  // Samples param (not owned, may be null) every 50 ms over 10 seconds.
  CCurveFromParamOverTime(IConstCaptureParam* param, System::ITimerProvider* timerProvider);
  ~CCurveFromParamOverTime() override;

  // Forgets the old parameter; the default value becomes the new one's
  // default and the y axis a copy of its description. Null samples nothing.
  void SetParam(IConstCaptureParam* param);
  IConstCaptureParam* GetParam() const { return m_param; }
  // Forgets the parameter; the value before the first sample becomes 0.
  void Disconnect() override;

  // Resizes the history (forgetting every sample) and sets the x axis to
  // "time" in "s" from -ms/1000 to 0; no notification.
  void SetDuration(double ms);

  const Math::IFunction& GetValue() const override { return m_history; }
  const IConstCurveInfo& GetInfo() const override { return m_description; }
  IConstCurveInfo& GetInfo() override { return m_description; }
  CCurveInfo& GetCurveInfo() { return m_description; }
  const Math::CSweptValues& GetHistory() const { return m_history; }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  bool IsCaptured() const override { return false; }

 protected:
  void ResizeHistory(int points) override { m_history.SetCapacity(points); }
  void OnTick() override;

 private:
  IConstCaptureParam* m_param = nullptr;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captured;
  mutable Core::CEventProvider m_released;
  Math::CSweptValues m_history;
  CCurveInfo m_description;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
