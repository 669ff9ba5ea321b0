// The grid of a display: vertical lines along an X axis and horizontal lines
// along a Y axis, each axis an origin line at its default position, main
// lines at every position step outward from it and subdivision lines between
// them. CGridGraphics draws it; CGUIGrid (GRID) follows two parameter
// descriptions through mappings of its own, CGUICurveGridViewer
// (CURVE_GRID) the x and y axes of a curve, so that it lines up with a curve
// graph of the same curve (its X lines stay vertical whatever the viewer's
// orientation, and it does not follow the curve's values).
//
// Drawing. The positions count of an axis is its visible positions count
// (fractional when zoomed), or one position per pixel on a continuous axis.
// With more than one position the step is d = 1 / (count - 1) and the lines
// are walked outward from the origin (AxisSteps.h): each step draws its
// subdivision lines (between it and the step before it, towards the origin),
// then its main line; past the last main line inside the widget only the
// subdivisions that fall inside are drawn. The Y origin line is drawn before
// the Y lines, the X origin line after everything else; the X origin line
// needs only one position, the Y one two. An origin that is not finite (a
// log axis whose default is 0) draws no lines on its axis.
//
// A draw costs in proportion to the pixels it updates, whatever the grid's
// size and counts: lines outside the region and the clip are passed over
// without being walked, subdivisions that fall on one pixel are drawn once,
// and where main lines lie closer than a pixel each pixel gets one main
// line and no subdivisions.
//
// The axes are not owned and must outlive the drawer. GUI thread only.
#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/ParamViewerConfig.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/lightwidgets/LightWidget.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGridGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Both kinds of lines shown, black and solid, no subdivisions.
  CGridGraphics(Controls::IParamViewerConfig& xAxis, Controls::IParamViewerConfig& yAxis);
  CGridGraphics(const CGridGraphics&) = delete;
  CGridGraphics& operator=(const CGridGraphics&) = delete;
  ~CGridGraphics() override;

  // Each setter redraws only when the value changed.
  void SetShowXLines(bool show);
  bool GetShowXLines() const { return m_showXLines; }
  void SetShowYLines(bool show);
  bool GetShowYLines() const { return m_showYLines; }
  void SetColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetColor() const { return m_color; }
  // Line styles of IDrawSurface::SetLineStyle.
  void SetPenStyle(int32_t style);
  int32_t GetPenStyle() const { return m_penStyle; }
  void SetOriginColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetOriginColor() const { return m_originColor; }
  void SetOriginPenStyle(int32_t style);
  int32_t GetOriginPenStyle() const { return m_originPenStyle; }
  void SetSubdivColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetSubdivColor() const { return m_subdivColor; }
  void SetSubdivPenStyle(int32_t style);
  int32_t GetSubdivPenStyle() const { return m_subdivPenStyle; }
  // Subdivision lines between two main lines; 0 or less for none.
  void SetXSubdivCount(int32_t count);
  int32_t GetXSubdivCount() const { return m_xSubdivCount; }
  void SetYSubdivCount(int32_t count);
  int32_t GetYSubdivCount() const { return m_ySubdivCount; }

  // How far the zoomed axes reach beyond the grid: (zoom - 1) times the
  // width (X axis) or the height (Y axis).
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a zoom change of either axis and after a size change.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

  // Only the lines inside the region's bounds and the surface's clip.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

 private:
  // Which colour and style the surface holds during a draw.
  enum EPen { kNoPen, kMainPen, kOriginPen, kSubdivPen };

  void NotifyExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  void SelectPen(Graphics::IDrawSurface& surface, EPen pen, EPen& current) const;
  // A vertical line at column at, or a horizontal one at row at, across the
  // whole grid.
  void DrawLine(Graphics::IDrawSurface& surface, bool row, int at) const;
  // The lines of one axis (rows: the Y axis's) that fall inside the area.
  void DrawLines(Graphics::IDrawSurface& surface, bool rows, double count, double origin, int32_t subdivCount,
                 const Core::C2DRectangle& area, EPen& pen) const;

  Controls::IParamViewerConfig& m_xAxis;
  Controls::IParamViewerConfig& m_yAxis;
  bool m_showXLines = true;
  bool m_showYLines = true;
  Graphics::CRGBColor m_color;
  int32_t m_penStyle = 0;
  Graphics::CRGBColor m_originColor;
  int32_t m_originPenStyle = 0;
  Graphics::CRGBColor m_subdivColor;
  int32_t m_subdivPenStyle = 0;
  mutable Core::CEventProvider m_extraPixelsChanged;
  int32_t m_xSubdivCount = 0;
  int32_t m_ySubdivCount = 0;
  Core::TCommand<CGridGraphics> m_extraPixelsCommand;
  Core::TCommand<CGridGraphics> m_invalidateCommand;
};

class CGUIGrid : public GUI::CLightWidget {
 public:
  // The descriptions shown until the mappings are connected to others; not
  // owned. The widget takes no mouse input.
  CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
  ~CGUIGrid() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CParamViewerConfig& GetXAxis() { return m_xAxis; }
  Controls::CParamViewerConfig& GetYAxis() { return m_yAxis; }
  CGridGraphics& GetGridGraphics() { return m_graphics; }

 private:
  Controls::CParamViewerConfig m_xAxis;
  Controls::CParamViewerConfig m_yAxis;
  CGridGraphics m_graphics;
};

class CGUICurveGridViewer : public GUI::CLightWidget {
 public:
  // curve: the curve whose axes are shown until the viewer is connected to
  // another; not owned. The widget takes no mouse input.
  explicit CGUICurveGridViewer(IConstCaptureCurve& curve);
  ~CGUICurveGridViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
  CGridGraphics& GetGridGraphics() { return m_graphics; }

 private:
  Controls::CCurveViewer m_viewer;
  CGridGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
