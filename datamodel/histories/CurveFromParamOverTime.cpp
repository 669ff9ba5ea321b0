/*
 * Polls one parameter on each timer tick and adds its value, stamped with the stopwatch time, to
 * the history that serves as the curve.
 */
#include "datamodel/histories/CurveFromParamOverTime.h"

#include "datamodel/histories/TimeAxis.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParam* param, System::ITimerProvider* timerProvider)
    : CTimedHistory(timerProvider, kMaxPoints) {
  SetParam(param);
  SetRefreshTime(50);
  // At the 50 ms period this gives 10000 / 50 = 200 points; until here the duration is 0 and the
  // history is sized for one.
  SetDuration(10000);
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() {
  m_param = nullptr;
  StopTimer();
}

void CCurveFromParamOverTime::SetParam(IConstCaptureParam* param) {
  Disconnect();
  m_param = param;
  if (param == nullptr) return;
  m_history.SetDefaultValue(param->GetInfo().GetDefault());
  m_description.SetYInfo(param->GetInfo());
}

void CCurveFromParamOverTime::Disconnect() {
  m_param = nullptr;
  m_history.SetDefaultValue(0.0);
}

void CCurveFromParamOverTime::SetDuration(double ms) {
  // Must come first: it turns negative or non-finite input into 0, and both lines below read the
  // stored result.
  StoreDuration(ms);
  m_history.SetDuration(GetDurationSeconds());
  m_description.SetXInfo(MakeTimeAxis(GetDurationSeconds()));
}

void CCurveFromParamOverTime::OnTick() {
  if (!IsRunning() || m_param == nullptr) return;
  m_history.AddPoint(ElapsedSeconds(), m_param->GetValue());
  m_valueChanged.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
