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
// million pixels of the origin before they become integers. The walks place
// their steps in 64 bits (PositionToWidePixel), so that a widget far wider
// than what a paint updates still finds the steps that fall there.
//
// A paint costs in proportion to the pixels it updates: a walk visits only
// the steps that fall inside the update area, and where the steps lie closer
// than a pixel (Dense) it visits one step per pixel (NextPixelStep).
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

// trunc(x) in 64 bits, held within +-2^62; a NaN gives 0.
inline int64_t TruncateWide(double x) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  if (x != x) return 0;
  if (x <= -kLimit) return -(int64_t(1) << 62);
  if (x >= kLimit) return int64_t(1) << 62;
  return static_cast<int64_t>(x);
}

// trunc(w (length - 1) + 0.5) in 64 bits: the pixel of position w counted
// from the axis's start.
inline int64_t PositionToWidePixel(double w, int length) { return TruncateWide(w * (double(length) - 1.0) + 0.5); }

// Steps of pixelStep pixels lie closer than a pixel (a step of one pixel,
// give or take rounding, does not).
inline bool IsDense(double pixelStep) { return !(pixelStep >= 1.0 - 1e-9); }

// The first i in [low, high] for which holds(i), when holds is false below
// some i and true from there on; high + 1 when it holds nowhere.
template <class Holds>
int64_t FirstWhere(int64_t low, int64_t high, Holds holds) {
  if (low > high || holds(low)) return low;
  if (!holds(high)) return high + 1;
  // holds(low) is false and holds(high) true.
  while (high - low > 1) {
    const int64_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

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

  // The first k >= from (1 unless given) whose position reaches(w) holds,
  // when reaches is false for the steps before some k and true from there on
  // (a place the walk passes); kNever when no step up to the limit reaches
  // it. Only for a usable walk.
  template <class Reaches>
  int64_t FirstReaching(Reaches reaches) const {
    return FirstReaching(1, reaches);
  }
  template <class Reaches>
  int64_t FirstReaching(int64_t from, Reaches reaches) const {
    const int64_t k = FirstWhere(from, kSearchLimit, [&](int64_t i) { return reaches(At(i)); });
    return k > kSearchLimit ? kNever : k;
  }

  // The first step after k whose pixel differs from k's, for a pixel
  // (of a position) that only grows along the walk; kNever when none does.
  template <class Pixel>
  int64_t NextPixelStep(int64_t k, Pixel pixel) const {
    const int64_t at = pixel(At(k));
    return FirstReaching(k + 1, [&](double w) { return pixel(w) > at; });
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
