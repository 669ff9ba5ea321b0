/*
 * Checks that the virtual clock stands still between advances, moves by the given number of
 * milliseconds, and calls a listener once per advance until its handle is removed.
 */
#include "testdriver/Clock.h"

#include <gtest/gtest.h>

using namespace Win32TestDriver;

TEST(Clock, VirtualClockMovesOnlyWhenAdvancedAndTellsListeners) {
  UseVirtualClock(true);
  const uint64_t start = NowMilliseconds();
  EXPECT_EQ(NowMilliseconds(), start);

  int calls = 0;
  const int handle = AddClockListener([&] { ++calls; });
  AdvanceVirtualClock(250);
  EXPECT_EQ(NowMilliseconds(), start + 250);
  EXPECT_EQ(calls, 1);

  RemoveClockListener(handle);
  AdvanceVirtualClock(1);
  EXPECT_EQ(calls, 1);

  UseVirtualClock(false);
  EXPECT_FALSE(IsVirtualClock());
}
