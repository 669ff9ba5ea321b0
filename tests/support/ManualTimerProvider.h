// A timer provider whose ticks the test delivers by hand.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "core/timers/TimerProvider.h"

namespace Pollux {
namespace Testing {

class CManualTimerProvider : public virtual System::ITimerProvider {
 public:
  void AddTimer(int ms, Core::ICommand* command) override { m_timers[command] = ms; }
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override {
    m_timers.erase(command);
    if (deleteIt) delete command;
  }
  // One tick for every registered command.
  void Tick() {
    auto timers = m_timers;
    for (auto& entry : timers) {
      if (m_timers.count(entry.first)) entry.first->Execute();
    }
  }
  // The interval of a registered command; -1 when it is not registered.
  int IntervalOf(Core::ICommand* command) const {
    auto found = m_timers.find(command);
    return found == m_timers.end() ? -1 : found->second;
  }
  size_t Count() const { return m_timers.size(); }
  // The intervals of every registered command.
  std::vector<int> Intervals() const {
    std::vector<int> intervals;
    for (auto& entry : m_timers) intervals.push_back(entry.second);
    return intervals;
  }

 private:
  std::map<Core::ICommand*, int> m_timers;
};

}  // namespace Testing
}  // namespace Pollux
