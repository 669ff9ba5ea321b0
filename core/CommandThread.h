// A thread that runs one command once.
#pragma once

#include "core/Command.h"
#include "core/Ownership.h"
#include "core/Thread.h"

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
