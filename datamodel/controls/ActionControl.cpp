/*
 * Moves one relay command from action to action, so that the enabled changes of the connected
 * action alone come out as the control's own event.
 */
#include "datamodel/controls/ActionControl.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

CActionControl::CActionControl(Objects::IConstAction& action)
    : m_enableRelay(this, &CActionControl::OnActionEnabledChanged) {
  CActionControl::Connect(&action);
}

CActionControl::~CActionControl() {
  if (m_action != nullptr) m_action->GetEnabledChangedEvent().RemoveListener(m_enableRelay);
}

void CActionControl::Connect(Objects::IConstAction* action) {
  if (action == nullptr) return;
  // Before the first action the control counts as enabled.
  const bool before = m_action == nullptr || m_action->IsEnabled();
  // Removed before the append below: connecting the same action again then leaves the relay
  // registered once, not twice.
  if (m_action != nullptr) m_action->GetEnabledChangedEvent().RemoveListener(m_enableRelay);
  m_action = action;
  action->GetEnabledChangedEvent().AppendListener(m_enableRelay);
  m_connected.Notify();
  if (action->IsEnabled() != before) m_enabledChanged.Notify();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
