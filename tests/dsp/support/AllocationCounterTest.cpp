#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

using TestSupport::CAllocationCounter;

namespace {

// The zero counts that other tests expect mean something only when the
// counter sees allocations at all.
TEST(AllocationCounter, CountsAllocationsOnItsThreadWhileAlive) {
  std::string before(100, 'a');
  CAllocationCounter counter;
  EXPECT_EQ(counter.GetCount(), 0);

  std::string text(100, 'x');
  auto array = std::make_unique<int[]>(16);
  array[3] = int(text.size());
  EXPECT_EQ(array[3], 100);
  EXPECT_EQ(counter.GetCount(), 2);

  std::thread other([] { std::string elsewhere(100, 'y'); });
  other.join();
  const auto afterThread = counter.GetCount();
  // Starting a thread may allocate on this thread; the other thread's string
  // is never counted here.
  std::string more(100, 'z');
  EXPECT_EQ(counter.GetCount(), afterThread + 1);
}

TEST(AllocationCounter, NestedCountersCountIndependently) {
  CAllocationCounter outer;
  std::string a(100, 'a');
  {
    CAllocationCounter inner;
    std::string b(100, 'b');
    EXPECT_EQ(inner.GetCount(), 1);
  }
  EXPECT_EQ(outer.GetCount(), 2);
}

}  // namespace
