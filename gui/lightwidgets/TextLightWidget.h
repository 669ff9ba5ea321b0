// A light widget that shows a text: an observable text value drawn by a text
// drawer, which gives the widget its size and look.
#pragma once

#include "datamodel/capture/CaptureText.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace GUI {
namespace LightWidgets {

class CTextLightWidget : public CLightWidget {
 public:
  // The widget's text: a capture text that notifies only changes, so that
  // setting the current text again redraws nothing.
  class CText : public DataModel::CCaptureText {
   public:
    void SetValue(const char* text) override;
  };

  // The text starts empty, in the window text colour over the window colour
  // (over nothing when transparent).
  explicit CTextLightWidget(bool transparent);
  ~CTextLightWidget() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_drawer; }

  // Set the text through its SetValue.
  DataModel::CCaptureText& GetText() { return m_text; }
  // The look: font, format, colours, transparency, automatic size.
  Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

 private:
  CText m_text;
  Graphics::CTextDrawer m_drawer;
};

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
