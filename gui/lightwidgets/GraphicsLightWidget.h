// A light widget that shows any 2-D graphics object (a colour fill, an
// image ...), which gives the widget its size, hit test and look.
#pragma once

#include "core/objects/Ownership.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace GUI {
namespace LightWidgets {

class CGraphicsLightWidget : public CLightWidget {
 public:
  // graphics must not be null; owned: the widget destroys it.
  CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned);
  ~CGraphicsLightWidget() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return m_graphics.Get(); }

 private:
  Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
