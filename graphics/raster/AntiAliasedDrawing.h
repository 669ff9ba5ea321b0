// Anti-aliased lines (a variant of Wu's algorithm on float end points) and
// points, on any pixel plotter, within an inclusive float clip box.
//
// Pixel positions are floors, not truncations, so coordinates left of or
// above 0 (logical coordinates of a DC whose origin moved) draw like any
// others; for non-negative coordinates the two agree.
#pragma once

#include "graphics/raster/ClippedPlotter.h"
#include "graphics/raster/LineClipping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace Pollux {
namespace Graphics {

namespace AntiAliasingDetail {
// v - floor(v).
inline float Fraction(float value) { return value - std::floor(value); }
}  // namespace AntiAliasingDetail

namespace AntiAliasingDetail {

// floor(value) for a value known to lie well inside the int range.
inline int FloorInRange(double value) {
  const int truncated = static_cast<int>(value);
  return truncated - (value < static_cast<double>(truncated) ? 1 : 0);
}

// The line of DrawAntiAliasedLine once clipped and turned so that a is its
// major coordinate (a0 <= a1), drawn through out. kInBox: every pixel it
// can reach lies inside a box of ints, so that its floors need no guard
// against overflow.
template <bool kInBox, class Out>
void DrawMajorMinor(Out& out, bool steep, float a0, float b0, float a1, float b1, float limit) {
  const auto Floor = [](double value) { return kInBox ? FloorInRange(value) : FloorToInt(value); };
  const float majorDelta = a1 - a0, minorDelta = b1 - b0;
  const double gradient = majorDelta == 0.0f ? 0.0 : static_cast<double>(minorDelta / majorDelta);
  const auto plot = [&](int major, int minor, float coverage) {
    if (steep) {
      out.Plot(minor, major, coverage);
    } else {
      out.Plot(major, minor, coverage);
    }
  };
  const auto pair = [&](int major, int minor, float fraction) {
    if (steep) {
      out.PlotHorizontalPair(minor, major, fraction);
    } else {
      out.PlotVerticalPair(major, minor, fraction);
    }
  };

  // First end point: the part of its pixel the line covers along the major
  // axis, split between the two pixels along the minor one.
  const float start = a0 + 0.5f;
  const int e1 = Floor(start);
  const double yend = static_cast<double>(static_cast<float>(e1) - a0) * gradient + b0;
  const float xgap = 1.0f - Fraction(start);
  const int p = Floor(yend);
  const float f = static_cast<float>(yend - p);
  plot(e1, p, (1.0f - f) * xgap);
  if (p + 1 <= limit) plot(e1, p + 1, xgap * f);
  double intery = yend + gradient;

  // Second end point.
  const float end = a1 + 0.5f;
  const int e2 = Floor(end);
  const double yend2 = static_cast<double>(static_cast<float>(e2) - a1) * gradient + b1;
  const float xgap2 = Fraction(end);
  const int p2 = Floor(yend2);
  const float f2 = static_cast<float>(yend2 - p2);
  plot(e2, p2, (1.0f - f2) * xgap2);
  if (p2 + 1 <= limit) plot(e2, p2 + 1, xgap2 * f2);

  // Interior.
  if (std::fabs(minorDelta) < 0.003921569f) {
    // Axis-parallel at the first end point's minor coordinate: hard pixels
    // on a whole row (or column), else a constant pair.
    const int nearest = Floor(b0 + 0.5f);
    if (std::fabs(static_cast<double>(b0) - nearest) < 0.003921568859368563) {
      for (int i = e1 + 1; i < e2; ++i) {
        if (steep) {
          out.Put(nearest, i);
        } else {
          out.Put(i, nearest);
        }
      }
      return;
    }
    const int row = Floor(b0);
    const float fraction = b0 - static_cast<float>(row);
    for (int i = e1 + 1; i < e2; ++i) pair(i, row, fraction);
    return;
  }
  for (int i = e1 + 1; i < e2; ++i) {
    const int row = Floor(intery);
    pair(i, row, static_cast<float>(intery - row));
    intery += gradient;
  }
}

}  // namespace AntiAliasingDetail

// Anti-aliased lines within one clip box on one plotter, the box set up once
// for any number of lines (a polyline's segments).
template <class Plotter>
class TAntiAliasedLines {
 public:
  TAntiAliasedLines(Plotter& plotter, float left, float right, float top, float bottom)
      : m_plotter(plotter),
        m_out(plotter, left, right, top, bottom),
        m_left(left),
        m_right(right),
        m_top(top),
        m_bottom(bottom),
        m_finite(left >= -FLT_MAX && right <= FLT_MAX && top >= -FLT_MAX && bottom <= FLT_MAX),
        m_small(left >= -kSmall && right <= kSmall && top >= -kSmall && bottom <= kSmall) {}

