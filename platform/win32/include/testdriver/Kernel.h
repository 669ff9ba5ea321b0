// Test driver for the stand-in's kernel.
#pragma once

namespace Win32TestDriver {

// Number of threads now blocked in a timed wait or a Sleep that runs on the
// virtual clock. A test waits for the count it expects before it advances the
// clock, so that every such wait has taken its deadline first.
int CountVirtualClockWaiters();

// Number of global memory blocks (GlobalAlloc) not yet freed, so that tests
// can show that window properties leak nothing.
int CountGlobalBlocks();

}  // namespace Win32TestDriver
