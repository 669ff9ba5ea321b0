/*
 * Runs many commands off one underlying timer by counting elapsed time per entry. AddTimer and
 * RemoveTimer work out the common period and give it to ChangePeriod, which re-registers this
 * object through SetEnabled. Each tick enters Execute, which advances the counters and runs the
 * entries that are due. Execute shares m_current with RemoveTimer, so that entries can go while a
 * tick walks the list.
 */
#include "core/timers/TimerSerializer.h"

#include <numeric>

namespace Pollux {
namespace System {

namespace {

const int kGranularity = 10;

// Rounds up to a multiple of 10: 41 gives 50 / 10 * 10 = 50, while 3, 0 and negative values give
// 10.
int RoundInterval(int ms) { return ms < kGranularity ? kGranularity : (ms + 9) / 10 * 10; }

}  // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider)
    : m_current(m_entries.end()), m_period(-1), m_provider(provider), m_enabled(true), m_registered(false) {}

CTimerSerializer::~CTimerSerializer() {
  if (m_registered && m_provider) m_provider->RemoveTimer(this, false);
}

void CTimerSerializer::ChangePeriod(int period) {
  if (period == m_period) return;
  m_period = period;
  // While disabled, only the number is stored; the next SetEnabled(true) registers with it.
  if (m_enabled) {
    // Re-register at the new period.
    SetEnabled(false);
    SetEnabled(true);
  }
}

void CTimerSerializer::AddTimer(int ms, Core::ICommand* command) {
  const int interval = RoundInterval(ms);
  m_entries.push_back(CEntry{command, 0, interval});
  int period = m_period == -1 ? interval : std::gcd(m_period, interval);
  if (period == 0) period = kGranularity;
  ChangePeriod(period);
}

void CTimerSerializer::RemoveTimer(Core::ICommand* command, bool deleteIt) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->command != command) continue;
    // Erasing the entry the running tick visits next would leave m_current dangling, so it steps
    // past it first.
    if (m_current == it) ++m_current;
    m_entries.erase(it);
    break;
  }
  if (deleteIt && command) delete command;

  if (m_entries.empty()) {
    if (m_registered && m_provider) m_provider->RemoveTimer(this, false);
    m_registered = false;
    m_period = -1;
    return;
  }
  // gcd(0, x) is x, so zero is a neutral start. Removing 30 from intervals 20, 30 and 40 raises
  // the period from 10 to 20.
  int period = 0;
  for (const CEntry& entry : m_entries) period = std::gcd(period, entry.interval);
  ChangePeriod(period < kGranularity ? kGranularity : period);
}

void CTimerSerializer::Execute() {
  m_current = m_entries.begin();
  while (m_current != m_entries.end()) {
    // Move on first, so that the command may remove itself or the next entry.
    CEntry& entry = *m_current++;
    entry.counter += m_period;
    // With a period of 10, an interval of 30 is reached on every third tick.
    if (entry.counter >= entry.interval) {
      entry.counter = 0;
      entry.command->Execute();
    }
  }
}

void CTimerSerializer::ResetCounters() {
  for (CEntry& entry : m_entries) entry.counter = 0;
}

void CTimerSerializer::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (m_provider) {
    if (m_enabled && m_period != -1) {
      m_provider->AddTimer(m_period, this);
      m_registered = true;
    } else {
      m_provider->RemoveTimer(this, false);
      m_registered = false;
    }
  }
  m_enabledChanged.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
  // Disabling comes before the switch, so that the registration is removed from the old provider.
  SetEnabled(false);
  m_provider = provider;
  SetEnabled(true);
}

}  // namespace System
}  // namespace Pollux
