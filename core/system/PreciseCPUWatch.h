// A stopwatch on the high-resolution performance counter.
#pragma once

#include <cstdint>

namespace Pollux {
namespace System {

class CPreciseCPUWatch {
 public:
  CPreciseCPUWatch();
  virtual ~CPreciseCPUWatch() {}

  void Start();
  // Freezes the watch at the time it shows now.
  void Stop();
  // Stops the watch at 0, as a new watch.
  void Reset();
  bool IsRunning() const { return m_running; }

  // Counter ticks since Start, less the cost of one counter read; never negative.
  int64_t GetElapsedTicks() const;
  // Ticks per second; ticks × 1000 ÷ frequency gives milliseconds.
  int64_t GetFrequency() const { return m_frequency; }
  bool IsCounterAvailable() const { return m_counterAvailable; }

 private:
  static int64_t ReadCounter();

  int64_t m_start;
  int64_t m_stop;
  bool m_running;
  int64_t m_frequency;
  bool m_counterAvailable;
  int64_t m_overhead;
};

}  // namespace System
}  // namespace Pollux
