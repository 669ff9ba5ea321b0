#include "gui/skinwidgets/displays/ColorScale.h"

#include "gui/skinwidgets/displays/ColorCells.h"

#include <algorithm>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& axis)
    : m_invalidateCommand(this, &C2DGraphicsBase::Invalidate), m_axis(axis) {
  m_axis.GetChangedEvent().AddListener(m_invalidateCommand);
}

CColorScaleGraphics::~CColorScaleGraphics() { m_axis.GetChangedEvent().RemoveListener(m_invalidateCommand); }

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor& color) {
  m_gradient.SetLowColor(color);
  Invalidate();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor& color) {
  m_gradient.SetHighColor(color);
  Invalidate();
}

void CColorScaleGraphics::SetVertical(bool vertical) {
  if (vertical == IsVertical()) return;
  m_vertical = vertical ? 1 : 0;
  Invalidate();
}

uint32_t CColorScaleGraphics::ColorAt(double t, double min, double range) const {
  const double v = m_axis.PositionToValue(t);
  Graphics::CRGBColor color;
  m_gradient.GetColorAt(range != 0.0 ? (v - min) / range : v - min, color);
  return OpaquePixel(color);
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  const Core::C2DSize size = GetSize();
  const Core::C2DRectangle area(Core::C2DPoint(0, 0), size);
  surface.IntersectClipRectangle(area);
  int n = IsVertical() ? size.height : size.width;
  const double positions = m_axis.GetVisiblePositionsCount();
  if (positions != -1.0) n = ColorCellsFromPositions(positions);
  if (n <= 1) return;

  const Objects::IConstParamInfo& info = m_axis.GetParamInfo();
  const double min = info.GetMin();
  const double range = info.GetMax() - min;
  const double step = 1.0 / (n - 1);
  if (!IsVertical()) {
    uint32_t* bits = ReserveColorCells(m_strip, std::max(n, size.width), 1);
    if (bits == nullptr) return;
    uint32_t* row = ColorCellsRow(m_strip, bits, 0);
    double t = 0.0;
    for (int i = 0; i < n; ++i, t += step) row[i] = ColorAt(t, min, range);
    surface.DrawBitmapScaled(m_strip, Core::C2DRectangle(0, 0, n, 1), area);
    return;
  }
  uint32_t* bits = ReserveColorCells(m_strip, 1, std::max(n, size.height));
  if (bits == nullptr) return;
  const int stride = m_strip.GetSize().width;
  uint32_t* top = ColorCellsRow(m_strip, bits, 0);
  double t = 1.0;
  // Rows from the top: memory runs upwards from the bottom row.
  for (int i = 0; i < n; ++i, t -= step) top[-ptrdiff_t(i) * stride] = ColorAt(t, min, range);
  surface.DrawBitmapScaled(m_strip, Core::C2DRectangle(0, 0, 1, n), area);
}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : m_axis(info), m_graphics(m_axis) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
