// The integer line (Bresenham's algorithm): hard pixels from one end point to
// the other, both included (unlike GDI's lines), within an inclusive box.
#pragma once

#include "graphics/raster/ClippedPlotter.h"
#include "graphics/raster/LineClipping.h"

#include <cstdint>
#include <utility>

namespace Pollux {
namespace Graphics {

template <class Plotter>
void DrawBresenhamLine(Plotter& plotter, int x0, int y0, int x1, int y1, int left, int right, int top, int bottom) {
  if (!ClipLine(x0, y0, x1, y1, left, right, top, bottom)) return;
  TClippedPlotter<Plotter> out(plotter, left, right, top, bottom);
  const auto distance = [](int a, int b) { return a < b ? int64_t{b} - a : int64_t{a} - b; };
  const bool steep = distance(y0, y1) > distance(x0, x1);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int64_t dx = int64_t{x1} - x0, dy = distance(y0, y1);
  int64_t error = dx / 2;
  const int step = y0 < y1 ? 1 : -1;
  int y = y0;
  for (int64_t x = x0; x <= x1; ++x) {
    if (steep) {
      out.Put(y, static_cast<int>(x));
    } else {
      out.Put(static_cast<int>(x), y);
    }
    error -= dy;
    if (error < 0) {
      y += step;
      error += dx;
    }
  }
}

}  // namespace Graphics
}  // namespace Pollux
