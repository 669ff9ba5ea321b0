#pragma once

#include "dsp/valuetext/ParamPositionMapper.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Maps [min, max] linearly onto [0, 1] after constraining the value to its
// type. Nothing is clamped: values outside the range give positions outside
// [0, 1] and the other way round. The conversions are inline, so that a
// caller that knows it holds this very class can call them directly.
class CLinearPositionMapper : public IParamPositionMapper {
 public:
  CLinearPositionMapper(int type, double min, double max);

  double ValueToPosition(double value) const override {
    return (ConstrainValueForType(value, m_min, m_max, m_type) - m_min) * m_inverse;
  }
  double PositionToValue(double position) const override {
    return ConstrainValueForType(m_min + (m_max - m_min) * position, m_min, m_max, m_type);
  }
  IParamPositionMapper* Clone() const override;

  void SetType(int type) { m_type = type; }
  void SetMin(double min);
  void SetMax(double max);
  int GetType() const { return m_type; }
  double GetMin() const { return m_min; }
  double GetMax() const { return m_max; }

 private:
  void UpdateInverse();

  int m_type;
  double m_min;
  double m_max;
  double m_inverse;  // 1 / (max - min), or 1 for an empty range
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
