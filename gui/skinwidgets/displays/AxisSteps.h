// The position steps of an axis as the grids and rulers walk them: from the
// origin (the axis's default position) outward, o + d, o + 2d, ... and
// o - d, o - 2d, ..., one line or label per step. A zoomed axis can put its
// origin millions of steps away from the widget, so a walk never runs
// through the steps one by one to find where the widget starts or ends:
// the first step that reaches a place is found by halving, and a draw costs
// one step per line or label inside the widget.
//
// Pixels: a position w falls on column trunc(w (W - 1) + 0.5) and on row
// H - 1 - trunc(w (H - 1) + 0.5), computed in double and held within a
// million pixels of the origin before they become integers.
#pragma once

#include "gui/skinwidgets/displays/PlotPoints.h"

#include <cmath>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// trunc(x) of x held within the plots' coordinate bound; a NaN gives 0.
inline int TruncatePixel(double x) { return x != x ? 0 : static_cast<int>(ClampPlotCoordinate(x)); }

// trunc(w (length - 1) + 0.5): the pixel of position w along length pixels.
inline int PositionToPixel(double w, int length) { return TruncatePixel(w * (length - 1) + 0.5); }

// The column of position w on a width of W pixels.
inline int PositionToColumn(double w, int width) { return PositionToPixel(w, width); }

// The row of position w on a height of H pixels (0 at the top).
inline int PositionToRow(double w, int height) { return height - 1 - PositionToPixel(w, height); }

// One walk from an origin: the steps w(k) = origin + direction k step for
// k = 1, 2, ... A walk is usable when the origin and the step are finite,
// the step is above 0 and the origin lies close enough for its steps to stay
// apart in double precision (fewer than 2^42 steps from the widget); an
// unusable walk draws nothing.
class CAxisWalk {
 public:
  static constexpr int64_t kNever = -1;

  // direction: +1 (towards position 1) or -1.
  CAxisWalk(double origin, double step, int direction)
      : m_origin(origin), m_step(step), m_direction(direction < 0 ? -1.0 : 1.0) {}

  bool IsUsable() const {
    return std::isfinite(m_origin) && std::isfinite(m_step) && m_step > 0.0 &&
           std::fabs(m_origin) + 2.0 < m_step * kMaxSteps;
  }

  double At(int64_t k) const { return m_origin + m_direction * (double(k) * m_step); }

  // The first k >= 1 whose position reaches(w) holds, when reaches is false
  // for the steps before some k and true from there on (a place the walk
  // passes); kNever when no step up to the limit reaches it. Only for a
  // usable walk.
  template <class Reaches>
  int64_t FirstReaching(Reaches reaches) const {
    int64_t low = 1;
    int64_t high = kSearchLimit;
    if (reaches(At(low))) return low;
    if (!reaches(At(high))) return kNever;
    // reaches(At(low)) is false and reaches(At(high)) true.
    while (high - low > 1) {
      const int64_t middle = low + (high - low) / 2;
      if (reaches(At(middle))) {
        high = middle;
      } else {
        low = middle;
      }
    }
    return high;
  }

 private:
  static constexpr double kMaxSteps = 4398046511104.0;      // 2^42
  static constexpr int64_t kSearchLimit = int64_t(1) << 43;  // beyond any place 2^42 steps away

  double m_origin;
  double m_step;
  double m_direction;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
