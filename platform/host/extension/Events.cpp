// The event wait through which a plug-in lets the host run, the host's
// clocks and its pause, and the debugger's messages.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"
#include "testdriver/Clock.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {
std::atomic<int> eventWaits{0};
// One bit per key code, as the keyboard map holds them.
std::atomic<unsigned char> keys[16];
// How far each read of the time counter moves a virtual clock on (0: not).
std::atomic<uint32_t> advanceOnTimeCounterRead{0};
std::mutex g_messagesMutex;
std::vector<std::string>& Messages() {
  static auto* messages = new std::vector<std::string>;
  return *messages;
}
}  // namespace

namespace HostExtension {

uint8_t WaitForEvent(uint16_t, EventRecord* event) {
  ++eventWaits;
  if (event) {
    std::memset(event, 0, sizeof *event);  // the null event: nothing happened
    event->when = GetTickCount();
  }
  return 0;
}

void ReadKeyboardMap(unsigned char map[16]) {
  if (map == nullptr) return;
  for (int i = 0; i < 16; ++i) map[i] = keys[i];
}

}  // namespace HostExtension

namespace HostTestDriver {

int EventWaitCount() { return eventWaits; }
void SetKeyDown(int keyCode, bool down) {
  if (keyCode < 0 || keyCode >= 128) return;
  const unsigned char bit = static_cast<unsigned char>(1u << (keyCode % 8));
  if (down) {
    keys[keyCode / 8] |= bit;
  } else {
    keys[keyCode / 8] &= static_cast<unsigned char>(~bit);
  }
}

std::vector<std::string> DebuggerMessages() {
  std::lock_guard<std::mutex> lock(g_messagesMutex);
  return Messages();
}

void ResetEvents() {
  {
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    Messages().clear();
  }
  eventWaits = 0;
  for (auto& byte : keys) byte = 0;
  advanceOnTimeCounterRead = 0;
}

void AdvanceClockOnEachTimeCounterRead(uint32_t milliseconds) { advanceOnTimeCounterRead = milliseconds; }

}  // namespace HostTestDriver

namespace HostExtension {

// Sixtieths of a second on the stand-in's clock, real or virtual.
uint32_t TickCount() { return static_cast<uint32_t>(GetTickCount64() * 60 / 1000); }

// Microseconds on the stand-in's clock, one more than the last read at least,
// so that a wait on it ends even while a virtual clock stands still.
void ReadTimeCounter(HostWideCounter* counter) {
  static std::atomic<uint64_t> last{0};
  const uint32_t step = advanceOnTimeCounterRead;
  if (step != 0 && Win32TestDriver::IsVirtualClock()) Win32TestDriver::AdvanceVirtualClock(step);
  uint64_t now = GetTickCount64() * 1000;
  uint64_t previous = last.load();
  uint64_t next;
  do {
    next = now > previous ? now : previous + 1;
  } while (!last.compare_exchange_weak(previous, next));
  if (counter != nullptr) {
    counter->high = static_cast<uint32_t>(next >> 32);
    counter->low = static_cast<uint32_t>(next);
  }
}

// The pause ends when the tick count has moved on by the ticks: a virtual
// clock is moved to that moment, the real one is waited for.
void Delay(int32_t ticks, uint32_t* finalTicks) {
  {
    std::lock_guard<std::mutex> lock(HostDrawing::State().mutex);
    HostDrawing::Record("pause " + std::to_string(ticks));
  }
  if (ticks > 0) {
    const uint64_t now = GetTickCount64();
    const uint64_t endTick = now * 60 / 1000 + static_cast<uint64_t>(ticks);
    const uint64_t end = (endTick * 1000 + 59) / 60;  // the first millisecond of that tick
    const auto milliseconds = static_cast<uint32_t>(end - now);
    if (Win32TestDriver::IsVirtualClock()) {
      Win32TestDriver::AdvanceVirtualClock(milliseconds);
    } else {
      Sleep(milliseconds);
    }
  }
  if (finalTicks != nullptr) *finalTicks = TickCount();
}

void DebuggerMessage(const unsigned char* message) {
  if (message == nullptr) return;
  std::lock_guard<std::mutex> lock(g_messagesMutex);
  Messages().emplace_back(reinterpret_cast<const char*>(message) + 1, message[0]);
}

}  // namespace HostExtension
