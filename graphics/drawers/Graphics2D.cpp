#include "graphics/drawers/Graphics2D.h"

namespace Pollux {
namespace Graphics {

C2DGraphicsBase::~C2DGraphicsBase() {
  for (CGraphicsWatch* watch = m_watches; watch != nullptr; watch = watch->m_next) watch->m_graphics = nullptr;
}

CGraphicsWatch::CGraphicsWatch(const C2DGraphicsBase& graphics) : m_graphics(&graphics) {
  m_next = graphics.m_watches;
  if (m_next) m_next->m_previous = this;
  graphics.m_watches = this;
}

CGraphicsWatch::~CGraphicsWatch() {
  if (m_graphics == nullptr) return;
  if (m_previous) {
    m_previous->m_next = m_next;
  } else {
    m_graphics->m_watches = m_next;
  }
  if (m_next) m_next->m_previous = m_previous;
}

void C2DGraphicsBase::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize stored(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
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
