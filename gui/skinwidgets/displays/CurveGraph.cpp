/*
 * Draws a curve's value over position as a polyline or as bars from an origin line, lying or
 * upright, in whole or fractional pixels. Draw takes the sample spacing from GetSampling, turns
 * the visible area into a range of sample indices and hands that run to the drawing method for the
 * current mode. The polyline methods share DrawSampledPolyline and differ in how they map a sample
 * to a point, while the bar methods walk the run themselves. HitTest evaluates the curve directly
 * at the point asked about, without the sampling.
 */
#include "gui/skinwidgets/displays/CurveGraph.h"

#include "graphics/images/ScratchPictures.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"
#include "gui/skinwidgets/displays/PlotPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer)
    : m_viewer(&viewer),
      m_extraPixelsCommand(this, &CCurveGraphics::NotifyExtraPixelsChanged),
      m_invalidateCommand(this, &CCurveGraphics::Invalidate) {
  viewer.GetChangedEvent().AppendListener(m_invalidateCommand);
  viewer.GetZoomChangedEvent().AppendListener(m_extraPixelsCommand);
  // The extra pixels depend on both the zoom and this object's size, so both events run the same
  // command.
  GetSizeChangedEvent().AppendListener(m_extraPixelsCommand);
}

// Takes back each registration of the constructor, so the viewer must still exist here.
CCurveGraphics::~CCurveGraphics() {
  m_viewer->GetChangedEvent().RemoveListener(m_invalidateCommand);
  m_viewer->GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
  GetSizeChangedEvent().RemoveListener(m_extraPixelsCommand);
}

// Like the setters below, returns early on an unchanged value to spare a repaint.
void CCurveGraphics::SetColor(const Graphics::CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

void CCurveGraphics::SetPenStyle(int32_t style) {
  if (style == m_penStyle) return;
  m_penStyle = style;
  Invalidate();
}

void CCurveGraphics::SetBarGraph(bool barGraph) {
  if (int32_t{barGraph} == m_barGraph) return;
  m_barGraph = barGraph;
  Invalidate();
}

void CCurveGraphics::SetSampleRate(float rate) {
  if (rate == m_sampleRate) return;
  m_sampleRate = rate;
  Invalidate();
}

void CCurveGraphics::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias) return;
  m_antiAlias = antiAlias;
  Invalidate();
}

// The length by which the zoomed axis exceeds the widget: zoom 3 on a width of 200 gives 400, zoom
// 1 gives 0.
double CCurveGraphics::GetXExtraPixels() const { return (m_viewer->GetXAxis().GetZoom() - 1.0) * GetSize().width; }

double CCurveGraphics::GetYExtraPixels() const { return (m_viewer->GetYAxis().GetZoom() - 1.0) * GetSize().height; }

CCurveGraphics::CSampling CCurveGraphics::GetSampling(const C2DSize& size) const {
  CSampling sampling;
  const float rate = m_sampleRate;
  // A rate of 0.5 samples per pixel puts samples 2 pixels apart. A rate of 0 gives a step of 0
  // instead of a division by zero, and Draw rejects such a step on a continuous axis.
  sampling.xStep = sampling.yStep = rate != 0.0f ? double(1.0f / rate) : 0.0;
  const double visible = m_viewer->GetXAxis().GetVisiblePositionsCount();
  // Written as a negation so that a NaN leaves here too.
  if (!(visible > -2.0)) return sampling;
  // Held to the limit before truncating, so the later conversion to int stays in range.
  const double positions = visible >= kMaxCurveSamples ? double(kMaxCurveSamples) : std::trunc(visible);
  if (positions == -1.0) {
    // A continuous axis: rate samples per pixel.
    const int length = m_viewer->IsVertical() ? size.height : size.width;
    // A length of 300 at rate 0.5 gives 150.5, hence 150 samples. Past the limit the count stays
    // at kMaxCurveSamples and the step widens, so the samples still span the whole length.
    const float count = float(length) * rate + 0.5f;
    if (count >= float(kMaxCurveSamples) + 1.0f) {
      sampling.count = kMaxCurveSamples;
      sampling.xStep = sampling.yStep = double(length) / kMaxCurveSamples;
    } else if (count >= 1.0f) {
      sampling.count = int(count);
    }
  } else if (positions >= 2.0) {
    // The axis's positions, from the first pixel to the last.
    sampling.count = int(positions);
    // 5 positions on a width of 201 lie 50 pixels apart, the last on pixel 200. The count is at
    // least 2 here, so the divisor is never 0.
    sampling.xStep = double(size.width - 1) / (sampling.count - 1);
    sampling.yStep = double(size.height - 1) / (sampling.count - 1);
  }
  return sampling;
}

void CCurveGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const C2DRectangle area = GetVisibleArea(surface, region, size);
  if (area.width <= 0 || area.height <= 0) return;
  const CSampling sampling = GetSampling(size);
  // Stated as what must hold, so NaN steps are turned away as well. The divisions by run.step
  // below rely on it.
  if (!(sampling.xStep > 0.0 && sampling.count > 1 && sampling.yStep > 0.0)) return;

  IDrawSurface* target = &surface;
  std::optional<Graphics::CKeptOrScratchPicture> picture;
  std::unique_ptr<IDrawSurface> offscreen;
  // A surface without pixel memory is not drawn on directly: the visible area is drawn in an
  // offscreen picture and copied over at the end.
  if (!HasPixelMemory(surface)) {
    const C2DSize areaSize(area.width, area.height);
    picture.emplace(m_offscreenAccount, m_offscreen, areaSize, Graphics::CKeptOrScratchPicture::kAtLeastSize);
    offscreen.reset(OpenOffscreen(picture->Get(), surface, area));
    if (!offscreen) return;
    offscreen->SaveState();
    // A kept picture can still hold an earlier draw. Only the part used now is cleared, as the
    // picture may be larger.
    Graphics::ClearPart(picture->Get(), areaSize);
    target = offscreen.get();
  }

  target->SetTextBackgroundTransparent(true);
  target->SetColor(m_color);
  target->SetLineStyle(m_penStyle);
  const bool vertical = m_viewer->IsVertical();
  CSampleRun run;
  run.count = sampling.count;
  run.step = vertical ? sampling.yStep : sampling.xStep;
  // The samples within two pixels of the part drawn along the samples' axis.
  const double low = vertical ? area.y : area.x;
  const double high = low + (vertical ? area.height : area.width);
  // For an area from 100 to 150 and a step of 4, first is floor(98 / 4) = 24 and last is ceil(152
  // / 4) = 38. Samples on both sides of the area are thus included, and with them the lines that
  // cross its edges.
  const double first = std::floor((low - 2.0) / run.step), last = std::ceil((high + 2.0) / run.step);
  // Bounds the indices before they become integers, since converting a double beyond the 64-bit
  // range is undefined.
  constexpr double kLastIndex = 4.0e18;
  run.first = first <= 0.0 ? 0 : first >= kLastIndex ? int64_t(kLastIndex) : int64_t(first);
  run.last = last <= 0.0 ? 0 : last >= kLastIndex ? int64_t(kLastIndex) : int64_t(last);
  if (m_antiAlias) {
    if (m_barGraph) {
      vertical ? DrawVerticalBarGraphAntiAliased(*target, run) : DrawBarGraphAntiAliased(*target, run);
    } else {
      vertical ? DrawVerticalCurveAntiAliased(*target, run) : DrawCurveAntiAliased(*target, run);
    }
  } else {
    if (m_barGraph) {
      vertical ? DrawVerticalBarGraph(*target, run) : DrawBarGraph(*target, run);
    } else {
      vertical ? DrawVerticalCurve(*target, run) : DrawCurve(*target, run);
    }
  }

  if (offscreen) {
    // The state saved above is restored and the offscreen surface closed before its picture is
    // drawn to the real surface.
    offscreen->RestoreState();
    offscreen.reset();
    surface.DrawBitmap(picture->Get(), C2DPoint(0, 0), C2DPoint(area.x, area.y), C2DSize(area.width, area.height), 255);
  }
}

