// The event wait through which a plug-in lets the host run.
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<int> eventWaits{0};
}

namespace HostExtension {

uint8_t WaitForEvent(uint16_t, EventRecord* event) {
  ++eventWaits;
  if (event) {
    std::memset(event, 0, sizeof *event);  // the null event: nothing happened
    event->when = GetTickCount();
  }
  return 0;
}

}  // namespace HostExtension

namespace HostTestDriver {

int EventWaitCount() { return eventWaits; }
void ResetEvents() { eventWaits = 0; }

}  // namespace HostTestDriver
