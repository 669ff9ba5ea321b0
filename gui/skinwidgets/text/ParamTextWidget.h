#pragma once

// A parameter shown as one line of text (the PARAM_TEXT element), for
// example a knob's value under it: the parameter's text viewer drawn by a
// text drawer, in the window text colour over the window colour. It cannot
// be edited and lets every click through to what lies below. A value that
// formats to the text already shown redraws nothing.
//
// The parameter is not owned: it must outlive the widget or be replaced
// through the text viewer's Connect. GUI thread only.

#include "datamodel/controls/ParamTextViewer.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIParamTextWidget : public GUI::CLightWidget {
 public:
  explicit CGUIParamTextWidget(IConstCaptureParam& param);
  ~CGUIParamTextWidget() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_textDrawer; }

  // The formatter's settings and the connection to the real parameter.
  Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
  // The font, colours, format and automatic size.
  Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

 private:
  Controls::CParamTextViewer m_textViewer;
  Graphics::CTextDrawer m_textDrawer;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
