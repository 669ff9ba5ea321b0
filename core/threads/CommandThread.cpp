/*
 * Passes the object itself to a static thread function, which fetches the held command and
 * executes it once.
 */
#include "core/threads/CommandThread.h"

namespace Pollux {
namespace System {

CCommandThread::CCommandThread(Core::ICommand* command, bool owned, bool startNow)
    : CThread(&CCommandThread::RunCommand, this, false), m_command(command, owned) {
  // Starts only here because RunCommand reads m_command, which is constructed after the CThread
  // base.
  if (startNow) Start();
}

CCommandThread::~CCommandThread() { m_command.Set(nullptr, false); }

bool CCommandThread::RunCommand(void* user) {
  if (user != nullptr) {
    Core::ICommand* command = static_cast<CCommandThread*>(user)->m_command.Get();
    if (command != nullptr) command->Execute();
  }
  return false;
}

}  // namespace System
}  // namespace Pollux
