// Something that draws itself into a drawing surface and says whether a point
// hits it.
#pragma once

#include "core/geometry/Geometry2D.h"

namespace Pollux {
namespace Graphics {

class IDrawSurface;
class ISimple2DRegion;

class I2DDrawer {
 public:
  // Draws into the surface; the region (null: the whole area) is the part
  // that needs drawing, in the object's coordinates.
  virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
  // The point is in the object's own coordinates.
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual ~I2DDrawer() = default;
};

}  // namespace Graphics
}  // namespace Pollux
