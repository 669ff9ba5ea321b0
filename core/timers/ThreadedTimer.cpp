#include "core/timers/ThreadedTimer.h"

namespace Pollux {
namespace System {

CThreadedTimer::CThreadedTimer(IThreadInvoker* target, bool startNow) : m_sync(&m_loop, target), m_enabled(startNow) {
  if (startNow) m_loop.Start();
}

CThreadedTimer::~CThreadedTimer() {
  // No tick may reach the synchronised timer's adapters once they are gone.
  m_loop.Stop();
}

void CThreadedTimer::AddTimer(int ms, Core::ICommand* command) { m_sync.AddTimer(ms, command); }

void CThreadedTimer::RemoveTimer(Core::ICommand* command, bool deleteIt) { m_sync.RemoveTimer(command, deleteIt); }

void CThreadedTimer::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (!enabled) {
    m_loop.Stop();
  } else if (!m_loop.IsRunning()) {
    m_loop.Start();
  }
  m_enabledChanged.Notify();
}

}  // namespace System
}  // namespace Pollux
