// What every source of periodic ticks offers.
#pragma once

#include "core/events/Command.h"

namespace Pollux {
namespace System {

class ITimerProvider {
 public:
  // Runs the command every ms milliseconds; a command already registered gets
  // the new interval. The provider does not own the command.
  virtual void AddTimer(int ms, Core::ICommand* command) = 0;
  // Unregisters the command; deletes it when asked, also when it was not registered.
  virtual void RemoveTimer(Core::ICommand* command, bool deleteIt) = 0;
  virtual ~ITimerProvider() {}
};

}  // namespace System
}  // namespace Pollux
