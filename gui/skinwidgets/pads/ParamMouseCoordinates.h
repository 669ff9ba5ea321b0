#pragma once

// The mouse coordinates pad (the XY_PARAM_PAD element): an invisible
// rectangle that writes the pointer's place into two parameters as the
// pointer moves over it, with or without a button held, for example to make
// a crosshair or a readout follow the mouse over a display. The left column
// is x position 0 and the right column 1; the bottom row is y position 0 and
// the top row 1. Each write goes through the control's display mapping. No
// gesture frames the writes (there is no beginning and end to a hover), and
// the parameters keep the last values when the pointer leaves. A pad one
// pixel wide (or high) never writes that axis.
//
// The parameters are not owned: they must outlive the pad or be replaced
// through the controls' Connect. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "graphics/drawers/ColorDrawer.h"
#include "graphics/sizes/Size2D.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// Writes the place of every pointer move inside the size source into the two
// controls; the zoom selector's handler builds on it. A listener of either
// value may destroy the widget (when given), and the handler with it: the
// handler then stops at once.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
 public:
  CMouseCoordinatesMouseControl(GUI::IMouseTarget* delegate, const Graphics::IConst2DSize& sizeSource,
                                Controls::IParamControl& x, Controls::IParamControl& y,
                                const GUI::ILightWidget* widget = nullptr);

  void OnMouseMove(const GUI::IMouseEvent& event) override;

 protected:
  // The widget the handler belongs to, to watch; may be null.
  const GUI::ILightWidget* GetWidget() const { return m_widget; }

 private:
  const Graphics::IConst2DSize* m_sizeSource;
  const GUI::ILightWidget* m_widget;
  Controls::IParamControl* m_x;
  Controls::IParamControl* m_y;
};

class CGUIParamMouseCoordinates : public GUI::CLightWidget {
 public:
  CGUIParamMouseCoordinates(ICaptureParam& x, ICaptureParam& y);
  ~CGUIParamMouseCoordinates() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }

  Controls::CParamControl& GetXControl() { return m_xControl; }
  Controls::CParamControl& GetYControl() { return m_yControl; }

 private:
  Controls::CParamControl m_xControl;
  Controls::CParamControl m_yControl;
  Graphics::C2DEmptyGraphics m_graphics{true, true};
  CMouseCoordinatesMouseControl m_mouse;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
