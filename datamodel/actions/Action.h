#pragma once

#include "core/events/Command.h"
#include "core/objects/Disconnect.h"
#include "core/objects/Enable.h"
#include "core/objects/Ownership.h"
#include "datamodel/actions/ActionInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// A command with an enabled state and a description: menu entries, skin
// buttons, the plug-in's preset and skin commands.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
 public:
  virtual const IConstActionInfo& GetActionInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

// An action that is cut from what it drives by Disconnect (the skin
// builder's custom actions).
class IDisconnectableAction : public virtual IConstAction, public virtual Core::IDisconnect {};

class CAction : public virtual IAction, public Core::CEnable {
 public:
  // Enabled, with an empty description.
  explicit CAction(Core::ICommand* command = nullptr, bool owned = false) : m_command(command, owned) {}
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  // Runs the command when enabled and one is held. The enabled state
  // notifies only when it changes.
  void Execute() override;

  const IConstActionInfo& GetActionInfo() const override { return m_info; }
  // The description, for its owner to fill.
  CActionInfo& GetActionInfo() { return m_info; }

  // An owned old command that differs from the new one is destroyed.
  void SetCommand(Core::ICommand* command, bool owned) { m_command.Set(command, owned); }

 private:
  CActionInfo m_info;
  Core::TOwnership<Core::ICommand> m_command;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
