#include "graphics/surfaces/DrawArea.h"

namespace Pollux {
namespace Graphics {

Core::C2DRectangle GetDrawArea(const ISimple2DRegion* region, const Core::C2DSize& size) {
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), size);
  return region ? Core::C2DRectangle::Intersection(region->GetBoundingRectangle(), whole) : whole;
}

Core::C2DRectangle GetVisibleArea(const IDrawSurface& surface, const ISimple2DRegion* region,
                                  const Core::C2DSize& size) {
  return Core::C2DRectangle::Intersection(GetDrawArea(region, size), surface.GetClipRectangle());
}

IDrawSurface* PlaceOnPart(IDrawSurface* surface, const Core::C2DRectangle& area) {
  if (surface != nullptr) {
    surface->OffsetOrigin(Core::C2DVector(-area.x, -area.y));
    surface->IntersectClipRectangle(area);
  }
  return surface;
}

}  // namespace Graphics
}  // namespace Pollux
