// The graduations of a display: the values of an axis written as text
// labels, one per position step, without tick lines. Each label is the
// axis's value at its position as any value of the axis's parameter reads
// (its value-to-text and unit, through a parameter text viewer on a label
// value that takes a copy of the axis's description at every draw).
// CGUIRulerGraphics draws them; CGUIRuler (RULER) labels a parameter
// description through a mapping of its own, CGUIXCurveRuler (CURVE_XSCALE)
// and CGUIYCurveRuler (CURVE_YSCALE) the x and y axes of a curve, so that
// they label a curve graph and a curve grid of the same curve (they do not
// follow the curve's values).
//
// Drawing. The positions count is the axis's visible positions count
// (fractional when zoomed), or the width on a continuous axis, a vertical
// ruler included; with more than one position the step is
// d = 1 / (count - 1). The origin's label (the axis's default position) is
// written first, then the labels of the steps walked outward from it
// (AxisSteps.h), those whose position lies in [-d/2, 1 + d/2]: labels at
// positions 0 and 1 are always written when they lie on the step grid. A
// label at position w starts at x = trunc(w L + 0.5) + m along a horizontal
// ruler, at y = H - trunc(w L + 0.5) - m down a vertical one (L the length
// less twice the margin m and one pixel), right-aligned against the right
// edge; centred labels move back by half their width (horizontal) or the
// whole ruler up by half the first label's height (vertical). An origin
// that is not finite (a log axis whose default is 0) writes no labels.
//
// A draw costs in proportion to the pixels it updates, whatever the ruler's
// size and positions count: labels are written only where they reach into
// the region and the clip, those whose anchors lie more than 512 pixels (or
// two origin labels) outside are passed over without being walked, and
// where steps lie closer than a pixel each pixel gets one label, the first
// of the walk (the origin's pixel none besides the origin's).
// Drawing leaves the surface's origin at the last label (the light widget
// restores the surface after its graphics draw).
//
// The axis is not owned and must outlive the drawer. GUI thread only.
#pragma once

#include "core/events/Command.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "datamodel/controls/ParamViewerConfig.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/lightwidgets/LightWidget.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Horizontal, no margin, centred labels in black in the default font.
  explicit CGUIRulerGraphics(Controls::IParamViewerConfig& axis);
  CGUIRulerGraphics(const CGUIRulerGraphics&) = delete;
  CGUIRulerGraphics& operator=(const CGUIRulerGraphics&) = delete;
  ~CGUIRulerGraphics() override;

  // Redraws only when the colour changed.
  void SetTextColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetTextColor() const { return m_labelDrawer.GetTextColor(); }
  // Always redraws.
  void SetFont(const Graphics::IFont& font);
  // Each redraws only when the value changed.
  void SetVertical(bool vertical);
  bool IsVertical() const { return m_vertical != 0; }
  // Pixels kept free at both ends of the labelled length.
  void SetMargin(int32_t margin);
  int32_t GetMargin() const { return m_margin; }
  void SetCentered(bool centered);
  bool IsCentered() const { return m_centered; }
  // Makes the ruler as high as one label in the current font (the width
  // stays); nothing when the label measures 0 high.
  void FitHeightToText();

  // The labels' text: its formatter's template and number format are the
  // skin's value-format attributes.
  Controls::CParamTextViewer& GetLabelText() { return m_labelText; }

  // Only the labels that reach into the region's bounds and the surface's
  // clip.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

 private:
  // Where a draw puts labels: the part of the ruler it updates, and how far
  // the surface's origin was moved down (a centred vertical ruler moves it
  // up).
  struct CLabelArea {
    Core::C2DRectangle visible;
    int shift = 0;
  };

  // Sets the label to the axis's value at position w and, when it reaches
  // into the area, moves the surface's origin from where the previous label
  // left it (at) to the label's top-left corner and draws it there.
  void DrawLabel(Graphics::IDrawSurface& surface, double w, const CLabelArea& area, Core::C2DPoint& at);
  // The top-left corner of the current label at position w.
  Core::C2DPoint LabelCorner(double w) const;
  // The labelled length L: the length less twice the margin and one pixel.
  double LabelLength() const;
  // In 64 bits, where the label of position w is placed along the ruler
  // before centring: x of a horizontal ruler, y of a vertical one.
  int64_t Anchor(double w) const;

  int32_t m_vertical = 0;
  Controls::IParamViewerConfig& m_axis;
  Objects::CCaptureParam m_labelValue;
  int32_t m_margin = 0;
  bool m_centered = true;
  Controls::CParamTextViewer m_labelText;
  Graphics::CTextDrawer m_labelDrawer;
  Core::TCommand<CGUIRulerGraphics> m_invalidateCommand;
};

class CGUIRuler : public GUI::CLightWidget {
 public:
  // info: the description labelled until the mapping is connected to
  // another; not owned. The widget takes no mouse input.
  explicit CGUIRuler(const Objects::IConstParamInfo& info);
  ~CGUIRuler() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CParamViewerConfig& GetAxis() { return m_axis; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }

 private:
  Controls::CParamViewerConfig m_axis;
  CGUIRulerGraphics m_graphics;
};

// The x axis of a curve, horizontal.
class CGUIXCurveRuler : public GUI::CLightWidget {
 public:
  // curve: the curve whose axis is labelled until the viewer is connected to
  // another; not owned. The widget takes no mouse input.
  explicit CGUIXCurveRuler(IConstCaptureCurve& curve);
  ~CGUIXCurveRuler() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }

 private:
  Controls::CCurveViewer m_viewer;
  CGUIRulerGraphics m_graphics;
};

// The y axis of a curve, vertical.
class CGUIYCurveRuler : public GUI::CLightWidget {
 public:
  explicit CGUIYCurveRuler(IConstCaptureCurve& curve);
  ~CGUIYCurveRuler() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }

 private:
  Controls::CCurveViewer m_viewer;
  CGUIRulerGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
