/*
 * Tells when enough samples have been counted for a refresh: IsReady compares the counter with a
 * threshold that either rate setter recomputes.
 */
#include "dsp/filters/OutputDataSync.h"

#include <climits>
#include <cmath>

namespace Pollux {
namespace Audio {
namespace DSP {

int COutputDataSync::ComputeThreshold(double sampleRate, double refreshRate) {
  // Also catches a NaN refresh rate.
  if (!(refreshRate > 0.0)) return 0;
  const double samples = sampleRate / refreshRate;
  if (std::isnan(samples) || samples <= 0.0) return 0;
  // Capped before the cast, as converting a double beyond the int range is undefined. Fractions
  // are dropped: 44100 / 32 = 1378.125 gives 1378.
  if (samples >= double(INT_MAX)) return INT_MAX;
  return int(samples);
}

bool COutputDataSync::IsReady() const { return m_counter >= m_threshold; }

void COutputDataSync::Reset() { m_counter = 0; }

void COutputDataSync::SetRefreshRate(double rate) {
  m_refreshRate = rate;
  UpdateThreshold();
}

double COutputDataSync::GetRefreshRate() const { return m_refreshRate; }

void COutputDataSync::SetSampleRate(double rate) {
  m_sampleRate = rate;
  UpdateThreshold();
  // Makes IsReady true at once, whereas a new refresh rate keeps the count reached.
  m_counter = m_threshold;
}

void COutputDataSync::UpdateThreshold() { m_threshold = ComputeThreshold(m_sampleRate, m_refreshRate); }

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
