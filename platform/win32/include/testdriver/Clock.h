// The stand-in's clock, behind tick counts, the performance counter and
// window timers. It follows the real monotonic clock unless a test switches
// to the virtual clock, which moves only when the test advances it.
#pragma once

#include <cstdint>
#include <functional>

namespace Win32TestDriver {

void UseVirtualClock(bool enabled);
bool IsVirtualClock();

// Moves the virtual clock on by ms, then calls every clock listener so that
// whatever waits for time (timers, message queues) can look again.
void AdvanceVirtualClock(uint32_t ms);

// Milliseconds since an arbitrary start, on the clock in force.
uint64_t NowMilliseconds();
// Nanoseconds since the same start (the performance counter's source).
uint64_t NowNanoseconds();

// Listeners run after every advance of the virtual clock, in registration
// order, on the advancing thread. A listener must not add or remove listeners.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int handle);

}  // namespace Win32TestDriver
