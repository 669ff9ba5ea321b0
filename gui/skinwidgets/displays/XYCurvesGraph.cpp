/*
 * Plots one curve against another: both are sampled at the same t from 0 to 1, the first giving
 * the horizontal position and the second the vertical one. Draw settles the visible area and the
 * surface to draw on, then hands DrawPlot a function that turns positions into whole or fractional
 * pixels. DrawPlot collects the finite samples and draws them as lines or dots. A change in either
 * viewer redraws the plot.
 */
#include "gui/skinwidgets/displays/XYCurvesGraph.h"

#include "graphics/images/ScratchPictures.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"
#include "gui/skinwidgets/displays/PlotPoints.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::IDrawSurface;

// The viewers are kept by address and not owned; they must outlive this object, whose destructor
// still unregisters from them. Zoom and size share one command because the extra pixels depend on
// both.
CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : m_xViewer(&xViewer),
      m_yViewer(&yViewer),
      m_extraPixelsCommand(this, &CXYCurvesGraphics::NotifyExtraPixelsChanged),
      m_invalidateCommand(this, &CXYCurvesGraphics::Invalidate) {
  xViewer.GetZoomChangedEvent().AppendListener(m_extraPixelsCommand);
  yViewer.GetZoomChangedEvent().AppendListener(m_extraPixelsCommand);
  GetSizeChangedEvent().AppendListener(m_extraPixelsCommand);
  xViewer.GetChangedEvent().AppendListener(m_invalidateCommand);
  yViewer.GetChangedEvent().AppendListener(m_invalidateCommand);
}

CXYCurvesGraphics::~CXYCurvesGraphics() {
  m_xViewer->GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_yViewer->GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
  GetSizeChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_xViewer->GetChangedEvent().RemoveListener(m_invalidateCommand);
  m_yViewer->GetChangedEvent().RemoveListener(m_invalidateCommand);
}

void CXYCurvesGraphics::SetColor(const Graphics::CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

void CXYCurvesGraphics::SetPenStyle(int32_t style) {
  if (style == m_penStyle) return;
  m_penStyle = style;
  Invalidate();
}

void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style) {
  if (style == m_graphStyle) return;
  m_graphStyle = style;
  Invalidate();
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias) return;
  m_antiAlias = antiAlias;
  Invalidate();
}

// Any count is stored as given; Draw caps it at kMaxXYPoints and draws nothing for 1 or less.
void CXYCurvesGraphics::SetPositionsCount(int32_t count) {
  if (count == m_positionsCount) return;
  m_positionsCount = count;
  Invalidate();
}

double CXYCurvesGraphics::GetXExtraPixels() const {
  return (m_xViewer->GetYAxis().GetZoom() - 1.0) * GetSize().width;
}

double CXYCurvesGraphics::GetYExtraPixels() const {
  return (m_yViewer->GetYAxis().GetZoom() - 1.0) * GetSize().height;
}

void CXYCurvesGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const C2DRectangle area = GetVisibleArea(surface, region, size);
  if (area.width <= 0 || area.height <= 0) return;
  const int count = m_positionsCount < kMaxXYPoints ? m_positionsCount : kMaxXYPoints;
  // DrawPlot divides by count - 1, so it needs at least two samples.
  if (count <= 1) return;

  const C2DPoint origin(area.x, area.y);
  const C2DSize areaSize(area.width, area.height);
  IDrawSurface* target = &surface;
  // Declared before the off-screen surface so that the picture is destroyed after the surface that
  // draws into it.
  std::optional<Graphics::CKeptOrScratchPicture> picture;
  std::unique_ptr<IDrawSurface> offscreen;
  if (!HasPixelMemory(surface)) {
    picture.emplace(m_offscreenAccount, m_offscreen, areaSize, Graphics::CKeptOrScratchPicture::kAtLeastSize);
    offscreen.reset(OpenOffscreen(picture->Get(), surface, area));
    if (!offscreen) return;
    // The present background is copied in first, since the whole rectangle is put back at the end
    // and would otherwise cover what lies around the plot.
    offscreen->CopySurface(surface, origin, origin, areaSize);
    target = offscreen.get();
  }

  // Colour, line style and text background are set on what may be the caller's own surface, so its
  // state is restored after the plot.
  target->SaveState();
  target->SetTextBackgroundTransparent(true);
  target->SetColor(m_color);
  target->SetLineStyle(m_penStyle);
  if (m_antiAlias) {
    const double right = size.width - 1, bottom = size.height - 1;
    DrawPlot<C2DFloatPoint>(*target, count, [right, bottom](double x, double y) {
      return C2DFloatPoint(ToPlotFloat(x * right), ToPlotFloat(bottom - y * bottom));
    });
  } else {
    const int right = size.width - 1, bottom = size.height - 1;
    DrawPlot<C2DPoint>(*target, count, [right, bottom](double x, double y) {
      // The height is rounded before it is turned over: with 200 rows, y = 0.5 gives 199 - 100 =
      // row 99, where turning over first would give 100.
      return C2DPoint(RoundToPixel(x * right), bottom - RoundToPixel(y * bottom));
    });
  }
  target->RestoreState();

  if (offscreen) {
    // The surface is released before its picture is read. The picture's pixel (0, 0) corresponds
    // to the corner of the visible area, not of the whole plot.
    offscreen.reset();
    surface.DrawBitmap(picture->Get(), C2DPoint(0, 0), origin, areaSize);
  }
}

template <class Point, class ToPoint>
void CXYCurvesGraphics::DrawPlot(IDrawSurface& surface, int count, ToPoint toPoint) const {
  std::vector<Point> points(static_cast<size_t>(count));
  const bool curve = m_graphStyle == kGraphCurve;
  // Five samples give a step of 0.25, so t runs 0, 0.25, 0.5, 0.75, 1.
  const double step = 1.0 / (count - 1);
  double t = 0.0;
  // Points kept so far; a curve draws them in runs of finite points, dots
  // leave the others out.
  int kept = 0;
  // Index of the first point of the run still open; points before it have been drawn.
  int start = 0;
  for (int k = 0; k < count; ++k, t += step) {
    const double x = m_xViewer->GetYPositionAt(t, false);
    const double y = m_yViewer->GetYPositionAt(t, false);
    // One non-finite coordinate drops the whole sample, so toPoint never receives a NaN to
    // convert.
    if (std::isfinite(x) && std::isfinite(y)) {
      points[kept++] = toPoint(x, y);
    } else if (curve) {
      // Finite, finite, NaN, finite draws a line of two points here and leaves the last as a run
      // of its own. A second NaN in a row finds kept equal to start and draws nothing.
      DrawPolylineRun(surface, points.data() + start, kept - start);
      start = kept;
    }
  }
  if (curve) {
    // The last run has no non-finite sample to close it, so it is drawn here.
    DrawPolylineRun(surface, points.data() + start, kept - start);
  } else if (kept > 0) {
    surface.DrawPoints(points.data(), kept);
  }
}

// The graphics registers with both viewers as it is built, so they must stay declared before it.
CXYCurvesViewer::CXYCurvesViewer(IConstCaptureCurve& xCurve, IConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve), m_graphics(m_xViewer, m_yViewer) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
