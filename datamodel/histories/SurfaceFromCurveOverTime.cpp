/*
 * Copies a whole curve into a history on each timer tick, and serves that history as the surface.
 * Changing the curve or the duration also notifies listeners, even while paused.
 */
#include "datamodel/histories/SurfaceFromCurveOverTime.h"

#include "datamodel/histories/TimeAxis.h"
#include "math/functions/ConstantFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* curve,
                                                                   System::ITimerProvider* timerProvider)
    : CTimedHistory(timerProvider, kMaxCurves) {
  SetCurve(curve);
  SetRefreshTime(100);
  // 10000 ms at 100 ms a sample gives 100 curves; at this period the kMaxCurves bound takes over
  // beyond 409.6 seconds.
  SetDuration(10000);
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() {
  m_curve = nullptr;
  StopTimer();
}

void CCaptureSurfaceFromCurveOverTime::SetCurve(IConstCaptureCurve* curve) {
  Disconnect();
  m_curve = curve;
  // With a null curve the default set by Disconnect stays, and the y and z axes keep their earlier
  // descriptions.
  if (curve == nullptr) return;
  const IConstCurveInfo& info = curve->GetInfo();
  const Math::CConstantFunction defaultFunction(info.GetYInfo().GetDefault());
  m_history.SetDefaultFunction(&defaultFunction);
  m_description.SetYInfo(info.GetXInfo());
  m_description.SetZInfo(info.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
  m_curve = nullptr;
  m_history.SetDefaultFunction(nullptr);
  m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(double ms) {
  StoreDuration(ms);
  m_history.SetDuration(GetDurationSeconds());
  m_description.SetXInfo(MakeTimeAxis(GetDurationSeconds()));
  m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::OnTick() {
  // A pause skips samples but not time: the stopwatch runs on, so the pause leaves a gap between
  // time stamps.
  if (!IsRunning() || m_curve == nullptr) return;
  m_history.AddCurve(ElapsedSeconds(), &m_curve->GetValue());
  m_valueChanged.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
