#pragma once

// The knob of the skin element IMAGE_PARAM_KNOB: a window-less widget bound
// to one parameter, showing the frame of its film strip that matches the
// parameter's display position (ParamKnobGraphics.h), and editing the
// parameter by drag, wheel, keys, reset and the fine-edit dialog
// (ParamKnobMouseControl.h, ParamKnobKeyboardControl.h). It takes the
// keyboard focus when the mouse enters it. It starts with two frames (and
// so two positions) per strip.
//
// Disabling the widget ends any gesture its handlers hold; a disabled knob
// shows its disabled strip and edits nothing.
//
// The parameter is not owned: it must outlive the knob or be replaced
// through the control's Connect. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/knobs/ParamKnobGestureEnd.h"
#include "gui/skinwidgets/knobs/ParamKnobGraphics.h"
#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"
#include "gui/skinwidgets/knobs/ParamKnobMouseControl.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamKnob : public GUI::CLightWidget {
 public:
  explicit CGUIImageParamKnob(ICaptureParam& param);
  ~CGUIImageParamKnob() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }

  // The drag distance of the whole range, for both handlers (0 disables
  // dragging and pixel steps).
  void SetPixelRange(int pixels);
  void SetHorizontalDrag(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetState() { return m_state; }
  CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
  CParamKnobMouseControl& GetMouseControl() { return m_mouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboard; }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CParamKnobGraphics m_graphics;
  CParamKnobMouseControl m_mouse;
  CParamKnobKeyboardControl m_keyboard;
  CParamKnobGestureEnd m_gestureEnd;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
