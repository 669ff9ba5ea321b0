/*
 * Gives the time from one of two sources: the steady clock, counted from its first reading here,
 * or a virtual clock that moves when AdvanceVirtualClock is called. After each advance the
 * registered listeners run on the advancing thread, so that waits measured in virtual time can
 * look at it again.
 */
#include "testdriver/Clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace Win32TestDriver {
namespace {

struct ClockState {
  // Guards listeners and nextHandle; the two atomics are read and written without it.
  std::mutex mutex;
  std::atomic<bool> isVirtual{false};
  std::atomic<uint64_t> virtualNanoseconds{0};
  std::map<int, std::function<void()>> listeners;
  int nextHandle = 1;
};

// Never destroyed, like the kernel's state: threads still running while the
// process exits may read the clock.
ClockState& State() {
  static ClockState* state = new ClockState;
  return *state;
}

uint64_t RealNanoseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

void UseVirtualClock(bool enabled) {
  ClockState& state = State();
  if (enabled && !state.isVirtual) {
    // The virtual clock starts where the real one stands, so time never runs backwards.
    state.virtualNanoseconds = RealNanoseconds();
  }
  state.isVirtual = enabled;
}

bool IsVirtualClock() { return State().isVirtual; }

void AdvanceVirtualClock(uint32_t ms) {
  ClockState& state = State();
  // The cast comes before the multiplication because 5000 ms is already 5,000,000,000 ns, more
  // than 32 bits hold. Time moves first, so the listeners see the new value.
  state.virtualNanoseconds += static_cast<uint64_t>(ms) * 1000000u;
  // The listeners run from a copy with the mutex released, so a listener may itself add or remove
  // listeners without a deadlock.
  std::map<int, std::function<void()>> listeners;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    listeners = state.listeners;
  }
  for (auto& entry : listeners) entry.second();
}

uint64_t NowNanoseconds() {
  ClockState& state = State();
  return state.isVirtual ? state.virtualNanoseconds.load() : RealNanoseconds();
}

uint64_t NowMilliseconds() { return NowNanoseconds() / 1000000u; }

int AddClockListener(std::function<void()> listener) {
  ClockState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const int handle = state.nextHandle++;
  state.listeners.emplace(handle, std::move(listener));
  return handle;
}

void RemoveClockListener(int handle) {
  ClockState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.listeners.erase(handle);
}

}  // namespace Win32TestDriver
