// Float coordinates brought to whole pixels without overflow.
#pragma once

#include <climits>
#include <cmath>

namespace Pollux {
namespace Graphics {

// Truncated toward zero and saturated to the int range; NaN gives 0.
inline int SaturatedInt(double value) {
  if (!(value == value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// floor(value), kept where adding a few pixels cannot overflow.
inline int FloorToInt(double value) {
  const double limit = static_cast<double>(INT_MAX / 2);
  const double floored = std::floor(value);
  return SaturatedInt(floored < -limit ? -limit : floored > limit ? limit : floored);
}

}  // namespace Graphics
}  // namespace Pollux
