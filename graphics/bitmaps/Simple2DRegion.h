// The area a drawer is asked to paint: a region in the drawer's coordinates.
#pragma once

#include "core/geometry/Rectangle2D.h"

namespace Pollux {
namespace Graphics {

class ISimple2DRegion {
 public:
  // (0, 0, 0, 0) for an empty region.
  virtual Core::C2DRectangle GetBoundingRectangle() const = 0;
  virtual bool IsEmpty() const = 0;
  // A copy; the caller owns it.
  virtual ISimple2DRegion* Clone() const = 0;
  virtual void IntersectRectangle(const Core::C2DRectangle& rectangle) = 0;
  virtual void Offset(const Core::C2DVector& offset) = 0;
  // The bounds of the region's part inside the rectangle; the region stays.
  virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const = 0;
  virtual ~ISimple2DRegion() = default;
};

}  // namespace Graphics
}  // namespace Pollux
