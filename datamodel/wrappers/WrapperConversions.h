#pragma once

// How the capture value wrappers turn an owner's value into a double and a
// written double into the owner's type. Every double has a defined result:
// integers (enumerations are written as int) truncate toward zero and saturate at the ends
// of the int range, NaN giving 0; bool is "not zero" (so NaN is true); float
// rounds to the nearest float, beyond its range to an infinity.

#include <cmath>
#include <limits>
#include <type_traits>

namespace Pollux {
namespace DataModel {

// x truncated toward zero into an int; NaN gives 0, values beyond the range
// its ends.
inline int SaturatingTruncate(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

template <class V>
double WrappedToDouble(V value) {
  if constexpr (std::is_same<V, bool>::value) {
    return value ? 1.0 : 0.0;
  } else if constexpr (std::is_enum<V>::value) {
    return static_cast<double>(static_cast<std::underlying_type_t<V>>(value));
  } else {
    return static_cast<double>(value);
  }
}

template <class W>
W DoubleToWrapped(double x) {
  if constexpr (std::is_same<W, bool>::value) {
    return x != 0.0;
  } else if constexpr (std::is_same<W, float>::value) {
    if (x > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (x < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
  } else if constexpr (std::is_same<W, double>::value) {
    return x;
  } else {
    // Enumerations are written as int: their setters take an int.
    static_assert(std::is_same<W, int>::value, "written values are bool, int, float or double");
    return SaturatingTruncate(x);
  }
}

}  // namespace DataModel
}  // namespace Pollux
