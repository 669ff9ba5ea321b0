#pragma once

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace Objects {

// Turns a parameter value into a normalised position (knob angle, slider
// travel, host control position) and back.
class IParamPositionMapper {
 public:
  virtual double ValueToPosition(double value) const = 0;
  virtual double PositionToValue(double position) const = 0;
  // A new mapper equal to this one, owned by the caller.
  virtual IParamPositionMapper* Clone() const = 0;
  virtual ~IParamPositionMapper() {}
};

// The value a parameter of the given type can take: types 0 and 3 (two
// states) snap to min or max (the midpoint gives min), type 1 rounds to the
// nearest integer with halves away from zero (without clamping), every other
// type keeps the value. Inline: display mappings run it per pixel.
inline double ConstrainValueForType(double value, double min, double max, int type) {
  switch (type) {
    case 0:
    case 3:
      return (value - min) > (max - min) * 0.5 ? max : min;
    case 1:
      if (value < 0) return -std::floor(-value + 0.5);
      if (value == 0) return 0;
      return std::floor(value + 0.5);
    default:
      return value;
  }
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
