/*
 * Polls the virtual clock's waiter count, yielding between looks.
 */
#include "tests/core/support/InvokerTestSupport.h"

#include "testdriver/Kernel.h"

#include <thread>

namespace Pollux {
namespace Testing {

// The match is exact: more than count waiters also keep it looping.
void WaitForClockWaiters(int count) {
  while (Win32TestDriver::CountVirtualClockWaiters() != count) std::this_thread::yield();
}

}  // namespace Testing
}  // namespace Pollux
