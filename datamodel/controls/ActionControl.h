#pragma once

// The widget side of an action: an action button tracks its action's
// enabled state and frames the user's press as a capture (captured on the
// press, released on the release; the action itself is not told). The
// button executes the action through GetAction.
//
// Connecting an action tells the connected event, then the enabled-changed
// event when the new action's state differs from the one shown before. A
// change of the connected action's state is relayed as the control's
// enabled-changed event.
//
// The action is not owned: it must outlive the control or be replaced by
// Connect before it goes. GUI thread only.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Capture.h"
#include "core/objects/Connect.h"
#include "core/objects/Enable.h"
#include "datamodel/actions/Action.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class CActionControl : public Core::CCapture,
                       public virtual Core::TIConnect<Objects::IConstAction>,
                       public virtual Core::IConstEnable {
 public:
  explicit CActionControl(Objects::IConstAction& action);
  CActionControl(const CActionControl&) = delete;
  CActionControl& operator=(const CActionControl&) = delete;
  ~CActionControl() override;

  // Tracks another action (or the same one again); a null one is ignored.
  void Connect(Objects::IConstAction* action) override;

  Objects::IConstAction& GetAction() const { return *m_action; }
  // After each Connect.
  Core::IEventProvider& GetConnectedEvent() const { return m_connected; }

  // The action's state.
  bool IsEnabled() const override { return m_action->IsEnabled(); }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

 private:
  void OnActionEnabledChanged() { m_enabledChanged.Notify(); }

  Objects::IConstAction* m_action = nullptr;
  mutable Core::CEventProvider m_connected;
  mutable Core::CEventProvider m_enabledChanged;
  Core::TCommand<CActionControl> m_enableRelay;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
