/*
 * Joins three parameter controls to a thumb graphics and to the mouse and keyboard handlers that
 * edit them. The handlers write to the controls, and the graphics listens to the x and y controls
 * and moves the thumb. In the other direction, size and margin events of the graphics reset the
 * handlers' pixel ranges.
 */
#include "gui/skinwidgets/pads/ImageParamJoystick.h"

#include "core/geometry/Rectangle2D.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// extent - 2 x margin, limited to the int range (margins come from skins).
int Travel(int extent, int margin) {
  return Core::Geometry2DDetail::ClampToInt(int64_t{extent} - 2 * int64_t{margin});
}

}  // namespace

// The qualified base calls give the handlers their delegates; the plain virtual call would return
// this class's own handler, which would then delegate to itself.
CGUIImageParamJoystick::CGUIImageParamJoystick(ICaptureParam& x, ICaptureParam& y, ICaptureParam& z)
    : m_xControl(x),
      m_yControl(y),
      m_zControl(z),
      m_state(*this),
      m_graphics(m_state, m_xControl, m_yControl),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_xControl, m_yControl, m_zControl),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_xControl, m_yControl, m_zControl),
      m_pixelRangeCommand(this, &CGUIImageParamJoystick::UpdatePixelRanges) {
  ConnectGraphics();
  m_graphics.GetSizeChangedEvent().AddListener(m_pixelRangeCommand);
  m_graphics.GetMarginsChangedEvent().AddListener(m_pixelRangeCommand);
  SetFocusOnMouseOver(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick() {
  // Done in the body, while the graphics and the command are still alive.
  DisconnectGraphics();
  m_graphics.GetSizeChangedEvent().RemoveListener(m_pixelRangeCommand);
  m_graphics.GetMarginsChangedEvent().RemoveListener(m_pixelRangeCommand);
}

// This is the same travel the graphics uses. Width 200 with margin 10 gives 180, so a drag of 18
// pixels changes x by 0.1 and moves the thumb 18 pixels.
void CGUIImageParamJoystick::UpdatePixelRanges() {
  const Core::C2DSize size = m_graphics.GetSize();
  const int xRange = Travel(size.width, m_graphics.GetHMargin());
  const int yRange = Travel(size.height, m_graphics.GetVMargin());
  m_mouse.SetXPixelRange(xRange);
  m_mouse.SetYPixelRange(yRange);
  m_keyboard.SetXPixelRange(xRange);
  m_keyboard.SetYPixelRange(yRange);
}

void CGUIImageParamJoystick::SetZEditDialogEnabled(bool enabled) {
  m_mouse.SetZEditDialogEnabled(enabled);
  m_keyboard.SetZEditDialogEnabled(enabled);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
