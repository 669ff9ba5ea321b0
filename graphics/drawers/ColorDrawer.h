// Simple graphics: a colour fill and an empty, optionally mouse-sensitive
// area.
#pragma once

#include "graphics/drawers/Graphics2D.h"

namespace Pollux {
namespace Graphics {

// Fills the region's bounds (or the whole size) with one colour; hit tests
// give one fixed answer wherever the point is.
class CColorDrawer : public C2DGraphicsBase {
 public:
  explicit CColorDrawer(const CRGBColor& color = CRGBColor(), bool hit = false) : m_color(color), m_hit(hit) {}

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return m_hit; }
  bool IsTransparent() const override { return false; }

  CRGBColor GetColor() const { return m_color; }
  // A different colour is stored and redrawn.
  void SetColor(const CRGBColor& color);

 private:
  CRGBColor m_color;
  bool m_hit;
};

// Draws nothing; with hit testing, points inside its size hit.
class C2DEmptyGraphics : public C2DGraphicsBase {
 public:
  explicit C2DEmptyGraphics(bool transparent = true, bool hitTest = false)
      : m_transparent(transparent), m_hitTest(hitTest) {}

  void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_transparent; }

 private:
  bool m_transparent;
  bool m_hitTest;
};

}  // namespace Graphics
}  // namespace Pollux
