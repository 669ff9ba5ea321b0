/*
 * Measures time as the difference of two performance-counter reads, less the cost of one read as
 * sampled in the constructor. A running watch is read against the current counter and a stopped
 * one against its stored stop value.
 */
#include "core/system/PreciseCPUWatch.h"

#include <windows.h>

namespace Pollux {
namespace System {

int64_t CPreciseCPUWatch::ReadCounter() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

CPreciseCPUWatch::CPreciseCPUWatch() : m_start(0), m_stop(0), m_running(false), m_frequency(1) {
  LARGE_INTEGER frequency;
  m_counterAvailable = QueryPerformanceFrequency(&frequency) != FALSE && frequency.QuadPart > 0;
  if (m_counterAvailable) m_frequency = frequency.QuadPart;
  const int64_t first = ReadCounter();
  m_overhead = ReadCounter() - first;
  // With the start at 0, a stop value equal to the overhead makes the elapsed time exactly 0.
  m_stop = m_overhead;
}

void CPreciseCPUWatch::Start() {
  m_running = true;
  m_start = ReadCounter();
}

void CPreciseCPUWatch::Stop() {
  if (!m_running) return;
  m_stop = ReadCounter();
  m_running = false;
}

void CPreciseCPUWatch::Reset() {
  m_running = false;
  m_start = 0;
  m_stop = m_overhead;
}

int64_t CPreciseCPUWatch::GetElapsedTicks() const {
  const int64_t end = m_running ? ReadCounter() : m_stop;
  const int64_t elapsed = end - m_overhead - m_start;
  // A read that took less time than the sampled overhead can make the difference negative.
  return elapsed < 0 ? 0 : elapsed;
}

}  // namespace System
}  // namespace Pollux
