// The counting allocator: what a counter sees of the blocks made and freed
// on its thread.
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

using TestSupport::CAllocationCounter;

TEST(AllocationCounter, LiveCountIsAllocationsLessDeallocations) {
  auto before = std::make_unique<int>(1);
  CAllocationCounter counter;
  auto kept = std::make_unique<int>(2);
  { auto freed = std::make_unique<long[]>(3); }
  int* nothing = nullptr;
  delete nothing;  // a null pointer frees nothing
  EXPECT_EQ(counter.GetCount(), 2);
  EXPECT_EQ(counter.GetLiveCount(), 1);  // kept
  before.reset();  // made before the counter: counted as given back
  EXPECT_EQ(counter.GetLiveCount(), 0);
  kept.reset();
  EXPECT_EQ(counter.GetLiveCount(), -1);
}
