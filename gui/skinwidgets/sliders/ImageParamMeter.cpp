/*
 * Wires a display-only meter: the viewer and the inactive state are built first because the
 * graphics takes both.
 */
#include "gui/skinwidgets/sliders/ImageParamMeter.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(IConstCaptureParam& param)
    : m_viewer(param), m_inactiveState(*this), m_graphics(m_viewer, m_inactiveState) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

// Members, the graphics among them, are destroyed only after this body.
CGUIImageParamMeter::~CGUIImageParamMeter() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
