#include "gui/skinwidgets/displays/Grid.h"

#include "gui/skinwidgets/displays/AxisSteps.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

using Core::C2DPoint;

// The positions count of an axis as the grid walks it: one per pixel when
// the axis is continuous.
double GridPositionsCount(const Controls::IParamViewerConfig& axis, int pixels) {
  const double count = axis.GetVisiblePositionsCount();
  return count == -1.0 ? double(pixels) : count;
}

// The subdivisions of one axis: offset(j), j = 1 ... count, is how many
// pixels subdivision j lies from its main line, towards the origin. The
// offsets grow with j.
class CSubdivisions {
 public:
  CSubdivisions(int32_t count, double step, int pixels)
      : m_count(count > 0 ? count : 0), m_step(step), m_span(double(pixels) - 1.0) {}
  int64_t Count() const { return m_count; }
  int64_t Offset(int64_t j) const {
    return TruncateWide(double(j) * m_step / (double(m_count) + 1.0) * m_span + 0.5);
  }
  // The largest offset; 0 without subdivisions.
  int64_t Reach() const { return m_count > 0 ? Offset(m_count) : 0; }
  // The first j from from on whose offset is at least offset; Count() + 1
  // when there is none.
  int64_t FirstFrom(int64_t from, int64_t offset) const {
    return FirstWhere(from, m_count, [&](int64_t j) { return Offset(j) >= offset; });
  }
  // The j after j whose offset is larger than j's.
  int64_t Next(int64_t j) const {
    const int64_t offset = Offset(j);
    if (j < m_count && Offset(j + 1) > offset) return j + 1;
    return FirstFrom(j + 1, offset + 1);
  }

 private:
  int32_t m_count;
  double m_step;
  double m_span;
};

}  // namespace

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xAxis, Controls::IParamViewerConfig& yAxis)
    : m_xAxis(xAxis),
      m_yAxis(yAxis),
      m_extraPixelsCommand(this, &CGridGraphics::NotifyExtraPixelsChanged),
      m_invalidateCommand(this, &C2DGraphicsBase::Invalidate) {
  m_xAxis.GetChangedEvent().AddListener(m_invalidateCommand);
  if (&m_yAxis != &m_xAxis) m_yAxis.GetChangedEvent().AddListener(m_invalidateCommand);
  GetSizeChangedEvent().AddListener(m_extraPixelsCommand);
  m_xAxis.GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
  if (&m_yAxis != &m_xAxis) m_yAxis.GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
}

CGridGraphics::~CGridGraphics() {
  m_xAxis.GetChangedEvent().RemoveListener(m_invalidateCommand);
  m_yAxis.GetChangedEvent().RemoveListener(m_invalidateCommand);
  GetSizeChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_xAxis.GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_yAxis.GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
}

void CGridGraphics::SetShowXLines(bool show) {
  if (show == m_showXLines) return;
  m_showXLines = show;
  Invalidate();
}

void CGridGraphics::SetShowYLines(bool show) {
  if (show == m_showYLines) return;
  m_showYLines = show;
  Invalidate();
}

