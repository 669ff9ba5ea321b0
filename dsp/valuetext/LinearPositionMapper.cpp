/*
 * Prepares the linear mapping by keeping the reciprocal of the range in m_inverse, which the
 * constructor and both bound setters refresh.
 */
#include "dsp/valuetext/LinearPositionMapper.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CLinearPositionMapper::CLinearPositionMapper(int type, double min, double max)
    : m_type(type), m_min(min), m_max(max), m_inverse(1.0) {
  UpdateInverse();
}

void CLinearPositionMapper::UpdateInverse() {
  const double range = m_max - m_min;
  // From 20 to 70 the factor is 0.02; equal bounds would divide by zero.
  m_inverse = (range != 0) ? 1.0 / range : 1.0;
}

void CLinearPositionMapper::SetMin(double min) {
  m_min = min;
  UpdateInverse();
}

void CLinearPositionMapper::SetMax(double max) {
  m_max = max;
  UpdateInverse();
}

IParamPositionMapper* CLinearPositionMapper::Clone() const { return new CLinearPositionMapper(*this); }

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
