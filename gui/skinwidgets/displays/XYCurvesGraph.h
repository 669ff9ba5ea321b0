// The XY curves graph: one curve plotted against another. A common
// parameter t runs from 0 to 1 in positions-count steps (repeated addition
// of 1 / (count - 1)); at each t the X curve's value position gives the
// horizontal place of a point and the Y curve's the vertical one, both asked
// at x position t of their own viewers, unclamped. The points are drawn as
// dots or, in the curve style, joined in the order of t. The plot's
// horizontal extent is thus the X curve's value axis and its vertical extent
// the Y curve's; the curves' x axes only map t to each curve's argument.
//
// A point whose position is not finite is left out (a curve continues with
// a new polyline after it); coordinates are held within a million pixels of
// the origin; at most kMaxXYPoints points are drawn. A graph of no width or
// height draws nothing. A surface whose pixels are not in memory gets the
// part redrawn through a 32-bit offscreen (reused while the size stays)
// holding a copy of what was there plus the points, put back opaquely.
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

class CXYCurvesGraphics : public Graphics::C2DGraphicsBase {
 public:
  // The skin's "Dots;Curve"; any value other than kGraphCurve draws dots.
  enum EGraphStyle : int32_t { kGraphDots = 0, kGraphCurve = 1 };

  static constexpr int kMaxXYPoints = 65536;

  // Black, solid, dots, 1024 points, not anti-aliased. The viewers are not
  // owned and must outlive the drawer.
  CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
  CXYCurvesGraphics(const CXYCurvesGraphics&) = delete;
  CXYCurvesGraphics& operator=(const CXYCurvesGraphics&) = delete;
  ~CXYCurvesGraphics() override;

  // Each setter redraws only when the value changed.
  void SetColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetColor() const { return m_color; }
  void SetPenStyle(int32_t style);
  int32_t GetPenStyle() const { return m_penStyle; }
  void SetGraphStyle(EGraphStyle style);
  EGraphStyle GetGraphStyle() const { return m_graphStyle; }
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }
  // Fewer than two points draw nothing.
  void SetPositionsCount(int32_t count);
  int32_t GetPositionsCount() const { return m_positionsCount; }

  // (zoom - 1) times the width for the X curve's value axis, times the
  // height for the Y curve's.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a zoom change of either curve's axes and after a size change.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

 private:
  void NotifyExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  // count points at t = 0, 1 / (count - 1) ...; toPoint(x, y) makes the
  // point of the value positions x and y (finite).
  template <class Point, class ToPoint>
  void DrawPlot(Graphics::IDrawSurface& surface, int count, ToPoint toPoint) const;

  Controls::ICurveViewer* m_xViewer;
  Controls::ICurveViewer* m_yViewer;
  Graphics::CRGBColor m_color;
  int32_t m_penStyle = 0;
  EGraphStyle m_graphStyle = kGraphDots;
  mutable Core::CEventProvider m_extraPixelsChanged;
  bool m_antiAlias = false;
  int32_t m_positionsCount = 1024;
  Graphics::CDIBBitmap m_offscreen{Core::C2DSize(0, 0), 32};
  // Keeps the offscreen for the next draw while the budget holds it.
  Graphics::CKeptPictureAccount m_offscreenAccount;
  Core::TCommand<CXYCurvesGraphics> m_extraPixelsCommand;
  Core::TCommand<CXYCurvesGraphics> m_invalidateCommand;
};

class CXYCurvesViewer : public GUI::CLightWidget {
 public:
  // The curves shown until the viewers are connected to others; not owned.
  // The widget takes no mouse input.
  CXYCurvesViewer(IConstCaptureCurve& xCurve, IConstCaptureCurve& yCurve);
  ~CXYCurvesViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
  Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }
  CXYCurvesGraphics& GetXYCurvesGraphics() { return m_graphics; }

 private:
  Controls::CCurveViewer m_xViewer;
  Controls::CCurveViewer m_yViewer;
  CXYCurvesGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
