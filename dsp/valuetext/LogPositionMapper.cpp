/*
 * Maps values to positions on a logarithmic scale with the cached factor m_scale, which must be
 * recomputed whenever a bound changes.
 */
#include "dsp/valuetext/LogPositionMapper.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace Objects {

CLogPositionMapper::CLogPositionMapper(int type, double min, double max)
    : m_type(type), m_min(min), m_max(max), m_scale(1.0) {
  UpdateScale();
}

void CLogPositionMapper::UpdateScale() {
  m_scale = (m_min == 0 || m_min == m_max) ? 1.0 : 1.0 / std::log(m_max / m_min);
}

void CLogPositionMapper::SetMin(double min) {
  m_min = min;
  UpdateScale();
}

void CLogPositionMapper::SetMax(double max) {
  m_max = max;
  UpdateScale();
}

double CLogPositionMapper::ValueToPosition(double value) const {
  // Answered first, since the division below needs a minimum other than 0.
  if (m_min == 0) return value == m_max ? 1.0 : 0.0;
  // From 20 to 20000, an unconstrained 200 gives ln 10 / ln 1000, a third.
  return std::log(ConstrainValueForType(value, m_min, m_max, m_type) / m_min) * m_scale;
}

double CLogPositionMapper::PositionToValue(double position) const {
  // From 20 to 20000, position 0.5 gives the geometric mean, about 632.
  const double value = std::pow(m_min, 1.0 - position) * std::pow(m_max, position);
  return ConstrainValueForType(value, m_min, m_max, m_type);
}

IParamPositionMapper* CLogPositionMapper::Clone() const { return new CLogPositionMapper(*this); }

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
