/*
 * Joins one parameter to an editable text. The control and the viewer are built on the same
 * parameter, the graphics draw the viewer's text and take their colour from the state, and both
 * input handlers wrap the light widget's default ones and work on the control.
 */
#include "gui/skinwidgets/text/ParamTextControl.h"

#include "gui/services/SystemColors.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

const int kWindowColor = 2;
const int kWindowTextColor = 0;

}  // namespace

CGUIParamTextControl::CGUIParamTextControl(ICaptureParam& param, bool transparent)
    : m_control(param),
      m_textViewer(param),
      m_state(*this),
      m_graphics(m_textViewer, m_state),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_state, m_control),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_control),
      m_gestureEnd(*this, m_mouse, m_keyboard) {
  SetFocusOnMouseOver(true);
  SetMouseSensitive(true);
  ConnectGraphics();
  Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
  drawer.SetTransparent(transparent);
  drawer.SetBackgroundColor(GUI::GetSystemColor(kWindowColor));
  // Replaces the look's colour that the graphics applied while being constructed, until
  // ApplyStateColor next runs.
  drawer.SetTextColor(GUI::GetSystemColor(kWindowTextColor));
}

// The members are destroyed after this body, so m_graphics still exists while it is disconnected.
CGUIParamTextControl::~CGUIParamTextControl() {
  DisconnectGraphics();
}

void CGUIParamTextControl::SetPixelRange(int pixels) {
  m_mouse.SetPixelRange(pixels);
  m_keyboard.SetPixelRange(pixels);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
