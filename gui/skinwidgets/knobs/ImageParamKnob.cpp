/*
 * Wires one parameter's control, the push state, the film-strip graphics and the two input
 * handlers into a widget, each built on references to members declared before it.
 */
#include "gui/skinwidgets/knobs/ImageParamKnob.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_graphics(m_control, m_state),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_state, m_control),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_control),
      m_gestureEnd(*this, m_mouse, m_keyboard) {
  SetFocusOnMouseOver(true);
  m_graphics.SetImagesCount(2);
  ConnectGraphics();
}

CGUIImageParamKnob::~CGUIImageParamKnob() {
  // Detached here, while m_graphics still exists; members are destroyed after this body.
  DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int pixels) {
  m_mouse.SetPixelRange(pixels);
  m_keyboard.SetPixelRange(pixels);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
