// The curve graph: a captured curve y = f(x), such as the scope's "Waveform"
// and "Histogram", drawn in a rectangle. CCurveGraphics samples the curve
// through a curve viewer (its x and y display mappings) and draws it as one
// polyline or as bars from the y axis's default position, with integer or
// anti-aliased coordinates, horizontally (x to the right, values upwards) or
// vertically (x downwards, values to the right). CGUICurveViewer is the light
// widget that owns the viewer and the drawer; it lets the pointer through to
// what lies below.
//
// Sampling. On a continuous x axis the graph takes n = trunc(L * rate + 0.5)
// samples (single precision; L the width, the height when vertical), one
// every 1 / rate pixels; on an x axis with p >= 2 visible positions it takes
// p samples, the first on the first pixel and the last on the last. Sample
// positions grow by repeated addition of the step; a polyline whose last
// sample lies before the last pixel is closed by a line to the curve at
// x position 1. Bars run while the sample lies within L, and the integer
// bars ask the curve at the rounded pixel. At most kMaxCurveSamples samples
// are taken: past that the step widens so that they still span the graph.
// A rate that is not above 0 (NaN included) draws nothing on a continuous
// axis, as do fewer than two samples.
//
// A sample whose position is not finite is left out: it ends the current
// polyline (the next finite sample starts another) and draws no bar.
// Coordinates are held within a million pixels of the origin.
//
// A draw takes only the samples whose pixels can reach into the part it
// updates (two pixels of margin), so that it costs in proportion to that
// part, whatever the graph's size.
//
// Drawing goes straight into a surface whose pixels are in memory; any other
// surface gets the part redrawn through a cleared 32-bit offscreen (reused
// while the size stays), blended at opacity 255, so what lies outside the
// curve stays as it was.
#pragma once

#include "datamodel/controls/CurveViewer.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/PictureBudget.h"
#include "gui/lightwidgets/LightWidget.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CCurveGraphics : public Graphics::C2DGraphicsBase {
 public:
  static constexpr int kMaxCurveSamples = 1048576;

  // Black, solid, a polyline, one sample per pixel, not anti-aliased. The
  // viewer is not owned and must outlive the drawer.
  explicit CCurveGraphics(Controls::ICurveViewer& viewer);
  CCurveGraphics(const CCurveGraphics&) = delete;
  CCurveGraphics& operator=(const CCurveGraphics&) = delete;
  ~CCurveGraphics() override;

  // Each setter redraws only when the value changed (a NaN rate always
  // counts as a change).
  void SetColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetColor() const { return m_color; }
  // Line styles of IDrawSurface::SetLineStyle.
  void SetPenStyle(int32_t style);
  int32_t GetPenStyle() const { return m_penStyle; }
  void SetBarGraph(bool barGraph);
  bool IsBarGraph() const { return m_barGraph != 0; }
  // Curve samples per pixel along the curve's x direction.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return m_sampleRate; }
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }

  // How far the zoomed curve reaches beyond the graph: (zoom - 1) times the
  // width (x axis) or the height (y axis).
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a zoom change of either axis and after a size change.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // Within two pixels of the curve across it, or, for bars, between the
  // bar's end (included) and the origin.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return true; }

 private:
  // The samples of one draw: count and the step along the width and along
  // the height; nothing is drawn unless count > 1 and both steps are above 0.
  struct CSampling {
    int count = 0;
    double xStep = 0.0;
    double yStep = 0.0;
  };

  void NotifyExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  CSampling GetSampling(const Core::C2DSize& size) const;
  // The curve's y position at x position u, not clamped.
  double PositionAt(double u) const { return m_viewer->GetYPositionAt(u, false); }
  // The y axis's default position, not clamped: the bars' origin.
  double OriginPosition() const { return m_viewer->GetYAxis().GetDefaultPosition(false); }

  // The samples a draw takes of count samples q = 0, step, 2 step ...: those
  // from first to last, whose pixels can reach into the part drawn (bars run
  // to the graph's end at most, whatever count).
  struct CSampleRun {
    int count = 0;
    double step = 0.0;
    int64_t first = 0;
    int64_t last = 0;
  };

  // The eight variants, by anti-alias, bar graph and orientation.
  void DrawCurve(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawVerticalCurve(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawBarGraph(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawVerticalBarGraph(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawCurveAntiAliased(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawVerticalCurveAntiAliased(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawBarGraphAntiAliased(Graphics::IDrawSurface& surface, const CSampleRun& run) const;
  void DrawVerticalBarGraphAntiAliased(Graphics::IDrawSurface& surface, const CSampleRun& run) const;

  // The polyline variants: the run's samples along an axis of length
  // pixels; toPoint(q, v, point) makes the point of the sample at q whose
  // curve position is v (finite).
  template <class Point, class ToPoint>
  void DrawSampledPolyline(Graphics::IDrawSurface& surface, const CSampleRun& run, int length,
                           ToPoint toPoint) const;

  Controls::ICurveViewer* m_viewer;
  Graphics::CRGBColor m_color;
  int32_t m_penStyle = 0;
  int32_t m_barGraph = 0;
  mutable Core::CEventProvider m_extraPixelsChanged;
  float m_sampleRate = 1.0f;
  bool m_antiAlias = false;
  Graphics::CDIBBitmap m_offscreen{Core::C2DSize(0, 0), 32};
  // Keeps the offscreen for the next draw while the budget holds it.
  Graphics::CKeptPictureAccount m_offscreenAccount;
  Core::TCommand<CCurveGraphics> m_extraPixelsCommand;
  Core::TCommand<CCurveGraphics> m_invalidateCommand;
};

class CGUICurveViewer : public GUI::CLightWidget {
 public:
  // curve: the curve shown until the viewer is connected to another; not
  // owned. The widget takes no mouse input.
  explicit CGUICurveViewer(IConstCaptureCurve& curve);
  ~CGUICurveViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
  CCurveGraphics& GetCurveGraphics() { return m_graphics; }

 private:
  Controls::CCurveViewer m_viewer;
  CCurveGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
