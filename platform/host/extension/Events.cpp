// The event wait through which a plug-in lets the host run.
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<int> eventWaits{0};
// One bit per key code, as the keyboard map holds them.
std::atomic<unsigned char> keys[16];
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

void ResetEvents() {
  eventWaits = 0;
  for (auto& byte : keys) byte = 0;
}

}  // namespace HostTestDriver
