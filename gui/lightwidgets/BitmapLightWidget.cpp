#include "gui/lightwidgets/BitmapLightWidget.h"

namespace Pollux {
namespace GUI {
namespace LightWidgets {

CBitmapLightWidget::CBitmapLightWidget() { ConnectGraphics(); }

CBitmapLightWidget::~CBitmapLightWidget() { DisconnectGraphics(); }

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
