/*
 * Stores a graphics object's size and sends its size and redraw notifications.
 */
#include "graphics/drawers/Graphics2D.h"

namespace Pollux {
namespace Graphics {

C2DGraphicsBase::~C2DGraphicsBase() { m_life.End(); }

void C2DGraphicsBase::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize stored(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
  // Compared after clamping, so (-5, 3) on a stored (0, 3) notifies nobody.
  if (stored == m_size) return;
  m_size = stored;
  m_sizeChanged.Notify();
}

void C2DGraphicsBase::Invalidate() {
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), GetSize());
  m_redraw.Notify(whole);
}

}  // namespace Graphics
}  // namespace Pollux
