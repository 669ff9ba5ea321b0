// An integer rectangle: the columns x to x + width - 1 and the rows y to
// y + height - 1. The left and top edges belong to it, the right and bottom
// edges do not; a width or height of 0 or less covers no pixel.
//
// Sizes come from skins, so the operations that add a size to a position
// work in 64 bits: no value of the four fields makes them overflow.
#pragma once

#include "core/geometry/Geometry2D.h"

#include <climits>
#include <cstdint>

namespace Pollux {
namespace Core {

namespace Geometry2DDetail {
inline int ClampToInt(int64_t value) {
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
}  // namespace Geometry2DDetail

class C2DRectangle {
 public:
  C2DRectangle() : x(0), y(0), width(0), height(0) {}
  C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  C2DRectangle(const C2DPoint& origin, const C2DSize& size)
      : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
  // From two inclusive corners, not reordered: a second corner left of or
  // above the first gives a width or height of 0 or less.
  C2DRectangle(const C2DPoint& first, const C2DPoint& second)
      : x(first.x),
        y(first.y),
        width(Geometry2DDetail::ClampToInt(int64_t{second.x} - first.x + 1)),
        height(Geometry2DDetail::ClampToInt(int64_t{second.y} - first.y + 1)) {}

  bool operator==(const C2DRectangle& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
  bool operator!=(const C2DRectangle& other) const { return !(*this == other); }

  // Moves the origin; the size stays.
  C2DRectangle& operator+=(const C2DVector& offset) {
    x += offset.dx;
    y += offset.dy;
    return *this;
  }

  // Makes a negative width or height positive by moving the origin to the
  // other edge: (10, 0, -3, 5) becomes (7, 0, 3, 5), without a correction by one.
  void Normalize() {
    if (width < 0) {
      x = Geometry2DDetail::ClampToInt(int64_t{x} + width);
      width = Geometry2DDetail::ClampToInt(-int64_t{width});
    }
    if (height < 0) {
      y = Geometry2DDetail::ClampToInt(int64_t{y} + height);
      height = Geometry2DDetail::ClampToInt(-int64_t{height});
    }
  }

  // True when the point is one of the rectangle's pixels.
  static bool Contains(const C2DPoint& point, const C2DRectangle& r) {
    return point.x >= r.x && point.x < r.Right() && point.y >= r.y && point.y < r.Bottom();
  }

  // The common part. Disjoint rectangles give a rectangle at the larger x and
  // y with a width and/or height of 0, not (0, 0, 0, 0).
  static C2DRectangle Intersection(const C2DRectangle& a, const C2DRectangle& b) {
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int64_t right = a.Right() < b.Right() ? a.Right() : b.Right();
    const int64_t bottom = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
    // right - left never exceeds a.width, so the extents fit.
    return C2DRectangle(left, top, right > left ? static_cast<int>(right - left) : 0,
                        bottom > top ? static_cast<int>(bottom - top) : 0);
  }

  static C2DRectangle& IntersectInPlace(C2DRectangle& a, const C2DRectangle& b) {
    a = Intersection(a, b);
    return a;
  }

  // Removes from a the band that b cuts off: b must span a across one axis
  // and cover one of its sides along the other; anything else (b in the
  // middle, b covering a corner) leaves a as it is, so a stays a rectangle.
  static C2DRectangle& Subtract(C2DRectangle& a, const C2DRectangle& b) {
    if (b.x <= a.x && b.Right() >= a.Right()) {
      CutBand(a.y, a.height, b.y, b.Bottom());
    } else if (b.y <= a.y && b.Bottom() >= a.Bottom()) {
      CutBand(a.x, a.width, b.x, b.Right());
    }
    if (a.width <= 0) a.width = 0;
    if (a.height <= 0) a.height = 0;
    return a;
  }

  int x;
  int y;
  int width;
  int height;

 private:
  // The first column and row past the rectangle, in 64 bits.
  int64_t Right() const { return int64_t{x} + width; }
  int64_t Bottom() const { return int64_t{y} + height; }

  // One axis of Subtract: [start, start + length) minus [cutStart, cutEnd).
  static void CutBand(int& start, int& length, int cutStart, int64_t cutEnd) {
    const int64_t end = int64_t{start} + length;
    if (cutStart <= start) {
      const int64_t overlap = cutEnd - start;
      if (overlap > 0) {
        start = Geometry2DDetail::ClampToInt(int64_t{start} + overlap);
        length = Geometry2DDetail::ClampToInt(int64_t{length} - overlap);
      }
    } else if (cutEnd >= end) {
      const int64_t overlap = end - cutStart;
      if (overlap > 0) length = Geometry2DDetail::ClampToInt(int64_t{length} - overlap);
    }
  }
};

}  // namespace Core
}  // namespace Pollux