// Collects the points of consecutive finite samples and draws them as one polyline, starting a new
// one after each sample without a finite value, so that gaps in the curve stay open.
template <class Point, class ToPoint>
void CCurveGraphics::DrawSampledPolyline(IDrawSurface& surface, const CSampleRun& run, int length,
                                         ToPoint toPoint) const {
  // The run's samples, the last one at least (whose line to the curve's end
  // may reach into the part drawn): points[k] is sample first + k.
  const int64_t firstSample = std::min<int64_t>(run.first, run.count - 1);
  // With 150 samples and a run of 24 to 38 this is 15. A run wholly past the end still gives 1,
  // the last sample.
  const int count = int(std::min<int64_t>(run.last, run.count - 1) - firstSample + 1);
  const bool lastSample = run.last >= run.count - 1;
  std::vector<Point> points(static_cast<size_t>(count));
  const double step = run.step;
  double q = AddedPosition(0.0, step, firstSample);
  double last = q;
  // The first point of the current run of finite samples.
  int start = 0;
  for (int k = 0; k < count; ++k) {
    const double v = PositionAt(NormalizedSamplePosition(q, length));
    if (std::isfinite(v)) {
      points[k] = toPoint(q, v);
    } else {
      // If sample 5 is the first without a value, points 0 to 4 are drawn and the next polyline
      // starts at 6. Gaps in a row give a length of 0.
      DrawPolylineRun(surface, points.data() + start, k - start);
      start = k + 1;
    }
    last = q;
    q += step;
  }
  // A last sample before the last pixel is joined to the curve's end.
  Point end;
  bool closed = false;
  // 150 samples 2 pixels apart end at 298, so on a width of 300 a line to pixel 299 is missing.
  // start < count tells that the last sample was finite; otherwise there is no point to join.
  if (lastSample && length - 1 > last && start < count) {
    const double v = PositionAt(1.0);
    if (std::isfinite(v)) {
      end = toPoint(double(length - 1), v);
      closed = true;
    }
  }
  // A single point left over is skipped when the closing line starts from it anyway.
  if (count - start > 1 || !closed) DrawPolylineRun(surface, points.data() + start, count - start);
  if (closed) surface.DrawLine(points[count - 1], end);
}

void CCurveGraphics::DrawCurve(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const int bottom = size.height - 1;
  DrawSampledPolyline<C2DPoint>(surface, run, size.width, [bottom](double q, double v) {
    // Rows count downwards while values grow upwards: on a height of 101, v = 0.25 falls on row
    // 75.
    return C2DPoint(RoundToPixel(q), bottom - RoundToPixel(v * bottom));
  });
}

void CCurveGraphics::DrawVerticalCurve(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const int right = size.width - 1;
  DrawSampledPolyline<C2DPoint>(surface, run, size.height, [right](double q, double v) {
    // Samples run down the rows and values grow to the right, so nothing is mirrored here.
    return C2DPoint(RoundToPixel(v * right), RoundToPixel(q));
  });
}

void CCurveGraphics::DrawCurveAntiAliased(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const double bottom = size.height - 1;
  DrawSampledPolyline<C2DFloatPoint>(surface, run, size.width, [bottom](double q, double v) {
    // Same mapping as DrawCurve, but the coordinates keep their fractions.
    return C2DFloatPoint(ToPlotFloat(q), ToPlotFloat(bottom - v * bottom));
  });
}

void CCurveGraphics::DrawVerticalCurveAntiAliased(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const double right = size.width - 1;
  DrawSampledPolyline<C2DFloatPoint>(surface, run, size.height, [right](double q, double v) {
    return C2DFloatPoint(ToPlotFloat(v * right), ToPlotFloat(q));
  });
}

void CCurveGraphics::DrawBarGraph(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const int bottom = size.height - 1;
  const double d = OriginPosition();
  if (!std::isfinite(d)) return;
  const int origin = bottom - RoundToPixel(d * bottom);
  double q = AddedPosition(0.0, run.step, run.first);
  // The walk ends at the widget's edge or at run.last; run.count plays no part for bars. The
  // increments sit in the loop head so that a skipped sample still advances q.
  for (int64_t k = run.first; k <= run.last && q < size.width; ++k, q += run.step) {
    const int column = RoundToPixel(q);
    // The value is read at the rounded column, not at q, so a bar shows the curve at the column it
    // stands on, as HitTest reads it.
    const double v = PositionAt(NormalizedSamplePosition(column, size.width));
    if (!std::isfinite(v)) continue;
    const int row = bottom - RoundToPixel(v * bottom);
    // On a height of 101 with the origin at 0.5, v = 0.75 gives a bar from row 50 to row 25. A
    // value on the origin gives no bar.
    if (row != origin) surface.DrawLine(C2DPoint(column, origin), C2DPoint(column, row));
  }
}

