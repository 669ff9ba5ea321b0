/*
 * Draws a bar as four pieces laid along its axis: a margin at each end and, between them, a filled
 * and an unfilled stretch split at the position. GetPieces computes the layout afresh for both
 * drawing and hit testing, so the two agree on it. Each piece copies the part of its catalogue
 * picture lying at the piece's own coordinates, so the pictures cover the whole bar and the split
 * only decides which one shows where.
 */
#include "graphics/images/LinearBarDrawer.h"

#include "graphics/images/ImageDrawers.h"
#include "graphics/raster/PixelCoordinates.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Tells whether the field changed, so that setting an equal value causes no redraw.
template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) {
  if (Store(m_horizontal, horizontal)) Invalidate();
}
void CMultiBitmapLinearDrawer::SetStartMargin(int32_t margin) {
  if (Store(m_startMargin, margin)) Invalidate();
}
void CMultiBitmapLinearDrawer::SetEndMargin(int32_t margin) {
  if (Store(m_endMargin, margin)) Invalidate();
}
void CMultiBitmapLinearDrawer::SetImageIndex(int32_t index) {
  if (Store(m_imageIndex, index)) Invalidate();
}
void CMultiBitmapLinearDrawer::SetSwapped(bool swapped) {
  if (Store(m_swapped, swapped)) Invalidate();
}

void CMultiBitmapLinearDrawer::SetPosition(float position) {
  // Out-of-range positions would make pieces of negative length.
  if (!(position > 0.0f)) position = 0.0f;  // NaN too
  if (position > 1.0f) position = 1.0f;
  if (Store(m_position, position)) Invalidate();
}

void CMultiBitmapLinearDrawer::GetPieces(SPiece (&pieces)[4]) const {
  // Margins come from skins: the sums run in 64 bits, each held within the
  // int range.
  const auto clamp = [](int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); };
  const Core::C2DSize size = GetSize();
  const int64_t s = m_startMargin, e = m_endMargin;
  const float p = m_position;
  // The margins switch as a whole: the start one is filled at any position above 0, the end one
  // only at exactly 1. The exact comparisons work because SetPosition clamps to these limits.
  const bool startFilled = p != 0.0f, endFilled = p == 1.0f;
  if (m_horizontal) {
    const int64_t length = size.width - s - e;
    // Adding 0.5 rounds to the nearest pixel. Width 200 with margins 10 and 20 leaves 170; at 0.25
    // that is 42.5 + 0.5 = 43, so the filled piece starts at 10, the unfilled one at 53 with 127
    // pixels, and the end margin at 180.
    const int64_t w = Graphics::SaturatedInt(static_cast<float>(length) * p + 0.5f);
    pieces[0] = {Core::C2DRectangle(0, 0, clamp(s), size.height), startFilled};
    pieces[1] = {Core::C2DRectangle(clamp(s), 0, clamp(w), size.height), true};
    pieces[2] = {Core::C2DRectangle(clamp(s + w), 0, clamp(length - w), size.height), false};
    pieces[3] = {Core::C2DRectangle(clamp(size.width - e), 0, clamp(e), size.height), endFilled};
  } else {
    // A vertical bar fills upwards, so the end margin comes first. With height 200 and the same
    // margins and position, the unfilled piece starts at 20, the filled one at 147 and the start
    // margin at 190.
    const int64_t length = size.height - s - e;
    const int64_t v = Graphics::SaturatedInt(static_cast<float>(length) * p + 0.5f);
    pieces[0] = {Core::C2DRectangle(0, 0, size.width, clamp(e)), endFilled};
    pieces[1] = {Core::C2DRectangle(0, clamp(e), size.width, clamp(length - v)), false};
    pieces[2] = {Core::C2DRectangle(0, clamp(e + length - v), size.width, clamp(v)), true};
    pieces[3] = {Core::C2DRectangle(0, clamp(size.height - s), size.width, clamp(s)), startFilled};
  }
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  SPiece pieces[4];
  GetPieces(pieces);
  for (const SPiece& piece : pieces) {
    // Margins larger together than the bar make the length negative, and pieces without extent are
    // skipped here.
    if (piece.area.width <= 0 || piece.area.height <= 0) continue;
    CatalogOf(piece).DrawImagePart(m_imageIndex, surface, piece.area, Core::C2DPoint(piece.area.x, piece.area.y));
  }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const {
  SPiece pieces[4];
  GetPieces(pieces);
  // Later pieces are drawn over earlier ones.
  for (int i = 3; i >= 0; --i) {
    const SPiece& piece = pieces[i];
    if (piece.area.width > 0 && piece.area.height > 0 && Core::C2DRectangle::Contains(point, piece.area)) {
      // The topmost piece holding the point decides alone: a miss in its picture does not fall
      // through to a piece below.
      return CatalogOf(piece).HitTest(m_imageIndex, point, 0.2f, Core::C2DPoint(0, 0));
    }
  }
  return false;
}

Core::C2DSize CMultiBitmapLinearDrawer::GetMaxImageSize() const {
  // The first catalogue's result is the starting size for the second, so the outcome covers both.
  return Graphics::GetMaxImageSize(m_second, Graphics::GetMaxImageSize(m_first));
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
