/*
 * Reduces a value to what its type allows: between 0 and 1, types 0 and 3 turn 0.6 into 1, and
 * type 1 turns -2.5 into -3.
 */
#include "dsp/valuetext/ParamPositionMapper.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace Objects {

double ConstrainValueForType(double value, double min, double max, int type) {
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
