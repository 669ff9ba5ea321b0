#include "datamodel/histories/TimedHistory.h"

#include <cmath>

#include "math/tables/SweepRing.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

const int CTimedHistory::kMaxPoints = Math::CSweepRing::kMaxSize;

CTimedHistory::CTimedHistory(System::ITimerProvider* timerProvider, int pointsCap)
    : m_pointsCap(pointsCap < 1 ? 1 : pointsCap), m_timerProvider(timerProvider) {
  m_stopwatch.Start();
}

CTimedHistory::~CTimedHistory() { StopTimer(); }

void CTimedHistory::StopTimer() {
  if (m_tickCommand == nullptr) return;
  if (m_timerProvider != nullptr)
    m_timerProvider->RemoveTimer(m_tickCommand, true);
  else
    delete m_tickCommand;
  m_tickCommand = nullptr;
}

void CTimedHistory::SetRefreshTime(int ms) {
  if (ms < 1) ms = 1;
  m_refreshTimeMs = ms;
  StopTimer();
  m_tickCommand = new Core::TCommand<CTimedHistory>(this, &CTimedHistory::Tick);
  if (m_timerProvider != nullptr) m_timerProvider->AddTimer(ms, m_tickCommand);
  Resize();
}

void CTimedHistory::StoreDuration(double ms) {
  // The duration is kept in single precision, as the axis shows it.
  const float seconds = static_cast<float>(ms * 0.001);
  m_durationSeconds = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
  Resize();
}

void CTimedHistory::Resize() {
  // Computed in double and bounded before it becomes an int: a long duration
  // over a short period would otherwise ask for billions of points.
  double points = std::floor(std::floor(m_durationSeconds * 1000.0) / m_refreshTimeMs);
  if (!(points >= 1.0)) points = 1.0;
  if (points > m_pointsCap) points = m_pointsCap;
  ResizeHistory(static_cast<int>(points));
}

double CTimedHistory::ElapsedSeconds() const {
  const double frequency = static_cast<double>(m_stopwatch.GetFrequency());
  if (frequency <= 0.0) return 0.0;
  const double ms = static_cast<double>(m_stopwatch.GetElapsedTicks()) * 1000.0 / frequency;
  return ms * 0.001;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
