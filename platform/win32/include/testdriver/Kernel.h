// Test driver for the stand-in's kernel.
#pragma once

#include <windef.h>

namespace Win32TestDriver {

// Number of threads now blocked in a timed wait or a Sleep that runs on the
// virtual clock. A test waits for the count it expects before it advances the
// clock, so that every such wait has taken its deadline first.
int CountVirtualClockWaiters();
// Of those, the threads that went back to their wait after the clock last
// moved (or an object was last signalled): once it reaches the count from
// before the advance, every thread the advance woke has done its work.
int CountVirtualClockWaitersSinceAdvance();

// Number of global memory blocks (GlobalAlloc) not yet freed, so that tests
// can show that window properties leak nothing.
int CountGlobalBlocks();

// The version GetVersionExA reports: 6.1 (build 7601, "Service Pack 1") until
// a test asks for another; 5.1 reports build 2600, "Service Pack 3", any
// other version build 0 and no service pack.
void SetReportedVersion(DWORD major, DWORD minor);

}  // namespace Win32TestDriver
