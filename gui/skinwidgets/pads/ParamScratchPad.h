#pragma once

// The scratch pad (the XYZ_PARAM_SCRATCH_PAD element): an invisible,
// mouse-sensitive rectangle that edits up to three parameters, x and y by
// dragging and z by the wheel, all three by the keyboard (see the pad
// handlers). It takes the keyboard focus when the mouse enters it. An axis
// left unbound edits its control's placeholder parameter.
//
// The parameters are not owned: they must outlive the pad or be replaced
// through the controls' Connect. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/pads/ScratchPadControls.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamScratchPad : public GUI::CLightWidget {
 public:
  CParamScratchPad(ICaptureParam& x, ICaptureParam& y, ICaptureParam& z);
  ~CParamScratchPad() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }

  // The pixels of travel over a whole axis, in both handlers (40 until set).
  void SetXPixelRange(int range);
  void SetYPixelRange(int range);
  void SetZPixelRange(int range);
  int GetXPixelRange() const { return m_mouse.GetXPixelRange(); }
  int GetYPixelRange() const { return m_mouse.GetYPixelRange(); }
  int GetZPixelRange() const { return m_mouse.GetZPixelRange(); }
  // Whether a double click and "e" open the fine-edit dialog of z.
  void SetZEditDialogEnabled(bool enabled);

  Controls::CParamControl& GetXControl() { return m_xControl; }
  Controls::CParamControl& GetYControl() { return m_yControl; }
  Controls::CParamControl& GetZControl() { return m_zControl; }
  CScratchPadMouseControl& GetMouseControl() { return m_mouse; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboard; }

 private:
  Controls::CParamControl m_xControl;
  Controls::CParamControl m_yControl;
  Controls::CParamControl m_zControl;
  Graphics::C2DEmptyGraphics m_graphics{true, true};
  CScratchPadMouseControl m_mouse;
  CScratchPadKeyboardControl m_keyboard;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
