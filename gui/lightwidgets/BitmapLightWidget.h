#pragma once

// A light widget that shows a picture (the IMAGE element): its only
// graphics is an image graphics, which gives the widget its size, look and
// hit test. Its user sets the picture, the fill mode (once, repeated or
// stretched), then fits the size to the picture or sets one. The widget is
// transparent when the picture has an alpha channel, or when it has none
// yet; it binds to nothing and takes no input of its own.

#include "graphics/images/ImageGraphics.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace GUI {
namespace LightWidgets {

class CBitmapLightWidget : public CLightWidget {
 public:
  // An empty picture shown once, 0 x 0.
  CBitmapLightWidget();
  ~CBitmapLightWidget() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_imageGraphics; }

  Graphics::CImageGraphics& GetImageGraphics() { return m_imageGraphics; }

 private:
  Graphics::CImageGraphics m_imageGraphics;
};

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
