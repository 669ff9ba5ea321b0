// Drives many periodic commands from one timer of an underlying provider.
#pragma once

#include "core/events/Command.h"
#include "core/objects/Enable.h"
#include "core/events/EventProvider.h"
#include "core/timers/TimerProvider.h"

#include <list>

namespace Pollux {
namespace System {

// Intervals are rounded up to multiples of 10 ms (at least 10); the
// serializer ticks at their greatest common divisor and runs each command
// when its own interval has gone by. It is registered with the underlying
// provider exactly while it is enabled and has an entry. All calls come from
// the thread that delivers the ticks; nothing is locked.
class CTimerSerializer : public virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable {
 public:
  explicit CTimerSerializer(ITimerProvider* provider);
  ~CTimerSerializer() override;

  void AddTimer(int ms, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override;

  // One tick of the underlying timer.
  void Execute() override;
  void ResetCounters();

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

  // Moves the serializer to another underlying provider.
  void SetTimerProvider(ITimerProvider* provider);

  // The common tick in ms; -1 with no entry.
  int GetPeriod() const { return m_period; }

 private:
  struct CEntry {
    Core::ICommand* command;
    int counter;
    int interval;
  };

  CTimerSerializer(const CTimerSerializer&) = delete;
  CTimerSerializer& operator=(const CTimerSerializer&) = delete;

  void ChangePeriod(int period);

  std::list<CEntry> m_entries;
  std::list<CEntry>::iterator m_current;  // the entry the running tick visits next
  int m_period;
  ITimerProvider* m_provider;
  bool m_enabled;
  bool m_registered;
  mutable Core::CEventProvider m_enabledChanged;
};

}  // namespace System
}  // namespace Pollux
