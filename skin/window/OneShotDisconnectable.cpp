#include "skin/window/OneShotDisconnectable.h"

#include <utility>

namespace Pollux {
namespace AppEngine {

void COneShotDisconnectable::Disconnect() {
  // Taken first, so that a command that disconnects this object again runs
  // once.
  std::unique_ptr<Core::ICommand> command(std::move(m_command));
  if (command) command->Execute();
}

}  // namespace AppEngine
}  // namespace Pollux