void CCurveGraphics::DrawVerticalBarGraph(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const int right = size.width - 1;
  const double d = OriginPosition();
  if (!std::isfinite(d)) return;
  const int origin = RoundToPixel(d * right);
  double q = AddedPosition(0.0, run.step, run.first);
  // Mirrors DrawBarGraph with q running down the rows and the bars lying sideways from the origin
  // column.
  for (int64_t k = run.first; k <= run.last && q < size.height; ++k, q += run.step) {
    const int row = RoundToPixel(q);
    const double v = PositionAt(NormalizedSamplePosition(row, size.height));
    if (!std::isfinite(v)) continue;
    const int column = RoundToPixel(v * right);
    if (column != origin) surface.DrawLine(C2DPoint(origin, row), C2DPoint(column, row));
  }
}

void CCurveGraphics::DrawBarGraphAntiAliased(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const double bottom = size.height - 1;
  const double d = OriginPosition();
  if (!std::isfinite(d)) return;
  const float origin = ToPlotFloat(bottom - d * bottom);
  double q = AddedPosition(0.0, run.step, run.first);
  for (int64_t k = run.first; k <= run.last && q < size.width; ++k, q += run.step) {
    const float x = static_cast<float>(q);
    // Unlike in the whole-pixel version, the value is read at the unrounded x, where the bar is
    // drawn.
    const double v = PositionAt(NormalizedSamplePosition(x, size.width));
    if (!std::isfinite(v)) continue;
    const float y = ToPlotFloat(bottom - v * bottom);
    if (y != origin) surface.DrawLine(C2DFloatPoint(x, origin), C2DFloatPoint(x, y));
  }
}

void CCurveGraphics::DrawVerticalBarGraphAntiAliased(IDrawSurface& surface, const CSampleRun& run) const {
  const C2DSize size = GetSize();
  const double right = size.width - 1;
  const double d = OriginPosition();
  if (!std::isfinite(d)) return;
  const float origin = ToPlotFloat(d * right);
  double q = AddedPosition(0.0, run.step, run.first);
  for (int64_t k = run.first; k <= run.last && q < size.height; ++k, q += run.step) {
    const float y = static_cast<float>(q);
    const double v = PositionAt(NormalizedSamplePosition(y, size.height));
    if (!std::isfinite(v)) continue;
    const float x = ToPlotFloat(v * right);
    // Compares unrounded floats, so even a bar shorter than a pixel is drawn.
    if (x != origin) surface.DrawLine(C2DFloatPoint(origin, y), C2DFloatPoint(x, y));
  }
}

bool CCurveGraphics::HitTest(const C2DPoint& point) const {
  const C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return false;
  // The horizontal rule; a vertical graph exchanges the roles of x and y,
  // and its values grow to the right where a horizontal graph's grow upwards.
  const bool vertical = m_viewer->IsVertical();
  const int along = vertical ? point.y : point.x;
  const int across = vertical ? point.x : point.y;
  const int breadth = (vertical ? size.width : size.height) - 1;
  const double v = PositionAt(NormalizedSamplePosition(along, vertical ? size.height : size.width));
  if (!std::isfinite(v)) return false;
  // Mirrored only for a horizontal graph, where row 0 is the top: v = 0.25 over a breadth of 100
  // gives 75.
  const int curve = RoundToPixel((vertical ? v : 1.0 - v) * breadth);
  // Four pixels across count as a hit: for a curve at 75 these are 73 to 76.
  if (!m_barGraph) return curve - 2 <= across && across < curve + 2;
  const double d = OriginPosition();
  if (!std::isfinite(d)) return false;
  const int origin = RoundToPixel((vertical ? d : 1.0 - d) * breadth);
  // The side of the origin decides which way the bar must reach. With the origin at 50, a curve at
  // 25 is hit from 25 to 49 and one at 75 from 50 to 75.
  return across < origin ? across > curve - 1 : across < curve + 1;
}

// m_graphics listens to m_viewer's events from its constructor to its destructor, so m_viewer must
// be constructed before it and destroyed after it.
CGUICurveViewer::CGUICurveViewer(IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
