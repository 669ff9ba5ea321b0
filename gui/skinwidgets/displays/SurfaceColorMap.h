// The surface colour map (SURFACE_COLORMAP_2DPLOT): a captured surface
// z = f(x, y) painted as a grid of cells, each coloured by the low-to-high
// gradient (HSVGradient.h) at its z position. CGUISurfaceColorMapDrawer
// draws it through a surface viewer (the x, y and z display mappings);
// CGUISurfaceColorMap is the widget that owns the viewer and the drawer.
//
// Drawing. Along a continuous axis the map takes trunc(L * rate) cells (in
// single precision, L the width or the height), along an axis with a
// visible positions count trunc(count + 0.5); at most kMaxColorCells either
// way, and a rate that is not above 0 (NaN included) gives none. Cell
// (i, j) sits at x = i / (nx - 1), y = j / (ny - 1) (by repeated addition,
// y = 0 at the bottom) and takes the colour at the surface's z position
// there, clamped to 0 ... 1, so values beyond the z range show the end
// colours. The cells fill a bitmap of one pixel per cell, stretched over the
// whole area (the part shown alone, sampled, past the largest stretch:
// ColorCells.h); with fewer than two cells along either axis nothing is
// drawn.
// A draw evaluates the surface only at the cells that the part it updates
// shows (with a margin of two cells and more for the stretch's filter): a
// whole draw nx * ny times. The bitmap holds nx x ny cells.
//
// The setters neither redraw nor notify the widget: the skin sets them
// before the first draw and the next redraw (a new surface value, an axis
// change) uses them.
//
// The viewer is not owned and must outlive the drawer. GUI thread only.
#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/PictureBudget.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/displays/HSVGradient.h"

#include <vector>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
 public:
  // Black to white, one cell per pixel, not anti-aliased.
  explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
  CGUISurfaceColorMapDrawer(const CGUISurfaceColorMapDrawer&) = delete;
  CGUISurfaceColorMapDrawer& operator=(const CGUISurfaceColorMapDrawer&) = delete;
  ~CGUISurfaceColorMapDrawer() override;

  // Each stores a changed value and notifies the settings-changed event (a
  // NaN rate always counts as a change).
  void SetLowColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetLowColor() const { return m_lowColor; }
  void SetHighColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetHighColor() const { return m_highColor; }
  // Cells per pixel along continuous axes.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return m_sampleRate; }
  // Kept for the skin; the cells are drawn the same either way.
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }
  Core::IEventProvider& GetSettingsChangedEvent() const { return m_settingsChanged; }

  // How far the zoomed axes reach beyond the map: (zoom - 1) times the width
  // (x axis) or the height (y axis).
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a zoom change of the viewer's axes and after a size change.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

  // The region is not used: the whole area is painted.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

 private:
  // The cells along one axis of length pixels.
  int CellCount(const Controls::IParamViewerConfig& axis, int length) const;
  void NotifyExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }

  Controls::ISurfaceViewer& m_viewer;
  Graphics::CRGBColor m_lowColor;
  Graphics::CRGBColor m_highColor{255, 255, 255};
  mutable Core::CEventProvider m_settingsChanged;
  mutable Core::CEventProvider m_extraPixelsChanged;
  float m_sampleRate = 1.0f;
  bool m_antiAlias = false;
  Graphics::CDIBBitmap m_cells{Core::C2DSize(0, 0), 32};
  // The band of the shown part of a map too large to stretch.
  Graphics::CDIBBitmap m_band{Core::C2DSize(0, 0), 32};
  Graphics::CKeptPictureAccount m_cellsAccount;
  Graphics::CKeptPictureAccount m_bandAccount;
  Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsCommand;
  Core::TCommand<CGUISurfaceColorMapDrawer> m_invalidateCommand;
  CHSVGradient m_gradient;
  // The x axis's value of each column of cells, kept between draws.
  std::vector<double> m_xValues;
};

class CGUISurfaceColorMap : public GUI::CLightWidget {
 public:
  // surface: the surface shown until the viewer is connected to another;
  // not owned. The widget takes no mouse input.
  explicit CGUISurfaceColorMap(IConstCaptureSurface& surface);
  ~CGUISurfaceColorMap() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_drawer; }

  Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }
  CGUISurfaceColorMapDrawer& GetColorMapDrawer() { return m_drawer; }

 private:
  Controls::CSurfaceViewer m_viewer;
  CGUISurfaceColorMapDrawer m_drawer;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
