// The pixels of the data displays' plots. A display position p (0 at the
// start of an axis, 1 at its end) falls on column trunc(p (W - 1) + 0.5) and
// on row H - 1 - trunc(p (H - 1) + 0.5); the anti-aliased forms keep the
// fractions. A zoomed axis can put a curve anywhere, so coordinates are held
// within a million pixels of the origin before they become integers or
// floats; positions that are not finite are the callers' to leave out.
// Polylines whose samples are not all finite are drawn in runs, one per
// stretch of finite samples.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cmath>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

constexpr double kMaxPlotCoordinate = 1000000.0;

// x held within +-kMaxPlotCoordinate; x must not be NaN.
inline double ClampPlotCoordinate(double x) {
  return x < -kMaxPlotCoordinate ? -kMaxPlotCoordinate : x > kMaxPlotCoordinate ? kMaxPlotCoordinate : x;
}

// trunc(x + 0.5), x finite.
inline int RoundToPixel(double x) { return static_cast<int>(ClampPlotCoordinate(x + 0.5)); }

// x in single precision, x finite.
inline float ToPlotFloat(double x) { return static_cast<float>(ClampPlotCoordinate(x)); }

// The position of sample index of samples step apart from start, as the
// repeated addition of step gives it, the way the displays walk their
// samples; past 65,536 samples in, start + index x step, so that a draw that
// starts far along does not add its way there.
inline double AddedPosition(double start, double step, int64_t index) {
  constexpr int64_t kAdded = 65536;
  if (index > kAdded) return start + double(index) * step;
  double t = start;
  for (int64_t i = 0; i < index; ++i) t += step;
  return t;
}

// u = q / (length - 1): where a sample at q pixels along an axis of length
// pixels lies; 0 on an axis of one pixel.
inline double NormalizedSamplePosition(double q, int length) { return length > 1 ? q / (length - 1) : 0.0; }

// The polyline of count points; a single point alone is drawn as a point
// (a finite sample between two that are not), none draws nothing.
template <class Point>
void DrawPolylineRun(Graphics::IDrawSurface& surface, const Point* points, int count) {
  if (count >= 2) {
    surface.DrawPolyline(points, count);
  } else if (count == 1) {
    surface.DrawPoint(points[0]);
  }
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
