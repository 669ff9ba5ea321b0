// Segments and circles on the integer pixel grid.
#pragma once

#include "core/geometry/Rectangle2D.h"

namespace Pollux {
namespace Core {

class C2DSegment {
 public:
  C2DSegment() = default;
  C2DSegment(const C2DPoint& start, const C2DPoint& end) : start(start), end(end) {}

  // Moves both end points.
  C2DSegment& operator+=(const C2DVector& offset) {
    start += offset;
    end += offset;
    return *this;
  }

  C2DPoint start;
  C2DPoint end;
};

class C2DCircle {
 public:
  C2DCircle(const C2DPoint& centre = C2DPoint(), int radius = 0) : centre(centre), radius(radius) {}

  // Moves the centre.
  C2DCircle& operator+=(const C2DVector& offset) {
    centre += offset;
    return *this;
  }

  // (centre.x - radius, centre.y - radius, 2 radius, 2 radius).
  C2DRectangle GetBoundingRectangle() const {
    using Geometry2DDetail::ClampToInt;
    return C2DRectangle(ClampToInt(int64_t{centre.x} - radius), ClampToInt(int64_t{centre.y} - radius),
                        ClampToInt(2 * int64_t{radius}), ClampToInt(2 * int64_t{radius}));
  }

  C2DPoint centre;
  int radius;
};

}  // namespace Core
}  // namespace Pollux
