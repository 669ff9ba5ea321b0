// CLightWidget::CRecursiveGraphics: drawing a light widget with its
// children, buffered or composed with its opacity.
#include "gui/lightwidgets/LightWidget.h"

#include "graphics/bitmaps/Region.h"
#include "graphics/images/ScratchPictures.h"
#include "graphics/surfaces/DrawArea.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pollux {
namespace GUI {

namespace {

// The work region a widget makes for itself: one rectangle, kept without a
// native region, so that the regions cut from it for each child cost no
// system call. It answers as a native region of that rectangle would.
class CRectangleRegion : public Graphics::ISimple2DRegion {
 public:
  explicit CRectangleRegion(const Core::C2DRectangle& rectangle) : m_rectangle(Normalized(rectangle)) {}

  Core::C2DRectangle GetBoundingRectangle() const override { return m_rectangle; }
  bool IsEmpty() const override { return m_rectangle.width <= 0; }
  ISimple2DRegion* Clone() const override { return new CRectangleRegion(m_rectangle); }
  void IntersectRectangle(const Core::C2DRectangle& rectangle) override {
    m_rectangle = Normalized(Core::C2DRectangle::Intersection(m_rectangle, rectangle));
  }
  void Offset(const Core::C2DVector& offset) override {
    if (!IsEmpty()) m_rectangle += offset;
  }
  Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override {
    return Normalized(Core::C2DRectangle::Intersection(m_rectangle, rectangle));
  }

 private:
  // No area is (0, 0, 0, 0).
  static Core::C2DRectangle Normalized(const Core::C2DRectangle& rectangle) {
    return rectangle.width > 0 && rectangle.height > 0 ? rectangle : Core::C2DRectangle(0, 0, 0, 0);
  }

  Core::C2DRectangle m_rectangle;
};

}  // namespace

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
  if (!buffered) FreePicture();
}

void CLightWidget::CRecursiveGraphics::OnRedrawRequest(const Core::C2DRectangle& rectangle) {
  m_dirty = true;
  m_redraw.Notify(rectangle);
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  if (!m_owner->IsVisible()) return;
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), GetSize());
  surface.SaveState();
  surface.IntersectClipRectangle(region ? region->GetBoundingRectangle() : whole);
  const uint32_t alpha = static_cast<uint32_t>(m_owner->GetOpacity() * 255.0f + 0.5f);
  if (!m_buffered && alpha == 255) {
    if (region) {
      DrawContent(surface, *region);
    } else {
      DrawContent(surface, CRectangleRegion(whole));
    }
  } else {
    DrawThroughPicture(surface, region, alpha);
  }
  surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawThroughPicture(Graphics::IDrawSurface& surface,
                                                          const Graphics::ISimple2DRegion* region, uint32_t alpha) {
  const Core::C2DSize size = GetSize();
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), size);
  // What this draw shows: the update within the widget, as far as the
  // surface shows it.
  const Core::C2DRectangle area = Core::C2DRectangle::Intersection(
      region ? region->GetIntersectionBounds(whole) : whole, surface.GetClipRectangle());
  if (area.width <= 0 || area.height <= 0) return;
  // The part the picture holds: the whole widget while a buffered widget's
  // picture may be kept whole and the budget holds it, else what this draw
  // shows, kept only when the budget holds that.
  const bool current = m_buffered && !m_dirty && m_picture.GetHandle() && m_pictureWidgetSize == size &&
                       Core::C2DRectangle::Intersection(m_picturePart, area) == area;
  const bool transparent = m_owner->IsTransparent();
  // A picture the budget refuses is drawn in a scratch picture of the
  // budget's pool, leased for this draw.
  std::optional<Graphics::CKeptOrScratchPicture> drawn;
  Graphics::CBitmap* picture = &m_picture;
  if (!current) {
    const bool whole = m_buffered && Graphics::FitsWholePicture(size) && m_account.Hold(size);
    const Core::C2DRectangle part = whole ? Core::C2DRectangle(Core::C2DPoint(0, 0), size) : area;
    const Core::C2DSize partSize(part.width, part.height);
    drawn.emplace(m_account, m_picture, partSize);
    m_kept = drawn->IsKept();
    picture = &drawn->Get();
    if (drawn->IsNew()) {
      m_dirty = true;
    } else if (transparent) {
      Graphics::ClearPart(*picture, partSize);
    }
    m_picturePart = part;
    m_pictureWidgetSize = size;
    std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(Graphics::CreatePartSurface(*picture, nullptr, part));
    if (bitmapSurface) {
      // A kept picture holds all of its part; one made for this draw only
      // what the update asks for within it.
      const Core::C2DRectangle bounds = region ? region->GetBoundingRectangle() : part;
      if (m_buffered || !region) {
        DrawContent(*bitmapSurface, CRectangleRegion(part));
      } else if (Core::C2DRectangle::Intersection(bounds, part) == bounds) {
        DrawContent(*bitmapSurface, *region);
      } else {
        std::unique_ptr<Graphics::ISimple2DRegion> inPart(region->Clone());
        inPart->IntersectRectangle(part);
        DrawContent(*bitmapSurface, *inPart);
      }
      bitmapSurface.reset();
      // Opaque content drawn by GDI leaves alpha 0 behind; it covers the
      // whole widget, so the picture is made opaque before it is blended.
      if (transparent && !IsTransparent()) Graphics::MakeOpaque(*picture, partSize);
      m_dirty = false;
    }
  }
  const Core::C2DPoint source(area.x - m_picturePart.x, area.y - m_picturePart.y);
  const Core::C2DPoint corner(area.x, area.y);
  const Core::C2DSize areaSize(area.width, area.height);
  if (transparent) {
    surface.DrawBitmap(*picture, source, corner, areaSize, alpha);
  } else {
    surface.DrawBitmap(*picture, source, corner, areaSize);
  }
  // A picture the budget does not hold served this draw alone.
  if (!m_kept) FreePicture();
}

void CLightWidget::CRecursiveGraphics::FreePicture() {
  m_picture.Resize(Core::C2DSize(0, 0));
  m_account.Release();
  m_kept = false;
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region) {
  if (Graphics::I2DGraphics* graphics = m_owner->LiveGraphics()) graphics->Draw(surface, &region);
  // By index: a child's drawing may not change the list, but must not
  // break the walk if it does.
  // Children outside the region's bounds are passed over without a region
  // of their own, so a small paint costs little in a large tree.
  const Core::C2DRectangle bounds = region.GetBoundingRectangle();
  for (size_t i = 0; i < m_owner->m_children.size(); ++i) {
    ILightWidget* child = m_owner->m_children[i].Get();
    if (!child->IsVisible()) continue;
    const Core::C2DPoint position = child->GetPosition();
    const Core::C2DRectangle place(position, child->GetSize());
    const Core::C2DRectangle overlap = Core::C2DRectangle::Intersection(bounds, place);
    if (overlap.width <= 0 || overlap.height <= 0) continue;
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
