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
      m_enabledCommand(this, &CGUIImageParamKnob::OnEnabledChanged) {
  SetFocusOnMouseOver(true);
  m_graphics.SetImagesCount(2);
  GetEnabledChangedEvent().AddListener(m_enabledCommand);
  ConnectGraphics();
}

CGUIImageParamKnob::~CGUIImageParamKnob() {
  DisconnectGraphics();
  GetEnabledChangedEvent().RemoveListener(m_enabledCommand);
}

void CGUIImageParamKnob::SetPixelRange(int pixels) {
  m_mouse.SetPixelRange(pixels);
  m_keyboard.SetPixelRange(pixels);
}

void CGUIImageParamKnob::OnEnabledChanged() {
  if (IsEnabled()) return;
  m_mouse.EndGestures();
  m_keyboard.EndGesture();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
