// Anti-aliased lines (a variant of Wu's algorithm on float end points) and
// points, on any pixel plotter, within an inclusive float clip box.
//
// Pixel positions are floors, not truncations, so coordinates left of or
// above 0 (logical coordinates of a DC whose origin moved) draw like any
// others; for non-negative coordinates the two agree.
#pragma once

#include "graphics/raster/ClippedPlotter.h"
#include "graphics/raster/LineClipping.h"

#include <cmath>
#include <utility>

namespace Pollux {
namespace Graphics {

namespace AntiAliasingDetail {
// v - floor(v).
inline float Fraction(float value) { return value - std::floor(value); }
}  // namespace AntiAliasingDetail

// The line from (x0, y0) to (x1, y1). Both end pixels are blended by how
// much of them the line covers, apart from the interior, so a polyline drawn
// segment by segment blends its shared vertices twice. A line within 1/255
// of a whole row or column is drawn as hard pixels.
template <class Plotter>
void DrawAntiAliasedLine(Plotter& plotter, float x0, float y0, float x1, float y1, float left, float right, float top,
                         float bottom) {
  using AntiAliasingDetail::Fraction;
  if (!ClipLine(x0, y0, x1, y1, left, right, top, bottom)) return;
  TClippedPlotter<Plotter> out(plotter, left, right, top, bottom);
  // a: the major coordinate, b: the minor one.
  const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
  float a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  const float limit = steep ? right : bottom;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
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
  const int e1 = FloorToInt(start);
  const double yend = static_cast<double>(static_cast<float>(e1) - a0) * gradient + b0;
  const float xgap = 1.0f - Fraction(start);
  const int p = FloorToInt(yend);
  const float f = static_cast<float>(yend - p);
  plot(e1, p, (1.0f - f) * xgap);
  if (p + 1 <= limit) plot(e1, p + 1, xgap * f);
  double intery = yend + gradient;

  // Second end point.
  const float end = a1 + 0.5f;
  const int e2 = FloorToInt(end);
  const double yend2 = static_cast<double>(static_cast<float>(e2) - a1) * gradient + b1;
  const float xgap2 = Fraction(end);
  const int p2 = FloorToInt(yend2);
  const float f2 = static_cast<float>(yend2 - p2);
  plot(e2, p2, (1.0f - f2) * xgap2);
  if (p2 + 1 <= limit) plot(e2, p2 + 1, xgap2 * f2);

  // Interior.
  if (std::fabs(minorDelta) < 0.003921569f) {
    // Axis-parallel at the first end point's minor coordinate: hard pixels
    // on a whole row (or column), else a constant pair.
    const int nearest = FloorToInt(b0 + 0.5f);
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
    const int row = FloorToInt(b0);
    const float fraction = b0 - static_cast<float>(row);
    for (int i = e1 + 1; i < e2; ++i) pair(i, row, fraction);
    return;
  }
  for (int i = e1 + 1; i < e2; ++i) {
    const int row = FloorToInt(intery);
    pair(i, row, static_cast<float>(intery - row));
    intery += gradient;
  }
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
