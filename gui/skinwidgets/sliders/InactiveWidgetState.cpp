/*
 * Reduces the widget's visual state to one enabled flag, read afresh at each event.
 */
#include "gui/skinwidgets/sliders/InactiveWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : TValue(InactiveWidget::kStateActive), m_widget(&widget), m_updateCommand(this, &Core::IUpdate::Update) {
  m_widget->GetVisualStateEvent().GetValueChangedEvent().AppendListener(m_updateCommand);
  // Corrects the initial kStateActive when the widget is already disabled.
  Update();
}

CInactiveWidgetState::~CInactiveWidgetState() {
  // The command is a member, so it must leave the widget's event before it is destroyed.
  m_widget->GetVisualStateEvent().GetValueChangedEvent().RemoveListener(m_updateCommand);
}

void CInactiveWidgetState::Update() {
  SetValue(m_widget->IsEnabled() ? InactiveWidget::kStateActive : InactiveWidget::kStateInactive);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
