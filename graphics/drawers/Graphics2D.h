// 2-D graphics: things that draw themselves into a rectangle of a surface,
// know their size, answer hit tests, say whether they are transparent (the
// area below must be drawn first) and ask their owner to redraw part of them
// when their look changes. C2DGraphicsBase is their common base.
#pragma once

#include "core/events/ArgEventProvider.h"
#include "core/geometry/Rectangle2D.h"
#include "core/objects/LifeWatch.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/sizes/Size2D.h"
#include "graphics/surfaces/DrawSurface.h"

namespace Pollux {
namespace Graphics {

class I2DDrawer {
 public:
  // Draws into the surface at (0, 0); region: the part to draw, null for
  // the whole.
  virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
  // point in the object's own coordinates.
  virtual bool HitTest(const Core::C2DPoint& point) const = 0;
  virtual ~I2DDrawer() = default;
};

class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize {
 public:
  // Listeners receive the area to redraw, in the object's coordinates.
  virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() = 0;
  virtual bool IsTransparent() const = 0;
};

class CGraphicsWatch;

// A listener of the redraw or size events may destroy whatever holds the
// graphics (a widget deleted when told that it was invalidated), and the
// graphics with it: a step that asks for more than one redraw watches the
// graphics (CGraphicsWatch) and stops once it has gone.
class C2DGraphicsBase : public virtual I2DGraphics {
 public:
  C2DGraphicsBase() = default;
  C2DGraphicsBase(const C2DGraphicsBase&) = delete;
  C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;
  // Ends every watch on the graphics.
  ~C2DGraphicsBase() override;

  Core::C2DSize GetSize() const override { return m_size; }
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  // Negative components become 0; a changed size is stored and notified.
  void SetSize(const Core::C2DSize& size) override;
  Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override { return m_redraw; }

  // Asks for a redraw of the whole object.
  void Invalidate();
  // Asks for a redraw of a part (in the object's coordinates).
  void InvalidateRect(const Core::C2DRectangle& area) { m_redraw.Notify(area); }

 private:
  friend class CGraphicsWatch;

  Core::C2DSize m_size;
  mutable Core::CEventProvider m_sizeChanged;
  Core::TArgEventProvider<const Core::C2DRectangle&> m_redraw;
  // Ended as the graphics goes: every watch is told.
  Core::CWatchedLife m_life;
};

// Tells whether a graphics object has been destroyed since the watch began,
// without asking it anything. Lives on the stack of the step that made it;
// costs no allocation. GUI thread only, like the graphics.
class CGraphicsWatch {
 public:
  explicit CGraphicsWatch(const C2DGraphicsBase& graphics) : m_watch(graphics.m_life) {}
  CGraphicsWatch(const CGraphicsWatch&) = delete;
  CGraphicsWatch& operator=(const CGraphicsWatch&) = delete;

  bool Gone() const { return m_watch.Gone(); }

 private:
  Core::CLifeWatch m_watch;
};

}  // namespace Graphics
}  // namespace Pollux
