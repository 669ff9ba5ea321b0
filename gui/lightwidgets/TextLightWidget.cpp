/*
 * Feeds a text value to a drawer and drops a set that would leave the text as it is.
 */
#include "gui/lightwidgets/TextLightWidget.h"

#include "gui/services/SystemColors.h"

#include <cstring>

namespace Pollux {
namespace GUI {
namespace LightWidgets {

void CTextLightWidget::CText::SetValue(const char* text) {
  // Null compares as the empty text, so setting null on an empty text stops here too.
  if (std::strcmp(GetValue(), text ? text : "") == 0) return;
  DataModel::CCaptureText::SetValue(text);
}

CTextLightWidget::CTextLightWidget(bool transparent) : m_drawer(m_text) {
  m_drawer.SetTransparent(transparent);
  m_drawer.SetBackgroundColor(GetSystemColor(1));
  m_drawer.SetTextColor(GetSystemColor(0));
  ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() { DisconnectGraphics(); }

}  // namespace LightWidgets
}  // namespace GUI
}  // namespace Pollux
