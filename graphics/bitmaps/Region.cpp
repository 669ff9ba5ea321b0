/*
 * Keeps an area as a GDI region and converts to and from rectangles given by corner and size.
 * Operations that take a rectangle build a temporary region from it, combine the two and delete
 * the temporary again. A null region handle gives empty bounds, and the methods that change the
 * area leave it alone.
 */
#include "graphics/bitmaps/Region.h"

#include "graphics/bitmaps/NativeBitmaps.h"

namespace Pollux {
namespace Graphics {

namespace {

HRGN CreateRectangleRegion(const Core::C2DRectangle& rectangle) {
  // GDI leaves out the right and bottom edges, so x 10 with width 5 gives right 15 and covers 10
  // to 14. The sums use 64 bits because x + width can exceed an int.
  return CreateRectRgn(rectangle.x, rectangle.y,
                       Core::Geometry2DDetail::ClampToInt(int64_t{rectangle.x} + rectangle.width),
                       Core::Geometry2DDetail::ClampToInt(int64_t{rectangle.y} + rectangle.height));
}

Core::C2DRectangle BoxOf(HRGN region) {
  RECT box{0, 0, 0, 0};
  if (region == nullptr || GetRgnBox(region, &box) == 0) return Core::C2DRectangle(0, 0, 0, 0);
  return Core::C2DRectangle(box.left, box.top, Core::Geometry2DDetail::ClampToInt(int64_t{box.right} - box.left),
                            Core::Geometry2DDetail::ClampToInt(int64_t{box.bottom} - box.top));
}

}  // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rectangle)
    : m_region(CreateRectangleRegion(rectangle)), m_owned(true) {}

CSimple2DRegion::CSimple2DRegion(HRGN region, bool owned) : m_region(region), m_owned(owned) {}

CSimple2DRegion::~CSimple2DRegion() {
  if (m_owned && m_region) DeleteObject(m_region);
}

Core::C2DRectangle CSimple2DRegion::GetBoundingRectangle() const { return BoxOf(m_region); }

bool CSimple2DRegion::IsEmpty() const { return IsRegionEmpty(m_region); }

ISimple2DRegion* CSimple2DRegion::Clone() const {
  // CombineRgn needs an existing destination region, hence the empty one; it stays empty when
  // there is nothing to copy.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (copy && m_region) CombineRgn(copy, m_region, nullptr, RGN_COPY);
  return new CSimple2DRegion(copy, true);
}

void CSimple2DRegion::IntersectRectangle(const Core::C2DRectangle& rectangle) {
  HRGN other = CreateRectangleRegion(rectangle);
  if (other && m_region) CombineRgn(m_region, m_region, other, RGN_AND);
  if (other) DeleteObject(other);
}

void CSimple2DRegion::Offset(const Core::C2DVector& offset) {
  if (m_region) OffsetRgn(m_region, offset.dx, offset.dy);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rectangle) const {
  HRGN part = CreateRectangleRegion(rectangle);
  if (part == nullptr) return Core::C2DRectangle(0, 0, 0, 0);
  if (m_region) {
    CombineRgn(part, part, m_region, RGN_AND);
  } else {
    // A region minus itself is empty, so a null region yields (0, 0, 0, 0).
    CombineRgn(part, part, part, RGN_DIFF);
  }
  const Core::C2DRectangle bounds = BoxOf(part);
  DeleteObject(part);
  return bounds;
}

}  // namespace Graphics
}  // namespace Pollux
