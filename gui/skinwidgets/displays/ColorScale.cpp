/*
 * Paints a gradient bar by computing one colour per sample into a strip one pixel thick and
 * letting DrawColorCells stretch it over the bar. Draw settles the number of samples first,
 * narrows them to the visible pixels on a continuous axis, then fills the strip through ColorAt.
 * The setters and the axis's changed event only invalidate, so colours are worked out again at
 * each draw.
 */
#include "gui/skinwidgets/displays/ColorScale.h"

#include "graphics/images/ScratchPictures.h"
#include "gui/skinwidgets/displays/ColorCells.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"
#include "gui/skinwidgets/displays/PlotPoints.h"

#include <cstddef>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& axis)
    : m_invalidateCommand(this, &C2DGraphicsBase::Invalidate), m_axis(axis) {
  m_axis.GetChangedEvent().AddListener(m_invalidateCommand);
}

// The axis outlives this object, so a command left in its event would be called after its owner is
// gone.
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
  // With a range from -20 to 20, the value -10 takes the colour at 0.25 of the gradient. A range
  // of 0 skips the division.
  m_gradient.GetColorAt(range != 0.0 ? (v - min) / range : v - min, color);
  return OpaquePixel(color);
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const Core::C2DSize size = GetSize();
  const Core::C2DRectangle area(Core::C2DPoint(0, 0), size);
  surface.IntersectClipRectangle(area);
  const bool vertical = IsVertical();
  const double positions = m_axis.GetVisiblePositionsCount();
  // A count of exactly -1 marks a continuous axis.
  const bool continuous = positions == -1.0;
  const int n = continuous ? (vertical ? size.height : size.width) : ColorCellsFromPositions(positions);
  // Two samples are the least that have a spacing; this also keeps the division by n - 1 below
  // from meeting 0.
  if (n <= 1) return;
  // The samples made: every one of a positions count, or, one per pixel, those
  // of the pixels the draw reaches, which the strip then shows one to one.
  const Core::C2DRectangle visible = GetVisibleArea(surface, region, size);
  if (visible.width <= 0 || visible.height <= 0) return;
  int first = 0;
  int count = n;
  Core::C2DRectangle destination = area;
  // If rows 50 to 79 of a vertical bar are visible, first is 50, count is 30 and the destination
  // is just those rows, so cells and pixels match one to one. With a positions count all n samples
  // stay and span the whole area.
  if (continuous) {
    first = vertical ? visible.y : visible.x;
    count = vertical ? visible.height : visible.width;
    destination = vertical ? Core::C2DRectangle(0, first, size.width, count)
                           : Core::C2DRectangle(first, 0, count, size.height);
  }

  const Objects::IConstParamInfo& info = m_axis.GetParamInfo();
  const double min = info.GetMin();
  const double range = info.GetMax() - min;
  const double step = 1.0 / (n - 1);
  // The strip stays for the next draw while the budget holds it.
  const Core::C2DSize stripSize = vertical ? Core::C2DSize(1, count) : Core::C2DSize(count, 1);
  const Graphics::CKeptOrScratchPicture picture(m_stripAccount, m_strip, stripSize,
                                                Graphics::CKeptOrScratchPicture::kAtLeastSize);
  Graphics::CDIBBitmap& strip = picture.Get();
  auto* bits = static_cast<uint32_t*>(strip.GetBits());
  if (bits == nullptr) return;
  uint32_t* top = ColorCellsRow(strip, bits, 0);
  if (!vertical) {
    double t = AddedPosition(0.0, step, first);
    for (int i = 0; i < count; ++i, t += step) top[i] = ColorAt(t, min, range);
  } else {
    // The picture may be wider than the one column asked for, so the step between rows comes from
    // its real width.
    const int stride = strip.GetSize().width;
    // With 5 samples the step is 0.25, and a draw starting at row 1 begins at position 0.75.
    double t = AddedPosition(1.0, -step, first);
    // Rows from the top: memory runs upwards from the bottom row.
    for (int i = 0; i < count; ++i, t -= step) top[-ptrdiff_t(i) * stride] = ColorAt(t, min, range);
  }
  DrawColorCells(surface, strip, Core::C2DRectangle(Core::C2DPoint(0, 0), stripSize), destination, visible,
                 m_bandAccount, m_band);
}

// m_graphics registers with m_axis's event when constructed and leaves it when destroyed, so
// m_axis must stay declared before it.
CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : m_axis(info), m_graphics(m_axis) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

// Disconnects while m_graphics still exists, as the members are destroyed after this body.
CGUIColorScaleViewer::~CGUIColorScaleViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
