/*
 * Collapses execution requests into one flag that a timer tick takes. Execute sets the flag; the
 * provider's tick reaches OnTimer through m_timerCommand, which clears the flag and runs the
 * wrapped command.
 */
#include "core/timers/TimerCommandAdapter.h"

namespace Pollux {
namespace System {

namespace {
const int kDefaultRefreshTime = 50;
}

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned)
    : m_pending(false),
      m_provider(provider),
      m_command(command, owned),
      m_timerCommand(nullptr),
      m_enabled(true),
      m_refreshTime(kDefaultRefreshTime) {
  RegisterTimer(kDefaultRefreshTime);
}

CTimerCommandAdapter::~CTimerCommandAdapter() {
  if (m_provider) {
    // The provider deletes the timer command while removing it; without a provider the adapter
    // must do so itself.
    m_provider->RemoveTimer(m_timerCommand, true);
  } else {
    delete m_timerCommand;
  }
}

void CTimerCommandAdapter::RegisterTimer(int ms) {
  m_timerCommand = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
  if (m_provider) m_provider->AddTimer(ms, m_timerCommand);
}

void CTimerCommandAdapter::Execute() { m_pending = true; }

void CTimerCommandAdapter::OnTimer() {
  // The enabled test comes first, so a paused adapter leaves the request in place. The flag is
  // cleared before the command runs, so a request made during the run is kept for the next tick.
  if (!m_enabled || !m_pending.exchange(false)) return;
  if (Core::ICommand* command = m_command.Get()) command->Execute();
}

void CTimerCommandAdapter::SetRefreshTime(int ms) {
  if (m_provider) {
    m_provider->RemoveTimer(m_timerCommand, true);
  } else {
    delete m_timerCommand;
  }
  RegisterTimer(ms);
  m_refreshTime = ms;
}

}  // namespace System
}  // namespace Pollux