void CGridGraphics::SetColor(const Graphics::CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

void CGridGraphics::SetPenStyle(int32_t style) {
  if (style == m_penStyle) return;
  m_penStyle = style;
  Invalidate();
}

void CGridGraphics::SetOriginColor(const Graphics::CRGBColor& color) {
  if (color == m_originColor) return;
  m_originColor = color;
  Invalidate();
}

void CGridGraphics::SetOriginPenStyle(int32_t style) {
  if (style == m_originPenStyle) return;
  m_originPenStyle = style;
  Invalidate();
}

void CGridGraphics::SetSubdivColor(const Graphics::CRGBColor& color) {
  if (color == m_subdivColor) return;
  m_subdivColor = color;
  Invalidate();
}

void CGridGraphics::SetSubdivPenStyle(int32_t style) {
  if (style == m_subdivPenStyle) return;
  m_subdivPenStyle = style;
  Invalidate();
}

void CGridGraphics::SetXSubdivCount(int32_t count) {
  if (count == m_xSubdivCount) return;
  m_xSubdivCount = count;
  Invalidate();
}

void CGridGraphics::SetYSubdivCount(int32_t count) {
  if (count == m_ySubdivCount) return;
  m_ySubdivCount = count;
  Invalidate();
}

double CGridGraphics::GetXExtraPixels() const { return (m_xAxis.GetZoom() - 1.0) * GetSize().width; }

double CGridGraphics::GetYExtraPixels() const { return (m_yAxis.GetZoom() - 1.0) * GetSize().height; }

void CGridGraphics::SelectPen(Graphics::IDrawSurface& surface, EPen pen, EPen& current) const {
  if (pen == current) return;
  current = pen;
  switch (pen) {
    case kMainPen:
      surface.SetColor(m_color);
      surface.SetLineStyle(m_penStyle);
      break;
    case kOriginPen:
      surface.SetColor(m_originColor);
      surface.SetLineStyle(m_originPenStyle);
      break;
    case kSubdivPen:
      surface.SetColor(m_subdivColor);
      surface.SetLineStyle(m_subdivPenStyle);
      break;
    case kNoPen:
      break;
  }
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const Core::C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const Core::C2DRectangle area = GetVisibleArea(surface, region, size);
  if (area.width <= 0 || area.height <= 0) return;
  surface.SaveState();
  surface.SetTextBackgroundTransparent(true);
  EPen pen = kNoPen;
  const double xCount = GridPositionsCount(m_xAxis, size.width);
  const double yCount = GridPositionsCount(m_yAxis, size.height);
  const double xOrigin = m_xAxis.GetDefaultPosition(false);
  const double yOrigin = m_yAxis.GetDefaultPosition(false);
  const bool xLines = m_showXLines && std::isfinite(xOrigin);
  if (xLines && xCount > 1.0) DrawLines(surface, false, xCount, xOrigin, m_xSubdivCount, area, pen);
  if (m_showYLines && std::isfinite(yOrigin) && yCount > 1.0)
    DrawLines(surface, true, yCount, yOrigin, m_ySubdivCount, area, pen);
  const int64_t x = PositionToWidePixel(xOrigin, size.width);
  if (xLines && xCount > 0.0 && area.x <= x && x < int64_t{area.x} + area.width) {
    SelectPen(surface, kOriginPen, pen);
    DrawLine(surface, false, int(x));
  }
  surface.RestoreState();
}

void CGridGraphics::DrawLine(Graphics::IDrawSurface& surface, bool row, int at) const {
  const Core::C2DSize size = GetSize();
  if (row) {
    surface.DrawLine(C2DPoint(0, at), C2DPoint(size.width, at));
  } else {
    surface.DrawLine(C2DPoint(at, 0), C2DPoint(at, size.height));
  }
}

void CGridGraphics::DrawLines(Graphics::IDrawSurface& surface, bool rows, double count, double origin,
                              int32_t subdivCount, const Core::C2DRectangle& area, EPen& pen) const {
  const int length = rows ? GetSize().height : GetSize().width;
  const double step = 1.0 / (count - 1.0);
  const int64_t low = rows ? area.y : area.x;
  const int64_t high = low + (rows ? area.height : area.width);
  if (rows) {
    // The Y origin line first.
    const int64_t y = length - 1 - PositionToWidePixel(origin, length);
    if (low <= y && y < high) {
      SelectPen(surface, kOriginPen, pen);
      DrawLine(surface, true, int(y));
    }
  }
  const CSubdivisions subdivisions(subdivCount, step, length);
  for (int direction : {+1, -1}) {
    const CAxisWalk walk(origin, step, direction);
    if (!walk.IsUsable()) continue;
    // q counts the pixels along the walk from the edge it starts at: it
    // grows with every step, and the walk ends at the first step past the
    // far edge. Columns grow with the position, rows fall.
    const int64_t last = length - 1;
    const bool flipped = rows == (direction > 0);
    const auto along = [&](double w) {
      const int64_t pixel = PositionToWidePixel(w, length);
      return direction > 0 ? pixel : last - pixel;
    };
    const auto draw = [&](int64_t q, EPen kind) {
      SelectPen(surface, kind, pen);
      DrawLine(surface, rows, int(flipped ? last - q : q));
    };
    // The update area along the walk.
    const int64_t qLow = flipped ? length - high : low;
    const int64_t qHigh = flipped ? length - low : high;
    const int64_t end = walk.FirstReaching([&](double w) { return along(w) >= length; });
    if (end == CAxisWalk::kNever) continue;
    int64_t k = walk.FirstReaching([&](double w) { return along(w) >= qLow; });
    if (IsDense(step * double(last))) {
      // Main lines closer than a pixel: one per pixel (none on the origin's),
      // and no subdivisions between them.
      const int64_t start = along(origin);
      for (; k != CAxisWalk::kNever && k < end; k = walk.NextPixelStep(k, along)) {
        const int64_t q = along(walk.At(k));
        if (q >= qHigh) break;
        if (q != start) draw(q, kMainPen);
      }
      continue;
    }
    // Each step: its subdivisions on the origin's side, then its main line;
    // past the far edge, the subdivisions that fall inside. A step whose
    // nearest subdivision lies beyond the area ends the walk.
    const int64_t reach = subdivisions.Reach();
    for (; k != CAxisWalk::kNever && k <= end; ++k) {
      const int64_t q = along(walk.At(k));
      if (q - reach >= qHigh) break;
      for (int64_t j = subdivisions.FirstFrom(1, q - qHigh + 1); j <= subdivisions.Count(); j = subdivisions.Next(j)) {
        const int64_t offset = subdivisions.Offset(j);
        if (q - offset < qLow) break;
        draw(q - offset, kSubdivPen);
      }
      if (k < end && q < qHigh) draw(q, kMainPen);
    }
  }
}

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : m_xAxis(xInfo), m_yAxis(yInfo), m_graphics(m_xAxis, m_yAxis) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid() { DisconnectGraphics(); }

CGUICurveGridViewer::CGUICurveGridViewer(IConstCaptureCurve& curve)
    : m_viewer(curve), m_graphics(m_viewer.GetXAxis(), m_viewer.GetYAxis()) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
