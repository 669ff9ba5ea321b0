#include "gui/skinwidgets/text/ParamTextWidget.h"

#include "gui/services/SystemColors.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

const int kWindowColor = 2;
const int kWindowTextColor = 0;

}  // namespace

CGUIParamTextWidget::CGUIParamTextWidget(IConstCaptureParam& param) : m_textViewer(param), m_textDrawer(m_textViewer) {
  m_textDrawer.SetBackgroundColor(GUI::GetSystemColor(kWindowColor));
  m_textDrawer.SetTextColor(GUI::GetSystemColor(kWindowTextColor));
  ConnectGraphics();
  // Hit tests pass over the widget to what lies below.
  SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
