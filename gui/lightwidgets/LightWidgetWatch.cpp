// CLightWidgetWatch: each watch is a link in its widget's list while the
// widget lives. The list holds watches that live on the stack of the steps
// that made them; they are kept out of line so that no step sees the widget
// keep the address of its own local.
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace GUI {

CLightWidgetWatch::CLightWidgetWatch(const CLightWidget* widget) {
  if (widget == nullptr || widget->m_destroying) return;
  m_widget = widget;
  m_next = widget->m_watches;
  if (m_next) m_next->m_previous = this;
  widget->m_watches = this;
}

CLightWidgetWatch::CLightWidgetWatch(const ILightWidget* widget)
    : CLightWidgetWatch(dynamic_cast<const CLightWidget*>(widget)) {}

CLightWidgetWatch::~CLightWidgetWatch() {
  if (m_widget == nullptr) return;
  if (m_previous) {
    m_previous->m_next = m_next;
  } else {
    m_widget->m_watches = m_next;
  }
  if (m_next) m_next->m_previous = m_previous;
}

void CLightWidget::EndWatches() {
  for (CLightWidgetWatch* watch = m_watches; watch != nullptr; watch = watch->m_next) {
    watch->m_gone = true;
    watch->m_widget = nullptr;
  }
  m_watches = nullptr;
}

}  // namespace GUI
}  // namespace Pollux
