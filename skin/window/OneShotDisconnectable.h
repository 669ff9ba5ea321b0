#pragma once

// A connection whose undoing is one command: the skin builder hands the skin
// UI each command that detaches something it attached, wrapped in one of
// these, so that it runs when the skin is unloaded.

#include <memory>

#include "core/events/Command.h"
#include "core/objects/Disconnect.h"

namespace Pollux {
namespace AppEngine {

// Owns the command (may be null) and runs it at the first Disconnect only;
// destroying it without a Disconnect destroys the command unrun.
class COneShotDisconnectable : public virtual Core::IDisconnect {
 public:
  explicit COneShotDisconnectable(Core::ICommand* command) : m_command(command) {}
  COneShotDisconnectable(const COneShotDisconnectable&) = delete;
  COneShotDisconnectable& operator=(const COneShotDisconnectable&) = delete;

  void Disconnect() override;

 private:
  std::unique_ptr<Core::ICommand> m_command;
};

}  // namespace AppEngine
}  // namespace Pollux
