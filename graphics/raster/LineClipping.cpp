#include "graphics/raster/LineClipping.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace Pollux {
namespace Graphics {

namespace {

// Bit 1 below the box, 2 above it; 4 right of it, 8 left of it.
template <class T>
int OutCode(T x, T y, T left, T right, T top, T bottom) {
  int code = y > bottom ? 1 : y < top ? 2 : 0;
  if (x > right) {
    code |= 4;
  } else if (x < left) {
    code |= 8;
  }
  return code;
}

// Each round moves one end point onto one edge: four rounds are enough; a
// few more allow for rounding at a corner.
constexpr int kMaximumRounds = 8;

// The clipping loop over coordinates of type T, with cross(a0, a1, b0, b1,
// edge) answering a0 + (edge - b0) (a1 - a0) / (b1 - b0): the a coordinate
// where the segment meets the edge of the b axis.
template <class T, class Cross>
bool Clip(T& x0, T& y0, T& x1, T& y1, T left, T right, T top, T bottom, Cross cross) {
  int code0 = OutCode(x0, y0, left, right, top, bottom);
  int code1 = OutCode(x1, y1, left, right, top, bottom);
  for (int round = 0; round < kMaximumRounds && (code0 | code1) != 0; ++round) {
    if ((code0 & code1) != 0) return false;
    const int code = code0 != 0 ? code0 : code1;
    T x, y;
    if (code & 1) {
      x = cross(x0, x1, y0, y1, bottom);
      y = bottom;
    } else if (code & 2) {
      x = cross(x0, x1, y0, y1, top);
      y = top;
    } else if (code & 4) {
      y = cross(y0, y1, x0, x1, right);
      x = right;
    } else {
      y = cross(y0, y1, x0, x1, left);
      x = left;
    }
    if (code == code0) {
      x0 = x;
      y0 = y;
      code0 = OutCode(x0, y0, left, right, top, bottom);
    } else {
      x1 = x;
      y1 = y;
      code1 = OutCode(x1, y1, left, right, top, bottom);
    }
  }
  return (code0 | code1) == 0;
}

}  // namespace

bool ClipLine(float& x0, float& y0, float& x1, float& y1, float left, float right, float top, float bottom) {
  // NaN compares false everywhere and would pass as inside: reject it (and
  // infinities) before any coordinate is converted to a pixel.
  for (const float value : {x0, y0, x1, y1, left, right, top, bottom}) {
    if (!std::isfinite(value)) return false;
  }
  if (left > right || top > bottom) return false;
  double ax = x0, ay = y0, bx = x1, by = y1;
  const bool inside = Clip<double>(ax, ay, bx, by, left, right, top, bottom,
                                   [](double a0, double a1, double b0, double b1, double edge) {
                                     return a0 + (edge - b0) * (a1 - a0) / (b1 - b0);
                                   });
  if (!inside) return false;
  // The box's edges are floats, so rounding keeps the points inside it.
  x0 = static_cast<float>(ax);
  y0 = static_cast<float>(ay);
  x1 = static_cast<float>(bx);
  y1 = static_cast<float>(by);
  return true;
}

bool ClipLine(int& x0, int& y0, int& x1, int& y1, int left, int right, int top, int bottom) {
  if (left > right || top > bottom) return false;
  int64_t ax = x0, ay = y0, bx = x1, by = y1;
  const bool inside = Clip<int64_t>(ax, ay, bx, by, left, right, top, bottom,
                                    [](int64_t a0, int64_t a1, int64_t b0, int64_t b1, int64_t edge) {
                                      // Differences of 32-bit values need 33 bits, their product 66.
                                      const __int128 product = static_cast<__int128>(edge - b0) * (a1 - a0);
                                      return a0 + static_cast<int64_t>(product / (b1 - b0));
                                    });
  if (!inside) return false;
  x0 = static_cast<int>(ax);
  y0 = static_cast<int>(ay);
  x1 = static_cast<int>(bx);
  y1 = static_cast<int>(by);
  return true;
}

}  // namespace Graphics
}  // namespace Pollux
