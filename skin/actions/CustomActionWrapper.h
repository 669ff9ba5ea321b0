#pragma once

// A skin action that runs an application's custom action: executing it
// (while it is enabled) runs the action's own operation, disconnecting it
// disconnects the action, and destroying it destroys the action.

#include <memory>

#include "core/events/Command.h"
#include "datamodel/actions/Action.h"
#include "skin/actions/CustomActions.h"

namespace Pollux {
namespace AppEngine {

class CCustomActionWrapper : public DataModel::Objects::CAction,
                             public virtual DataModel::Objects::IDisconnectableAction {
 public:
  // Takes ownership of action (may be null: the wrapper then does nothing).
  explicit CCustomActionWrapper(ICustomAction* action);
  ~CCustomActionWrapper() override;

  void Disconnect() override;
  ICustomAction* GetCustomAction() const { return m_customAction.get(); }

 private:
  void ExecuteCustomAction();

  std::unique_ptr<ICustomAction> m_customAction;
  Core::TCommand<CCustomActionWrapper> m_executeCommand;
};

}  // namespace AppEngine
}  // namespace Pollux
