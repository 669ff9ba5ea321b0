// A thread that runs one command once.
#pragma once

#include "core/events/Command.h"
#include "core/objects/Ownership.h"
#include "core/threads/Thread.h"

namespace Pollux {
namespace System {

class CCommandThread : public CThread {
 public:
  // The command must stay alive while the thread runs; an owned one is
  // deleted with this object.
  CCommandThread(Core::ICommand* command, bool owned, bool startNow);
  ~CCommandThread() override;

 private:
  // Runs the held command once; the thread's exit code is 0.
  static bool RunCommand(void* user);

  Core::TOwnership<Core::ICommand> m_command;
};

}  // namespace System
}  // namespace Pollux
