/*
 * Links a light widget to the graphics it shows.
 */
#include "gui/lightwidgets/GraphicsLightWidget.h"

namespace Pollux {
namespace GUI {
namespace LightWidgets {

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned) : m_graphics(graphics, owned) {
  ConnectGraphics();
}

// Unlinks while m_graphics still exists; the base destructor runs after it is gone.
CGraphicsLightWidget::~CGraphicsLightWidget() { DisconnectGraphics(); }

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
