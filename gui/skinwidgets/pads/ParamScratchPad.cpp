/*
 * Builds an invisible widget around three parameter controls and hands them to a mouse and a
 * keyboard handler, which do the editing. The setters below keep the settings of the two handlers
 * equal.
 */
#include "gui/skinwidgets/pads/ParamScratchPad.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CParamScratchPad::CParamScratchPad(ICaptureParam& x, ICaptureParam& y, ICaptureParam& z)
    : m_xControl(x),
      m_yControl(y),
      m_zControl(z),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_xControl, m_yControl, m_zControl),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_xControl, m_yControl, m_zControl) {
  ConnectGraphics();
  SetFocusOnMouseOver(true);
}

CParamScratchPad::~CParamScratchPad() { DisconnectGraphics(); }

// The handlers hold separate ranges, and the getter reads the mouse's alone, so a range set in one
// handler only would make drags and keys differ unnoticed.
void CParamScratchPad::SetXPixelRange(int range) {
  m_mouse.SetXPixelRange(range);
  m_keyboard.SetXPixelRange(range);
}

void CParamScratchPad::SetYPixelRange(int range) {
  m_mouse.SetYPixelRange(range);
  m_keyboard.SetYPixelRange(range);
}

void CParamScratchPad::SetZPixelRange(int range) {
  m_mouse.SetZPixelRange(range);
  m_keyboard.SetZPixelRange(range);
}

void CParamScratchPad::SetZEditDialogEnabled(bool enabled) {
  m_mouse.SetZEditDialogEnabled(enabled);
  m_keyboard.SetZEditDialogEnabled(enabled);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
