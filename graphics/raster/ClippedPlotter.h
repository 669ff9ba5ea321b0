// A plotter seen through a clip box: every put, plot and half of a pair that
// falls outside the box, or outside the plotter's store (Holds), is dropped.
// The anti-aliased line reaches one pixel past its minor coordinate (the
// lower half of a pair) and a point one pixel past its floor, and the
// caller's box may be larger than the bitmap: unchecked, either would write
// outside the bitmap's memory (before it, for the row below a bottom-up
// bitmap).
#pragma once

#include "graphics/raster/PixelCoordinates.h"
#include "graphics/raster/PixelPlotter.h"

#include <cmath>

namespace Pollux {
namespace Graphics {

template <class Plotter>
class TClippedPlotter {
 public:
  // The pixels left..right, top..bottom (inclusive) of a float box.
  TClippedPlotter(Plotter& plotter, float left, float right, float top, float bottom)
      : m_plotter(plotter),
        m_left(SaturatedInt(std::ceil(left))),
        m_right(SaturatedInt(std::floor(right))),
        m_top(SaturatedInt(std::ceil(top))),
        m_bottom(SaturatedInt(std::floor(bottom))) {}
  TClippedPlotter(Plotter& plotter, int left, int right, int top, int bottom)
      : m_plotter(plotter), m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}

  bool Contains(int x, int y) const {
    return x >= m_left && x <= m_right && y >= m_top && y <= m_bottom && m_plotter.Holds(x, y);
  }
  // Whether every pixel of the box x0..x1, y0..y1 (inclusive) is inside.
  bool ContainsBox(int x0, int y0, int x1, int y1) const {
    return x0 <= x1 && y0 <= y1 && Contains(x0, y0) && Contains(x1, y1) && Contains(x0, y1) && Contains(x1, y0);
  }
  Plotter& GetPlotter() const { return m_plotter; }
  uint8_t GetOpacity() const { return m_plotter.GetOpacity(); }

  void Put(int x, int y) {
    if (Contains(x, y)) m_plotter.Put(x, y);
  }
  void Blend(int x, int y, uint8_t weight) {
    if (Contains(x, y)) m_plotter.Blend(x, y, weight);
  }
  void Plot(int x, int y, float coverage) {
    const uint8_t weight = CoverageWeight(m_plotter.GetOpacity(), coverage);
    if (weight != 0 && Contains(x, y)) m_plotter.Blend(x, y, weight);
  }
  void PlotVerticalPair(int x, int y, float fraction) { Pair(x, y, x, y + 1, fraction); }
  void PlotHorizontalPair(int x, int y, float fraction) { Pair(x, y, x + 1, y, fraction); }

 private:
  // As the plotter's own pairs: the second pixel takes the fraction, the
  // first the rest of the opacity.
  void Pair(int x, int y, int nextX, int nextY, float fraction) {
    const uint8_t opacity = m_plotter.GetOpacity();
    const uint8_t next = CoverageWeight(opacity, fraction);
    const uint8_t rest = static_cast<uint8_t>(opacity - next);
    if (next != 0 && Contains(nextX, nextY)) m_plotter.Blend(nextX, nextY, next);
    if (rest != 0 && Contains(x, y)) m_plotter.Blend(x, y, rest);
  }

  Plotter& m_plotter;
  int m_left;
  int m_right;
  int m_top;
  int m_bottom;
};

// The plots of TClippedPlotter for a figure known to lie inside its clip box
// and store: nothing is looked at before a pixel is written, and a pair's
// pixel without weight is left as it is without a branch where the plotter
// can.
template <class Plotter>
class TUncheckedPlotter {
 public:
  explicit TUncheckedPlotter(Plotter& plotter) : m_plotter(plotter) {}

  uint8_t GetOpacity() const { return m_plotter.GetOpacity(); }
  void Put(int x, int y) { m_plotter.Put(x, y); }
  void Blend(int x, int y, uint8_t weight) { m_plotter.Blend(x, y, weight); }
  void Plot(int x, int y, float coverage) {
    m_plotter.BlendWeighted(x, y, CoverageWeight(m_plotter.GetOpacity(), coverage));
  }
  void PlotVerticalPair(int x, int y, float fraction) { Pair(x, y, x, y + 1, fraction); }
  void PlotHorizontalPair(int x, int y, float fraction) { Pair(x, y, x + 1, y, fraction); }

 private:
  void Pair(int x, int y, int nextX, int nextY, float fraction) {
    const uint8_t opacity = m_plotter.GetOpacity();
    const uint8_t next = CoverageWeight(opacity, fraction);
    m_plotter.BlendWeighted(nextX, nextY, next);
    m_plotter.BlendWeighted(x, y, static_cast<uint8_t>(opacity - next));
  }

  Plotter& m_plotter;
};

}  // namespace Graphics
}  // namespace Pollux
