// A rectangle outline over the graphics' whole size, in one colour and one
// line style (the styles of IDrawSurface::SetLineStyle); the gaps of styled
// lines stay transparent. A size of 0 x 0 draws nothing. The outline is
// never hit: it shows a selection and leaves the mouse to what lies below.
#pragma once

#include "graphics/drawers/Graphics2D.h"

namespace Pollux {
namespace Graphics {

class C2DRectangleGraphics : public C2DGraphicsBase {
 public:
  // White, solid.
  C2DRectangleGraphics() : m_color(255, 255, 255) {}

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return false; }
  bool IsTransparent() const override { return true; }

  CRGBColor GetColor() const { return m_color; }
  // A different value is stored and redrawn; an equal one changes nothing.
  void SetColor(const CRGBColor& color);
  int GetLineStyle() const { return m_lineStyle; }
  void SetLineStyle(int style);

 private:
  CRGBColor m_color;
  int m_lineStyle = kLineSolid;
};

}  // namespace Graphics
}  // namespace Pollux
