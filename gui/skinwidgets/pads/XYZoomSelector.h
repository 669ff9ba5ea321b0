#pragma once

// The XY zoom selector (the XY_ZOOM_SELECT_PAD element): a transparent pad
// over a two-dimensional display. Dragging a rectangle over it zooms both
// axes of the display into the rectangle: at the release the selector writes
// a new zoom and offset per axis into four parameters, which the skin links
// to the display's axes. A reset click (Alt unless set otherwise) or a right
// click returns the four to their defaults. Like the mouse coordinates pad it
// also writes the pointer's place into x and y at every move.
//
// The zoom and offset a selection starts from are those of the x and y
// controls' display mappings (which a skin links to the same parameters).
// With zoom z and offset o an axis shows the normalised span [s / z,
// (s + 1) / z], s = (z - 1) o. A selection cannot reach past either end of
// the parameter's range; the new zoom is the widget's extent over the
// selection's (a one-pixel selection keeps the zoom), and the offset places
// the centre of the new view on the centre of the selection, within 0..1,
// computed with the zoom the parameter took (its range may limit it).
//
// The four zoom and offset controls are captured and released together, in
// the order x zoom, y zoom, x offset, y offset, around a selection and
// around a reset; the zooms and offsets are written to the parameters
// themselves, past the controls' mappings.
//
// The parameters are not owned: they must outlive the selector or be
// replaced through the controls' Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/drawers/RectangleGraphics.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIXYZoomSelector;

// The selection's outline over the whole, transparent pad, which is hit
// everywhere.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
 public:
  CGUIXYZoomSelectorGraphics();
  CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
  CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;
  ~CGUIXYZoomSelectorGraphics() override;

  // Shows the outline over the rectangle; a changed rectangle redraws the
  // old one, then the new one.
  void SetRectangle(const Core::C2DRectangle& rectangle);
  Core::C2DRectangle GetRectangle() const { return Core::C2DRectangle(m_origin, m_outline.GetSize()); }
  // Colour and line style.
  Graphics::C2DRectangleGraphics& GetOutline() { return m_outline; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

 private:
  // The outline's own redraws, moved to where it lies.
  void OnOutlineRedraw(const Core::C2DRectangle& area);

  Graphics::C2DRectangleGraphics m_outline;
  Core::C2DPoint m_origin{0, 0};
  Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_outlineRedrawCommand;
};

class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
 public:
  CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* delegate, CGUIXYZoomSelector& owner);
  CGUIXYZoomSelectorMouseControl(const CGUIXYZoomSelectorMouseControl&) = delete;
  CGUIXYZoomSelectorMouseControl& operator=(const CGUIXYZoomSelectorMouseControl&) = delete;
  ~CGUIXYZoomSelectorMouseControl() override;

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;

  // 0 Alt, 1 Shift, 2 Control; any other key is never down.
  void SetResetModifierKey(int key) { m_resetModifierKey = key; }
  int GetResetModifierKey() const { return m_resetModifierKey; }
  bool IsSelecting() const { return m_dragging; }

 private:
  // The four zoom and offset controls, in capture order.
  // Each answers false when a listener destroyed the widget meanwhile, and
  // this handler with it.
  bool CaptureAll();
  bool ResetAll();
  bool ReleaseAll();
  // Works out and writes the zooms and offsets of the selection ending at
  // the point.
  bool ZoomInto(const Core::C2DPoint& end);

  CGUIXYZoomSelector* m_owner;
  Core::C2DPoint m_pressPoint{0, 0};
  bool m_dragging = false;
  int m_resetModifierKey = GUI::kModifierAlt;
};

class CGUIXYZoomSelector : public GUI::CLightWidget {
 public:
  // The parameters in the order of the skin element's attributes.
  CGUIXYZoomSelector(ICaptureParam& x, ICaptureParam& y, ICaptureParam& xZoom, ICaptureParam& xOffset,
                     ICaptureParam& yZoom, ICaptureParam& yOffset);
  ~CGUIXYZoomSelector() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }

  Controls::CParamControl& GetXControl() { return m_xControl; }
  Controls::CParamControl& GetYControl() { return m_yControl; }
  Controls::CParamControl& GetXZoomControl() { return m_xZoomControl; }
  Controls::CParamControl& GetYZoomControl() { return m_yZoomControl; }
  Controls::CParamControl& GetXOffsetControl() { return m_xOffsetControl; }
  Controls::CParamControl& GetYOffsetControl() { return m_yOffsetControl; }
  CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }
  CGUIXYZoomSelectorMouseControl& GetMouseControl() { return m_mouse; }

 private:
  Controls::CParamControl m_xControl;
  Controls::CParamControl m_yControl;
  Controls::CParamControl m_xZoomControl;
  Controls::CParamControl m_yZoomControl;
  Controls::CParamControl m_xOffsetControl;
  Controls::CParamControl m_yOffsetControl;
  CGUIXYZoomSelectorGraphics m_graphics;
  CGUIXYZoomSelectorMouseControl m_mouse;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
