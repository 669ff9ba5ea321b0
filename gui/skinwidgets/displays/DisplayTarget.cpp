#include "gui/skinwidgets/displays/DisplayTarget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

bool HasPixelMemory(const Graphics::IDrawSurface& surface) {
  const Graphics::IBitmap* bitmap = surface.GetBitmap();
  return bitmap != nullptr && bitmap->GetBits() != nullptr;
}

Core::C2DRectangle GetDrawArea(const Graphics::ISimple2DRegion* region, const Core::C2DSize& size) {
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), size);
  return region ? Core::C2DRectangle::Intersection(region->GetBoundingRectangle(), whole) : whole;
}

Core::C2DRectangle GetVisibleArea(const Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region,
                                  const Core::C2DSize& size) {
  return Core::C2DRectangle::Intersection(GetDrawArea(region, size), surface.GetClipRectangle());
}

Graphics::IDrawSurface* OpenOffscreen(Graphics::CDIBBitmap& offscreen, Graphics::IDrawSurface& surface,
                                      const Core::C2DRectangle& area) {
  const Core::C2DSize size = offscreen.GetSize();
  if (offscreen.GetHandle() == nullptr || size.width < area.width || size.height < area.height)
    offscreen.Resize(Core::C2DSize(area.width, area.height));
  Graphics::IDrawSurface* target = offscreen.CreateDrawSurface(&surface);
  if (target != nullptr) {
    target->OffsetOrigin(Core::C2DVector(-area.x, -area.y));
    target->IntersectClipRectangle(area);
  }
  return target;
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
