#pragma once

// The joystick (the XYZ_IMAGE_PARAM_JOYSTICK element): the scratch pad's
// three-axis editing with a visible thumb whose place inside the widget
// shows x and y. Only the thumb answers the mouse, and the drag ranges follow
// the thumb's travel (the widget's size less both margins), so that the
// thumb follows the pointer. z is edited by the wheel and the keys but not
// shown. The thumb shows the look of the widget's pushable state; the pad
// handlers never push it, the skin's pushed property may.
//
// The parameters are not owned: they must outlive the joystick or be
// replaced through the controls' Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/pads/ImageJoystickGraphics.h"
#include "gui/skinwidgets/pads/ScratchPadControls.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamJoystick : public GUI::CLightWidget {
 public:
  CGUIImageParamJoystick(ICaptureParam& x, ICaptureParam& y, ICaptureParam& z);
  ~CGUIImageParamJoystick() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }

  // The x range of both handlers := width - 2 x hMargin, the y range :=
  // height - 2 x vMargin; z keeps its own. Runs at every change of the size
  // or a margin.
  void UpdatePixelRanges();
  // Whether a double click and "e" open the fine-edit dialog of z.
  void SetZEditDialogEnabled(bool enabled);

  Controls::CParamControl& GetXControl() { return m_xControl; }
  Controls::CParamControl& GetYControl() { return m_yControl; }
  Controls::CParamControl& GetZControl() { return m_zControl; }
  CPushableWidgetState& GetState() { return m_state; }
  CImageJoystickGraphics& GetJoystickGraphics() { return m_graphics; }
  CScratchPadMouseControl& GetMouseControl() { return m_mouse; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboard; }

 private:
  Controls::CParamControl m_xControl;
  Controls::CParamControl m_yControl;
  Controls::CParamControl m_zControl;
  CPushableWidgetState m_state;
  CImageJoystickGraphics m_graphics;
  CScratchPadMouseControl m_mouse;
  CScratchPadKeyboardControl m_keyboard;
  Core::TCommand<CGUIImageParamJoystick> m_pixelRangeCommand;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
