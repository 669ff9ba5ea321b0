#include "graphics/images/LinearBarDrawer.h"

#include "graphics/images/ImageDrawers.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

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
  const Core::C2DSize size = GetSize();
  const int s = m_startMargin, e = m_endMargin;
  const float p = m_position;
  const bool startFilled = p != 0.0f, endFilled = p == 1.0f;
  if (m_horizontal) {
    const int length = size.width - s - e;
    const int w = static_cast<int>(static_cast<float>(length) * p + 0.5f);
    pieces[0] = {Core::C2DRectangle(0, 0, s, size.height), startFilled};
    pieces[1] = {Core::C2DRectangle(s, 0, w, size.height), true};
    pieces[2] = {Core::C2DRectangle(s + w, 0, length - w, size.height), false};
    pieces[3] = {Core::C2DRectangle(size.width - e, 0, e, size.height), endFilled};
  } else {
    const int length = size.height - s - e;
    const int v = static_cast<int>(static_cast<float>(length) * p + 0.5f);
    pieces[0] = {Core::C2DRectangle(0, 0, size.width, e), endFilled};
    pieces[1] = {Core::C2DRectangle(0, e, size.width, length - v), false};
    pieces[2] = {Core::C2DRectangle(0, e + length - v, size.width, v), true};
    pieces[3] = {Core::C2DRectangle(0, size.height - s, size.width, s), startFilled};
  }
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  SPiece pieces[4];
  GetPieces(pieces);
  for (const SPiece& piece : pieces) {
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
      return CatalogOf(piece).HitTest(m_imageIndex, point, 0.2f, Core::C2DPoint(0, 0));
    }
  }
  return false;
}

Core::C2DSize CMultiBitmapLinearDrawer::GetMaxImageSize() const {
  return Graphics::GetMaxImageSize(m_second, Graphics::GetMaxImageSize(m_first));
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
