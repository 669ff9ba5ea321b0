#include "skin/customwidgets/CustomWidgetWrapper.h"

namespace Pollux {
namespace AppEngine {

CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget) : m_customWidget(widget), m_graphics(widget) {
  ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper() {
  DisconnectGraphics();
  // The graphics outlives the widget by a moment: it must not reach it.
  m_graphics.SetCustomWidget(nullptr);
  delete m_customWidget;
  m_customWidget = nullptr;
}

void CCustomWidgetWrapper::InvalidateRect(int x, int y, int width, int height) {
  CLightWidget::InvalidateRect(Core::C2DRectangle(x, y, width, height));
}

void CCustomWidgetWrapper::Disconnect() {
  if (!m_connected) return;
  m_connected = false;
  m_graphics.SetCustomWidget(nullptr);
  if (m_customWidget != nullptr) m_customWidget->Disconnect();
}

}  // namespace AppEngine
}  // namespace Pollux
