#include "graphics/images/ImageGraphics.h"

#include <algorithm>
#include <memory>

namespace Pollux {
namespace Graphics {

CImageGraphics::CImageGraphics()
    : m_catalog(1), m_fillMode(kFillPlain), m_composition(Core::C2DSize(0, 0), 32), m_dirty(false) {
  m_catalog.SetAlphaImage(0, nullptr, nullptr, 255);
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask) {
  m_catalog.SetImage(0, image, mask);
  m_dirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity) {
  m_catalog.SetAlphaImage(0, image, mask, opacity);
  m_dirty = true;
}

void CImageGraphics::SetFillMode(int32_t mode) {
  if (mode == m_fillMode) return;
  m_fillMode = mode;
  Invalidate();
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const Core::C2DRectangle area =
      region ? region->GetBoundingRectangle() : Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize());
  const Core::C2DPoint origin(area.x, area.y);
  switch (m_fillMode) {
    case kFillRepeat: DrawRepeated(surface, area); break;
    case kFillStretch:
      Compose();
      if (!m_composition.GetHandle() || area.width <= 0 || area.height <= 0) return;
      if (m_catalog.HasAlpha(0))
        surface.DrawBitmap(m_composition, origin, origin, Core::C2DSize(area.width, area.height), 255);
      else
        surface.DrawBitmap(m_composition, origin, origin, Core::C2DSize(area.width, area.height));
      break;
    default: m_catalog.DrawImagePart(0, surface, area, origin); break;
  }
}

namespace {

// The remainder of value / divisor in 0 to divisor - 1, so that the pattern
// stays anchored at the origin left of and above it too.
int Wrap(int value, int divisor) {
  const int remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

}  // namespace

void CImageGraphics::DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area) const {
  const Core::C2DSize size = m_catalog.GetImageSize(0);
  if (size.width <= 0 || size.height <= 0 || area.width <= 0 || area.height <= 0) return;
  const int firstColumn = Wrap(area.x, size.width), firstRow = Wrap(area.y, size.height);
  const int64_t right = int64_t{area.x} + area.width, bottom = int64_t{area.y} + area.height;
  int sourceY = firstRow;
  for (int64_t y = area.y; y < bottom;) {
    const int rowHeight = static_cast<int>(std::min<int64_t>(size.height - sourceY, bottom - y));
    int sourceX = firstColumn;
    for (int64_t x = area.x; x < right;) {
      const int tileWidth = static_cast<int>(std::min<int64_t>(size.width - sourceX, right - x));
      m_catalog.DrawImagePart(0, surface, Core::C2DRectangle(sourceX, sourceY, tileWidth, rowHeight),
                              Core::C2DPoint(static_cast<int>(x), static_cast<int>(y)));
      x += tileWidth;
      sourceX = 0;
    }
    y += rowHeight;
    sourceY = 0;
  }
}

void CImageGraphics::Compose() const {
  if (m_composition.GetSize() != GetSize()) {
    m_composition.Resize(GetSize());
    m_dirty = true;
  }
  if (!m_dirty) return;
  std::unique_ptr<IDrawSurface> surface(m_composition.CreateDrawSurface(nullptr));
  if (!surface) return;
  const Core::C2DSize imageSize = m_catalog.GetImageSize(0);
  if (imageSize.width > 0 && imageSize.height > 0) {
    surface->DrawImageScaled(m_catalog.GetImage(0), Core::C2DRectangle(Core::C2DPoint(0, 0), imageSize),
                             Core::C2DRectangle(Core::C2DPoint(0, 0), m_composition.GetSize()));
  } else {
    m_composition.Clear();
  }
  surface.reset();
  m_dirty = false;
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const {
  Core::C2DPoint p = point;
  if (m_fillMode == kFillStretch) {
    Compose();
    return true;
  }
  if (m_fillMode == kFillRepeat) {
    const Core::C2DSize size = m_catalog.GetImageSize(0);
    if (size.width <= 0 || size.height <= 0) return false;
    p = Core::C2DPoint(Wrap(point.x, size.width), Wrap(point.y, size.height));
  }
  return m_catalog.HitTest(0, p, 0.2f, Core::C2DPoint(0, 0));
}

}  // namespace Graphics
}  // namespace Pollux
