// Running a command on a particular thread.
#pragma once

#include "core/events/Command.h"

namespace Pollux {
namespace System {

// Any thread hands a command to an invoker, which runs it on the invoker's own
// thread. An owned command is deleted by the invoker once it has run or has
// been discarded, also when the call fails.
class IThreadInvoker {
 public:
  // Runs the command on the invoker's thread and waits for it. True only when
  // the command ran.
  virtual bool InvokeSync(Core::ICommand* command, bool owned) = 0;
  // Queues the command for the invoker's thread and returns at once. True
  // when it was queued.
  virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
  virtual ~IThreadInvoker() {}
};

}  // namespace System
}  // namespace Pollux
