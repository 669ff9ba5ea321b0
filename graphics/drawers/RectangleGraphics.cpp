/*
 * Draws an outline in the current colour and line style, and asks for a redraw when either
 * changes.
 */
#include "graphics/drawers/RectangleGraphics.h"

namespace Pollux {
namespace Graphics {

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
  const Core::C2DSize size = GetSize();
  // Both must be 0 to skip; 10 x 0 still reaches DrawRectangle.
  if (size.width == 0 && size.height == 0) return;
  // This setting, the colour and the line style stay on the surface after the call.
  surface.SetTextBackgroundTransparent(true);
  surface.SetColor(m_color);
  surface.SetLineStyle(m_lineStyle);
  surface.DrawRectangle(Core::C2DRectangle(Core::C2DPoint(0, 0), size));
}

void C2DRectangleGraphics::SetColor(const CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

void C2DRectangleGraphics::SetLineStyle(int style) {
  if (style == m_lineStyle) return;
  m_lineStyle = style;
  Invalidate();
}

}  // namespace Graphics
}  // namespace Pollux
