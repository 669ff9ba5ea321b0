#include "gui/skinwidgets/displays/Ruler.h"

#include "gui/skinwidgets/displays/AxisSteps.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& axis)
    : m_axis(axis),
      m_labelText(m_labelValue),
      m_labelDrawer(m_labelText),
      m_invalidateCommand(this, &C2DGraphicsBase::Invalidate) {
  m_labelDrawer.SetTransparent(true);
  m_labelDrawer.SetAutoSize(true, true);
  m_axis.GetChangedEvent().AddListener(m_invalidateCommand);
}

CGUIRulerGraphics::~CGUIRulerGraphics() { m_axis.GetChangedEvent().RemoveListener(m_invalidateCommand); }

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor& color) {
  if (color == m_labelDrawer.GetTextColor()) return;
  m_labelDrawer.SetTextColor(color);
  Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
  m_labelDrawer.SetFont(font);
  Invalidate();
}

void CGUIRulerGraphics::SetVertical(bool vertical) {
  if (vertical == IsVertical()) return;
  m_vertical = vertical ? 1 : 0;
  Invalidate();
}

void CGUIRulerGraphics::SetMargin(int32_t margin) {
  if (margin == m_margin) return;
  m_margin = margin;
  Invalidate();
}

void CGUIRulerGraphics::SetCentered(bool centered) {
  if (centered == m_centered) return;
  m_centered = centered;
  Invalidate();
}

void CGUIRulerGraphics::FitHeightToText() {
  m_labelDrawer.UpdateSize();
  const int32_t height = m_labelDrawer.GetSize().height;
  if (height != 0) SetSize(Core::C2DSize(GetSize().width, height));
}

Core::C2DPoint CGUIRulerGraphics::LabelCorner(double w) const {
  const Core::C2DSize size = GetSize();
  const Core::C2DSize label = m_labelDrawer.GetSize();
  const double margin = m_margin;
  if (IsVertical()) {
    const double length = double(size.height) - 2.0 * margin - 1.0;
    const double y = double(size.height) - std::trunc(w * length + 0.5) - margin;
    return Core::C2DPoint(size.width - label.width - 1, TruncatePixel(y));
  }
  const double length = double(size.width) - 2.0 * margin - 1.0;
  double x = std::trunc(w * length + 0.5) + margin;
  if (m_centered) x -= label.width / 2;
  return Core::C2DPoint(TruncatePixel(x), 0);
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, double w, Core::C2DPoint& at) {
  m_labelValue.SetValue(m_axis.PositionToValue(w));
  const Core::C2DPoint corner = LabelCorner(w);
  surface.OffsetOrigin(Core::C2DVector(corner.x - at.x, corner.y - at.y));
  at = corner;
  m_labelDrawer.Draw(surface, nullptr);
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  surface.SetTextBackgroundTransparent(true);
  double count = m_axis.GetVisiblePositionsCount();
  if (count == -1.0) count = GetSize().width;
  if (!(count > 1.0)) return;
  m_labelValue.GetParamInfo().CopyFrom(m_axis.GetParamInfo());
  const double step = 1.0 / (count - 1.0);
  const double origin = m_axis.GetDefaultPosition(false);
  if (!std::isfinite(origin)) return;

  // The origin's label; a centred vertical ruler moves up by half its
  // height, for every label.
  m_labelValue.SetValue(m_axis.PositionToValue(origin));
  m_labelText.UpdateText();
  if (IsVertical() && m_centered) surface.OffsetOrigin(Core::C2DVector(0, -(m_labelDrawer.GetSize().height / 2)));
  Core::C2DPoint at(0, 0);
  const Core::C2DPoint corner = LabelCorner(origin);
  surface.OffsetOrigin(Core::C2DVector(corner.x, corner.y));
  at = corner;
  m_labelDrawer.Draw(surface, nullptr);

  // The steps whose labels lie within half a step of [0, 1].
  const double low = -step / 2.0;
  const double high = 1.0 + step / 2.0;
  const CAxisWalk up(origin, step, +1);
  if (up.IsUsable()) {
    const int64_t end = up.FirstReaching([high](double w) { return w > high; });
    const int64_t first = up.FirstReaching([low](double w) { return w >= low; });
    if (first != CAxisWalk::kNever && end != CAxisWalk::kNever)
      for (int64_t k = first; k < end; ++k) DrawLabel(surface, up.At(k), at);
  }
  const CAxisWalk down(origin, step, -1);
  if (down.IsUsable()) {
    const int64_t end = down.FirstReaching([low](double w) { return w < low; });
    const int64_t first = down.FirstReaching([high](double w) { return w <= high; });
    if (first != CAxisWalk::kNever && end != CAxisWalk::kNever)
      for (int64_t k = first; k < end; ++k) DrawLabel(surface, down.At(k), at);
  }
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_axis(info), m_graphics(m_axis) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler() { DisconnectGraphics(); }

CGUIXCurveRuler::CGUIXCurveRuler(IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer.GetXAxis()) {
  m_graphics.SetVertical(false);
  SetMouseSensitive(false);
  ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler() { DisconnectGraphics(); }

CGUIYCurveRuler::CGUIYCurveRuler(IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer.GetYAxis()) {
  m_graphics.SetVertical(true);
  SetMouseSensitive(false);
  ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
