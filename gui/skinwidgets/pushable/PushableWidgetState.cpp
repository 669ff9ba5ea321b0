/*
 * Both the widget's visual state event and SetPushed end in Update, which asks the widget afresh
 * and combines the answers with the pushed flag, so the look depends on current state alone.
 */
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : TValue(PushableWidget::kStateNormal), m_widget(&widget), m_updateCommand(this, &Core::IUpdate::Update) {
  m_widget->GetVisualStateEvent().GetValueChangedEvent().AppendListener(m_updateCommand);
  // The event reports changes only, so a widget that is already disabled needs this first call to
  // replace kStateNormal.
  Update();
}

CPushableWidgetState::~CPushableWidgetState() {
  m_widget->GetVisualStateEvent().GetValueChangedEvent().RemoveListener(m_updateCommand);
}

void CPushableWidgetState::Update() {
  PushableWidget::EStateValue look = PushableWidget::kStateNormal;
  if (!m_widget->IsEnabled()) {
    look = PushableWidget::kStateDisabled;
  } else if (m_pushed) {
    look = PushableWidget::kStatePushed;
  } else if (m_widget->IsMouseOver()) {
    look = PushableWidget::kStateMouseOver;
  } else if (m_widget->HasFocus()) {
    look = PushableWidget::kStateFocused;
  }
  SetValue(look);
}

void CPushableWidgetState::SetPushed(bool pushed) {
  // A repeated value raises no event.
  if (pushed == m_pushed) return;
  // Stored first because Update reads it.
  m_pushed = pushed;
  // A listener of the look may destroy the widget, and this state with it.
  const GUI::CLightWidgetWatch widget(m_widget);
  Update();
  if (!widget.Gone()) m_pushedChanged.Notify();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
