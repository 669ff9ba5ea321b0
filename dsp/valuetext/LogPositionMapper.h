#pragma once

#include "dsp/valuetext/ParamPositionMapper.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Maps [min, max] logarithmically onto [0, 1] (frequencies, times). A range
// starting at 0 has no logarithmic scale: only the maximum maps to 1, every
// other value to 0.
class CLogPositionMapper : public IParamPositionMapper {
 public:
  CLogPositionMapper(int type, double min, double max);

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override;

  void SetType(int type) { m_type = type; }
  void SetMin(double min);
  void SetMax(double max);
  int GetType() const { return m_type; }
  double GetMin() const { return m_min; }
  double GetMax() const { return m_max; }

 private:
  void UpdateScale();

  int m_type;
  double m_min;
  double m_max;
  double m_scale;  // 1 / ln(max / min), or 1 when min is 0 or equals max
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
