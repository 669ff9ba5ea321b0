// CLightWidget::CRecursiveGraphics: drawing a light widget with its
// children, buffered or composed with its opacity.
#include "gui/lightwidgets/LightWidget.h"

#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>
#include <memory>

namespace Pollux {
namespace GUI {

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner)
    : m_owner(&owner), m_redrawRequestListener(this, &CRecursiveGraphics::OnRedrawRequest) {
  m_owner->m_redrawRequest.AppendListener(m_redrawRequestListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics() {
  m_owner->m_redrawRequest.RemoveListener(m_redrawRequestListener);
}

Core::C2DSize CLightWidget::CRecursiveGraphics::GetSize() const { return m_owner->GetSize(); }

void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DSize& size) { m_owner->SetSize(size); }

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent() const {
  Graphics::I2DGraphics* graphics = m_owner->LiveGraphics();
  return graphics ? graphics->GetSizeChangedEvent() : m_owner->GetSizeChangedEvent();
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const {
  Graphics::I2DGraphics* graphics = m_owner->LiveGraphics();
  return graphics == nullptr || graphics->IsTransparent();
}

void CLightWidget::CRecursiveGraphics::SetBuffered(bool buffered) {
  if (buffered == m_buffered) return;
  m_buffered = buffered;
  if (!buffered) m_bitmap.reset();
}

void CLightWidget::CRecursiveGraphics::OnRedrawRequest(const Core::C2DRectangle& rectangle) {
  m_dirty = true;
  m_redraw.Notify(rectangle);
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  if (!m_owner->IsVisible()) return;
  const Core::C2DSize size = GetSize();
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), size);
  std::unique_ptr<Graphics::ISimple2DRegion> ownRegion;
  const Graphics::ISimple2DRegion* work = region;
  if (region == nullptr || m_buffered) {
    ownRegion.reset(new Graphics::CSimple2DRegion(whole));
    work = ownRegion.get();
  }
  surface.SaveState();
  surface.IntersectClipRectangle((region ? region : work)->GetBoundingRectangle());
  const uint32_t alpha = static_cast<uint32_t>(m_owner->GetOpacity() * 255.0f + 0.5f);
  if (!m_buffered && alpha == 255) {
    DrawContent(surface, *work);
    surface.RestoreState();
    return;
  }

  if (m_bitmap && m_bitmap->GetSize() != size) m_bitmap.reset();
  if (!m_bitmap) {
    m_dirty = true;
    m_bitmap.reset(new Graphics::CDIBBitmap(size, 32));
  }
  const bool transparent = m_owner->IsTransparent();
  if (m_dirty || !m_buffered) {
    if (transparent) m_bitmap->Clear();
    std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_bitmap->CreateDrawSurface(nullptr));
    if (bitmapSurface) {
      DrawContent(*bitmapSurface, *work);
      bitmapSurface.reset();
      // Opaque content drawn by GDI leaves alpha 0 behind; it covers the
      // whole widget, so the picture is made opaque before it is blended.
      if (transparent && !IsTransparent()) Graphics::MakeOpaque(*m_bitmap);
      m_dirty = false;
    }
  }
  const Core::C2DRectangle area = region ? region->GetIntersectionBounds(whole) : whole;
  const Core::C2DPoint corner(area.x, area.y);
  const Core::C2DSize areaSize(area.width, area.height);
  if (transparent) {
    surface.DrawBitmap(*m_bitmap, corner, corner, areaSize, alpha);
  } else {
    surface.DrawBitmap(*m_bitmap, corner, corner, areaSize);
  }
  surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region) {
  if (Graphics::I2DGraphics* graphics = m_owner->LiveGraphics()) graphics->Draw(surface, &region);
  // By index: a child's drawing may not change the list, but must not
  // break the walk if it does.
  for (size_t i = 0; i < m_owner->m_children.size(); ++i) {
    ILightWidget* child = m_owner->m_children[i].Get();
    if (!child->IsVisible()) continue;
    const Core::C2DPoint position = child->GetPosition();
    std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
    part->Offset(Core::C2DVector(-position.x, -position.y));
    part->IntersectRectangle(Core::C2DRectangle(Core::C2DPoint(0, 0), child->GetSize()));
    if (part->IsEmpty()) continue;
    surface.OffsetOrigin(Core::C2DVector(position.x, position.y));
    child->GetRecursiveGraphics()->Draw(surface, part.get());
    surface.OffsetOrigin(Core::C2DVector(-position.x, -position.y));
  }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point) const {
  if (m_owner->HitTest(point)) return true;
  for (const Core::TOwnership<ILightWidget>& holder : m_owner->m_children) {
    ILightWidget* child = holder.Get();
    const Core::C2DPoint position = child->GetPosition();
    if (child->GetRecursiveGraphics()->HitTest(Core::C2DPoint(point.x - position.x, point.y - position.y))) return true;
  }
  return false;
}

}  // namespace GUI
}  // namespace Pollux
