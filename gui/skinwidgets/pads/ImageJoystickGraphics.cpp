/*
 * Places a thumb picture by the positions of two viewers and repaints it when they change.
 * Painting and hit testing both compute the corner afresh through GetThumbPosition, so they agree
 * with each other. The corner of the last redraw is kept besides, because a move must also repaint
 * the place the thumb leaves. Position and size events lead to Refresh, state and margin changes
 * to a redraw of the whole graphics.
 */
#include "gui/skinwidgets/pads/ImageJoystickGraphics.h"

#include "graphics/raster/PixelCoordinates.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

bool IsLook(int look) { return look >= 0 && look < PushableWidget::kStatesCount; }

// One coordinate of the thumb's corner: the travel span x position, rounded,
// past the margin, minus the centre, limited to the int range (margins come
// from skins).
int ThumbCorner(int extent, int margin, double position, int centre) {
  using Graphics::SaturatedInt;
  // Worked out in double, so that twice a huge margin cannot overflow an int. Extent 100 and
  // margin 10 leave a travel of 80; position 0.25 and centre 8 then give 20 + 10 - 8 = 22.
  const double travel = static_cast<double>(extent) - 2.0 * margin;
  return SaturatedInt(SaturatedInt(travel * position + 0.5) + static_cast<double>(margin) - centre);
}

}  // namespace

CImageJoystickGraphics::CImageJoystickGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               const Controls::IParamViewer& xViewer,
                                               const Controls::IParamViewer& yViewer)
    : m_state(&state),
      m_xViewer(&xViewer),
      m_yViewer(&yViewer),
      m_refreshCommand(this, &CImageJoystickGraphics::Refresh),
      m_invalidateCommand(this, &CImageJoystickGraphics::InvalidateAll) {
  m_xViewer->GetPositionChangedEvent().AddListener(m_refreshCommand);
  m_yViewer->GetPositionChangedEvent().AddListener(m_refreshCommand);
  GetSizeChangedEvent().AddListener(m_refreshCommand);
  m_state->GetValueChangedEvent().AddListener(m_invalidateCommand);
  // Refresh redraws this rectangle first, so it has to be a real corner before the first event
  // arrives.
  m_lastThumbPosition = GetThumbPosition();
}

// The viewers and the state outlive this object; a listener left behind would be called into
// destroyed memory.
CImageJoystickGraphics::~CImageJoystickGraphics() {
  m_xViewer->GetPositionChangedEvent().RemoveListener(m_refreshCommand);
  m_yViewer->GetPositionChangedEvent().RemoveListener(m_refreshCommand);
  GetSizeChangedEvent().RemoveListener(m_refreshCommand);
  m_state->GetValueChangedEvent().RemoveListener(m_invalidateCommand);
}

void CImageJoystickGraphics::SetImage(int look, const Graphics::ISharedImage* image,
                                      const Graphics::ISharedBitmap* mask) {
  if (IsLook(look)) m_thumbImages.SetImage(look, image, mask);
}

void CImageJoystickGraphics::SetAlphaImage(int look, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask, int opacity) {
  if (IsLook(look)) m_thumbImages.SetAlphaImage(look, image, mask, opacity);
}

void CImageJoystickGraphics::SetHMargin(int margin) {
  if (margin == m_hMargin) return;
  m_hMargin = margin;
  // The new margin is already stored, so a listener that reads it back, as the joystick does for
  // its pixel ranges, gets the new value.
  m_marginsChanged.Notify();
  MarginsMoved();
}

void CImageJoystickGraphics::SetVMargin(int margin) {
  if (margin == m_vMargin) return;
  m_vMargin = margin;
  m_marginsChanged.Notify();
  MarginsMoved();
}

void CImageJoystickGraphics::MarginsMoved() {
  // The whole redraw puts the thumb at its new place, which the next move
  // starts from.
  m_lastThumbPosition = GetThumbPosition();
  Invalidate();
}

Core::C2DSize CImageJoystickGraphics::GetThumbSize() const {
  // Draw cuts to this size too, so a larger picture of another look shows only the part that fits.
  return m_thumbImages.GetImageSize(PushableWidget::kStateNormal);
}

Core::C2DPoint CImageJoystickGraphics::GetThumbCentre() const {
  const Core::C2DSize thumb = GetThumbSize();
  // The two coordinates fall back separately: x may be set while y stays at -1. A thumb 15 wide
  // gets the centre 7.
  return Core::C2DPoint(m_thumbCentre.x == -1 ? thumb.width / 2 : m_thumbCentre.x,
                        m_thumbCentre.y == -1 ? thumb.height / 2 : m_thumbCentre.y);
}

Core::C2DPoint CImageJoystickGraphics::GetThumbPosition() const {
  const Core::C2DSize size = GetSize();
  const Core::C2DPoint centre = GetThumbCentre();
  // Pixel rows grow downwards, hence 1 - position for y: position 1 puts the centre on the top
  // margin.
  return Core::C2DPoint(ThumbCorner(size.width, m_hMargin, m_xViewer->GetPosition(), centre.x),
                        ThumbCorner(size.height, m_vMargin, 1.0 - m_yViewer->GetPosition(), centre.y));
}

void CImageJoystickGraphics::Refresh() {
  const Core::C2DPoint position = GetThumbPosition();
  const Core::C2DSize thumb = GetThumbSize();
  // A redraw may destroy the widget, and this graphics with it.
  const Graphics::CGraphicsWatch self(*this);
  InvalidateRect(Core::C2DRectangle(m_lastThumbPosition, thumb));
  if (self.Gone()) return;
  // Stored before the second request, so that no member is touched after it and no further check
  // of the watch is needed.
  m_lastThumbPosition = position;
  InvalidateRect(Core::C2DRectangle(position, thumb));
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const Core::C2DPoint position = GetThumbPosition();
  Core::C2DRectangle area(position, GetThumbSize());
  if (region) area = region->GetIntersectionBounds(area);
  // Nothing is left to draw when the region misses the thumb or the thumb has no area.
  if (area.width <= 0 || area.height <= 0) return;
  // The visible part in the picture's own coordinates: a thumb at (30, 20) cut to an area starting
  // at (34, 20) is drawn from (4, 0) of the picture.
  const Core::C2DRectangle source(area.x - position.x, area.y - position.y, area.width, area.height);
  m_thumbImages.DrawImagePart(m_state->GetValue(), surface, source, Core::C2DPoint(area.x, area.y));
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) const {
  // The current look is tested, so the sensitive shape can change with the state.
  return m_thumbImages.HitTest(m_state->GetValue(), point, 0.2f, GetThumbPosition());
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
