/*
 * Draws one picture of a catalogue, or one frame of a strip picture, by handing DrawImagePart a
 * source rectangle and a destination point. A drawer's coordinates double as picture coordinates,
 * so a partial redraw copies the matching part of the picture. The strip drawer shifts the source
 * by GetFrameOffset in both drawing and hit testing, which keeps the two in step. The setters here
 * ask for a redraw only when the shown picture or frame changes.
 */
#include "graphics/images/ImageDrawers.h"

#include <algorithm>

namespace Pollux {
namespace Graphics {

Core::C2DRectangle GetDrawArea(const I2DSize& graphics, const ISimple2DRegion* region) {
  return region ? region->GetBoundingRectangle() : Core::C2DRectangle(Core::C2DPoint(0, 0), graphics.GetSize());
}

Core::C2DSize GetMaxImageSize(const CImageCatalog& catalog, Core::C2DSize start) {
  for (int i = 0; i < catalog.GetCount(); ++i) {
    const Core::C2DSize size = catalog.GetImageSize(i);
    start.width = std::max(start.width, size.width);
    start.height = std::max(start.height, size.height);
  }
  return start;
}

// ---- one picture of several

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const Core::C2DRectangle area = GetDrawArea(*this, region);
  m_catalog.DrawImagePart(m_index, surface, area, Core::C2DPoint(area.x, area.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const {
  return m_catalog.HitTest(m_index, point, 0.2f, Core::C2DPoint(0, 0));
}

void CMultiImageDrawer::SetIndex(int32_t index) {
  if (index == m_index) return;
  m_index = index;
  Invalidate();
}

// ---- film strips

Core::C2DVector CMultiFilmStripDrawer::GetFrameOffset() const {
  const Core::C2DSize size = m_catalog.GetImageSize(m_imageIndex);
  // Multiplying before dividing keeps the rounding error below one pixel: frame 63 of 64 in a
  // strip 1000 high starts at 63000 / 64 = 984, where 1000 / 64 = 15 first would give 945.
  const int64_t frames = FramesCount();
  // In 64 bits: the product overflows 32 for long strips.
  if (m_vertical) return Core::C2DVector(0, static_cast<int>(int64_t{size.height} * m_frame / frames));
  return Core::C2DVector(static_cast<int>(int64_t{m_frame} * size.width / frames), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const Core::C2DRectangle area = GetDrawArea(*this, region);
  Core::C2DRectangle source = area;
  // Only the source moves to the frame; the destination below stays at the unshifted area.
  source += GetFrameOffset();
  m_catalog.DrawImagePart(m_imageIndex, surface, source, Core::C2DPoint(area.x, area.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const {
  Core::C2DPoint moved = point;
  moved += GetFrameOffset();
  return m_catalog.HitTest(m_imageIndex, moved, 0.2f, Core::C2DPoint(0, 0));
}

void CMultiFilmStripDrawer::SetImageIndex(int32_t index) {
  if (index == m_imageIndex) return;
  // Compared before the assignment, while the old index is still known.
  const bool same = m_catalog.IsSameImage(m_imageIndex, index);
  m_imageIndex = index;
  if (!same) Invalidate();
}

void CMultiFilmStripDrawer::Show(int32_t frame, int32_t index) {
  bool redraw = frame != m_frame;
  if (index != m_imageIndex && !m_catalog.IsSameImage(m_imageIndex, index)) redraw = true;
  m_frame = frame;
  m_imageIndex = index;
  // Both fields are stored by now and nothing touches the object afterwards, which a listener that
  // destroys it relies on.
  if (redraw) Invalidate();
}

void CMultiFilmStripDrawer::SetFrame(int32_t frame) {
  if (frame == m_frame) return;
  m_frame = frame;
  Invalidate();
}

void CMultiFilmStripDrawer::FitSizeToImages() {
  // The division drops any remainder: 1000 pixels in 64 frames give 15.
  Core::C2DSize size = GetMaxImageSize(m_catalog);
  if (m_vertical)
    size.height /= FramesCount();
  else
    size.width /= FramesCount();
  SetSize(size);
}

}  // namespace Graphics
}  // namespace Pollux
