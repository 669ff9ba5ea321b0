// The number conversions of the layout engine. Layout geometry is in whole
// pixels: relative sizes convert toward zero, flex shares round half away
// from zero. Values come from skins and may be anything: a NaN converts to 0,
// values beyond the int range saturate, and sums are taken in 64 bits.
#pragma once

#include "core/geometry/Geometry2D.h"

#include <climits>
#include <cstdint>

namespace Pollux {
namespace Layout {

inline int SaturateToInt(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

inline Core::C2DPoint SaturatedPoint(std::int64_t x, std::int64_t y) {
  return Core::C2DPoint(SaturateToInt(x), SaturateToInt(y));
}

// Toward zero.
inline int TruncateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
inline int RoundToNearest(float x) {
  const double value = x;
  return TruncateToInt(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// length x fraction, as the float product, toward zero.
inline int ScaleToInt(std::int64_t length, float fraction) {
  return TruncateToInt(static_cast<float>(length) * fraction);
}

// A negative (or NaN) flex weight counts as no weight.
inline float EffectiveFlex(float flex) { return flex > 0.0f ? flex : 0.0f; }

// Where something of the given extent goes inside a span that starts at
// origin: 0 at the start plus the margin, 2 at the end less the margin, 1
// centred in the whole span (margins ignored), any other value at 0 itself.
inline std::int64_t AlignInSpan(int align, std::int64_t origin, std::int64_t span, std::int64_t extent,
                                std::int64_t margin) {
  switch (align) {
    case 0:
      return origin + margin;
    case 1:
      return origin + (span - extent) / 2;
    case 2:
      return origin + span - extent - margin;
    default:
      return 0;
  }
}

// The shift of a block of children by the internal alignment when the
// content does not fill the cell: 1 centres, 2 goes to the end.
inline std::int64_t BlockShift(int align, std::int64_t inner, std::int64_t content) {
  if (align == 1) return (inner - content) / 2;
  if (align == 2) return inner - content;
  return 0;
}

}  // namespace Layout
}  // namespace Pollux
