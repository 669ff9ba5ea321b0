#pragma once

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
// type keeps the value.
double ConstrainValueForType(double value, double min, double max, int type);

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
