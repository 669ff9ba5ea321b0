#include "gui/skinwidgets/displays/Grid.h"

#include "gui/skinwidgets/displays/AxisSteps.h"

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
// pixels subdivision j lies from its main line.
class CSubdivisions {
 public:
  CSubdivisions(int32_t count, double step, int pixels)
      : m_count(count > 0 ? count : 0), m_step(step), m_span(double(pixels - 1)) {}
  int32_t Count() const { return m_count; }
  int Offset(int32_t j) const { return TruncatePixel(double(j) * m_step / double(m_count + 1) * m_span + 0.5); }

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

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  const Core::C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  surface.SaveState();
  surface.SetTextBackgroundTransparent(true);
  EPen pen = kNoPen;
  const double xCount = GridPositionsCount(m_xAxis, size.width);
  const double yCount = GridPositionsCount(m_yAxis, size.height);
  const double xOrigin = m_xAxis.GetDefaultPosition(false);
  const double yOrigin = m_yAxis.GetDefaultPosition(false);
  const bool xLines = m_showXLines && std::isfinite(xOrigin);
  if (xLines && xCount > 1.0) DrawXLines(surface, xCount, xOrigin, pen);
  if (m_showYLines && std::isfinite(yOrigin) && yCount > 1.0) DrawYLines(surface, yCount, yOrigin, pen);
  if (xLines && xCount > 0.0) {
    SelectPen(surface, kOriginPen, pen);
    const int x = PositionToColumn(xOrigin, size.width);
    surface.DrawLine(C2DPoint(x, 0), C2DPoint(x, size.height));
  }
  surface.RestoreState();
}

void CGridGraphics::DrawXLines(Graphics::IDrawSurface& surface, double count, double origin, EPen& pen) const {
  const int width = GetSize().width;
  const int height = GetSize().height;
  const double step = 1.0 / (count - 1.0);
  const CSubdivisions subdivisions(m_xSubdivCount, step, width);
  const int n = subdivisions.Count();
  auto column = [width](double w) { return PositionToColumn(w, width); };
  auto line = [&surface, height](int x) { surface.DrawLine(C2DPoint(x, 0), C2DPoint(x, height)); };
  // Each step: its subdivisions on the origin's side (side -1 to the left),
  // then its main line.
  auto drawStep = [&](int c, int side) {
    if (n > 0) {
      SelectPen(surface, kSubdivPen, pen);
      for (int32_t j = 1; j <= n; ++j) line(c + side * subdivisions.Offset(j));
    }
    SelectPen(surface, kMainPen, pen);
    line(c);
  };
  // Past the last main line: the subdivisions that fall inside.
  auto drawRest = [&](int c, int side) {
    for (int32_t j = 1; j <= n; ++j) {
      const int x = c + side * subdivisions.Offset(j);
      if (x < 0 || x >= width) continue;
      SelectPen(surface, kSubdivPen, pen);
      line(x);
    }
  };

  const CAxisWalk right(origin, step, +1);
  if (right.IsUsable()) {
    const int64_t end = right.FirstReaching([&](double w) { return column(w) >= width; });
    if (end != CAxisWalk::kNever) {
      const int64_t first = right.FirstReaching([&](double w) { return column(w) >= 0; });
      for (int64_t k = first; k < end; ++k) drawStep(column(right.At(k)), -1);
      drawRest(column(right.At(end)), -1);
    }
  }
  const CAxisWalk left(origin, step, -1);
  if (left.IsUsable()) {
    const int64_t end = left.FirstReaching([&](double w) { return column(w) < 0; });
    if (end != CAxisWalk::kNever) {
      const int64_t first = left.FirstReaching([&](double w) { return column(w) < width; });
      for (int64_t k = first; k < end; ++k) drawStep(column(left.At(k)), +1);
      drawRest(column(left.At(end)), +1);
    }
  }
}

void CGridGraphics::DrawYLines(Graphics::IDrawSurface& surface, double count, double origin, EPen& pen) const {
  const int width = GetSize().width;
  const int height = GetSize().height;
  const double step = 1.0 / (count - 1.0);
  const CSubdivisions subdivisions(m_ySubdivCount, step, height);
  const int n = subdivisions.Count();
  auto row = [height](double w) { return PositionToRow(w, height); };
  auto line = [&surface, width](int y) { surface.DrawLine(C2DPoint(0, y), C2DPoint(width, y)); };
  // Each step: its subdivisions on the origin's side (side +1 below it),
  // then its main line.
  auto drawStep = [&](int r, int side) {
    if (n > 0) {
      SelectPen(surface, kSubdivPen, pen);
      for (int32_t j = 1; j <= n; ++j) line(r + side * subdivisions.Offset(j));
    }
    SelectPen(surface, kMainPen, pen);
    line(r);
  };
  auto drawRest = [&](int r, int side) {
    for (int32_t j = 1; j <= n; ++j) {
      const int y = r + side * subdivisions.Offset(j);
      if (y < 0 || y >= height) continue;
      SelectPen(surface, kSubdivPen, pen);
      line(y);
    }
  };

  SelectPen(surface, kOriginPen, pen);
  line(row(origin));
  const CAxisWalk up(origin, step, +1);
  if (up.IsUsable()) {
    const int64_t end = up.FirstReaching([&](double w) { return row(w) < 0; });
    if (end != CAxisWalk::kNever) {
      const int64_t first = up.FirstReaching([&](double w) { return row(w) < height; });
      for (int64_t k = first; k < end; ++k) drawStep(row(up.At(k)), +1);
      drawRest(row(up.At(end)), +1);
    }
  }
  const CAxisWalk down(origin, step, -1);
  if (down.IsUsable()) {
    const int64_t end = down.FirstReaching([&](double w) { return row(w) >= height; });
    if (end != CAxisWalk::kNever) {
      const int64_t first = down.FirstReaching([&](double w) { return row(w) >= 0; });
      for (int64_t k = first; k < end; ++k) drawStep(row(down.At(k)), -1);
      drawRest(row(down.At(end)), -1);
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