  // The line from (x0, y0) to (x1, y1). Both end pixels are blended by how
  // much of them the line covers, apart from the interior, so a polyline
  // drawn segment by segment blends its shared vertices twice. A line within
  // 1/255 of a whole row or column is drawn as hard pixels.
  void Draw(float x0, float y0, float x1, float y1) {
    // A segment with both ends inside a finite box (a polyline's usual one)
    // needs no clipping; NaN fails every comparison.
    const bool endsInside = m_finite && x0 >= m_left && x0 <= m_right && x1 >= m_left && x1 <= m_right &&
                            y0 >= m_top && y0 <= m_bottom && y1 >= m_top && y1 <= m_bottom;
    if (!endsInside && !ClipLine(x0, y0, x1, y1, m_left, m_right, m_top, m_bottom)) return;
    // a: the major coordinate, b: the minor one.
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    float a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    const float limit = steep ? m_right : m_bottom;
    if (a0 > a1) {
      std::swap(a0, a1);
      std::swap(b0, b1);
    }
    // Every pixel the line can touch: its end points' pixels and one more
    // on either side (the ends reach half a pixel along the major axis, the
    // interior at most half a pixel beyond the ends along the minor one, and
    // a pair one pixel past its floor). When they all lie inside the clip
    // box and the store, the pixels are written without looking at each.
    const auto floor = [this](float value) {
      return m_small ? AntiAliasingDetail::FloorInRange(value) : FloorToInt(value);
    };
    const int majorFirst = floor(a0) - 1, majorLast = floor(a1) + 2;
    const int minorFirst = floor(std::min(b0, b1)) - 1, minorLast = floor(std::max(b0, b1)) + 2;
    const bool inside = steep ? m_out.ContainsBox(minorFirst, majorFirst, minorLast, majorLast)
                              : m_out.ContainsBox(majorFirst, minorFirst, majorLast, minorLast);
    if (inside) {
      TUncheckedPlotter<Plotter> unchecked(m_plotter);
      AntiAliasingDetail::DrawMajorMinor<true>(unchecked, steep, a0, b0, a1, b1, limit);
    } else {
      AntiAliasingDetail::DrawMajorMinor<false>(m_out, steep, a0, b0, a1, b1, limit);
    }
  }

 private:
  Plotter& m_plotter;
  TClippedPlotter<Plotter> m_out;
  // Boxes within this many pixels of 0 (every bitmap's) keep every clipped
  // line's floors in the int range.
  static constexpr float kSmall = 1 << 29;

  float m_left, m_right, m_top, m_bottom;
  bool m_finite;
  bool m_small;
};

// One line of TAntiAliasedLines.
template <class Plotter>
void DrawAntiAliasedLine(Plotter& plotter, float x0, float y0, float x1, float y1, float left, float right, float top,
                         float bottom) {
  TAntiAliasedLines<Plotter>(plotter, left, right, top, bottom).Draw(x0, y0, x1, y1);
}

// The point (x, y), spread over four pixels, each blended only when it lies
// strictly inside the box (so a point never touches the box's first or last
// row or column), each also with a weight of 0. The weights mirror the
// offsets: the pixel at the point's floor takes fx fy, so a point at whole
// coordinates (10, 10) colours only (11, 11).
template <class Plotter>
void DrawAntiAliasedPoint(Plotter& plotter, float x, float y, float left, float right, float top, float bottom) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  TClippedPlotter<Plotter> out(plotter, left, right, top, bottom);
  const float gx = std::floor(x), gy = std::floor(y);
  const float fx = x - gx, fy = y - gy;
  const auto plot = [&](float px, float py, float weight) {
    if (!(left < px && px < right && top < py && py < bottom)) return;
    out.Blend(SaturatedInt(px), SaturatedInt(py), CoverageWeight(plotter.GetOpacity(), weight));
  };
  plot(gx, gy, fx * fy);
  plot(gx + 1.0f, gy, (1.0f - fx) * fy);
  plot(gx, gy + 1.0f, fx * (1.0f - fy));
  plot(gx + 1.0f, gy + 1.0f, (1.0f - fx) * (1.0f - fy));
}

}  // namespace Graphics
}  // namespace Pollux
