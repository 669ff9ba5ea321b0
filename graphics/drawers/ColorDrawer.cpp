/*
 * Paints a plain colour fill, and hit tests an area that draws nothing.
 */
#include "graphics/drawers/ColorDrawer.h"

namespace Pollux {
namespace Graphics {

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  // The fill covers the region's bounding box, so an L-shaped region has its notch painted too.
  const Core::C2DRectangle area =
      region ? region->GetBoundingRectangle() : Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize());
  surface.SetFillColor(m_color);
  surface.FillRectangle(area);
}

void CColorDrawer::SetColor(const CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const {
  if (!m_hitTest) return false;
  const Core::C2DSize size = GetSize();
  // Right and bottom edges are outside: width 10 accepts x from 0 to 9.
  return point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height;
}

}  // namespace Graphics
}  // namespace Pollux
