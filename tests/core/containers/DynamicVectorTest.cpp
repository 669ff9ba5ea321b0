/*
 * Checks how a growable array picks its capacity, what survives a reallocation, and whether
 * elements are constructed and destroyed in balance. The growth tests run lists of requests in
 * which the capacity left by one step is the starting point of the next, so their order matters.
 * The lifetime tests count live objects in statics, which have to be back at zero and false when a
 * test ends.
 */
#include "core/containers/DynamicVector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Pollux::Core::CExpGrowthStrategy;
using Pollux::Core::CStepGrowthStrategy;
using Pollux::Core::TDynamicVector;
using Pollux::Core::TMemoryCopier;
using Pollux::Core::TNCDynamicVector;

namespace {

struct ResizeStep {
  int count;
  bool allowShrink;
  int expectedCapacity;
};

template <class Vector>
void RunSteps(Vector& v, const std::vector<ResizeStep>& steps) {
  for (const ResizeStep& step : steps) {
    SCOPED_TRACE("SetSize(" + std::to_string(step.count) + ", " + (step.allowShrink ? "true" : "false") + ")");
    v.SetSize(step.count, step.allowShrink);
    EXPECT_EQ(step.count, v.size);
    EXPECT_EQ(step.expectedCapacity, v.capacity);
    // Capacity zero and a null buffer have to go together, in both directions.
    EXPECT_EQ(step.expectedCapacity == 0, v.data == nullptr);
  }
}

// With the default step of 1, a shrink needs a count below capacity - 1: at capacity 10, 9 stays
// and 3 reallocates to 3. At capacity 1 that limit is 0, so emptying keeps the buffer.
TEST(DynamicVectorGrowth, StepStrategyFollowsRequestedCountsAndShrinksOnlyBelowStep) {
  TNCDynamicVector<int> v;
  RunSteps(v, {{1, false, 1},
               {2, false, 2},
               {10, false, 10},
               {9, true, 10},
               {3, false, 10},
               {3, true, 3},
               {1, true, 1},
               {0, true, 1}});
}

// Growth takes the larger of the request and one and a half times the capacity, rounded up to a
// multiple of four: 5 at capacity 4 gives 6, then 8. Of capacity 12, 8 is kept while 7 shrinks to
// 8.
TEST(DynamicVectorGrowth, ExponentialStrategyGrowsByHalfAndRoundsToFour) {
  TNCDynamicVector<char, CExpGrowthStrategy> v;
  RunSteps(v, {{1, false, 4},
               {5, false, 8},
               {9, false, 12},
               {8, true, 12},
               {7, false, 12},
               {7, true, 8},
               {20, false, 20},
               {0, false, 20},
               {0, true, 0}});
}

TEST(DynamicVectorGrowth, CapacityOneKeepsItsBufferWhenEmptiedUnderEitherStrategy) {
  TNCDynamicVector<int> step(1);
  step.SetSize(0, true);
  EXPECT_EQ(1, step.capacity);
  EXPECT_NE(nullptr, step.data);

  // The constructor takes the count as it is, without the rounding to four seen in SetSize.
  TNCDynamicVector<int, CExpGrowthStrategy> exp(1);
  exp.SetSize(0, true);
  EXPECT_EQ(1, exp.capacity);
  EXPECT_NE(nullptr, exp.data);
}

TEST(DynamicVectorGrowth, LargerStepGrowsAtLeastByTheStep) {
  // The arguments are the count asked for and the current capacity. A shrink goes to the exact
  // count, 7, not to a multiple of the step.
  CStepGrowthStrategy growth(8);
  EXPECT_EQ(8, growth.ComputeCapacity(1, 0));
  EXPECT_EQ(20, growth.ComputeCapacity(20, 0));
  EXPECT_EQ(16, growth.ComputeCapacity(9, 16));  // 9 is not below 16 - 8
  EXPECT_EQ(7, growth.ComputeCapacity(7, 16));
}

std::vector<std::string> Contents(const TNCDynamicVector<std::string>& v) {
  return std::vector<std::string>(v.data, v.data + v.size);
}

// Going from 5 to 2 allocates a new buffer in both vectors; the dropping one copies nothing into
// it, so its strings are default-constructed.
TEST(DynamicVectorContent, ShrinkingReallocationKeepsLeadingElementsOnlyInTheKeepingVariant) {
  const std::string values[] = {"a", "b", "c", "d", "e"};
  TDynamicVector<std::string> keeping(5, values);
  TNCDynamicVector<std::string> dropping(5, values);

  keeping.SetSize(2, true);
  dropping.SetSize(2, true);

  EXPECT_EQ(2, keeping.capacity);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Contents(keeping));
  EXPECT_EQ(2, dropping.capacity);
  EXPECT_EQ((std::vector<std::string>{"", ""}), Contents(dropping));
}

TEST(DynamicVectorContent, GrowingReallocationCopiesTheOldElements) {
  const int values[] = {1, 2, 3};
  TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier<int>> v(3, values);
  v.SetSize(10, false);
  ASSERT_EQ(10, v.capacity);
  EXPECT_EQ(1, v[0]);
  EXPECT_EQ(2, v[1]);
  EXPECT_EQ(3, v[2]);
}

TEST(DynamicVectorContent, SizeChangesWithinCapacityLeaveElementsInPlace) {
  const std::string values[] = {"a", "b", "c", "d"};
  TNCDynamicVector<std::string> v(4, values);
  std::string* buffer = v.data;

  // The fourth string is neither cleared nor destroyed at size 3, so it is back at size 4.
  v.SetSize(3, false);
  v.SetSize(4, false);

  EXPECT_EQ(buffer, v.data);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), Contents(v));
}

TEST(DynamicVectorContent, CopiesAreIndependent) {
  const std::string values[] = {"x", "y"};
  TDynamicVector<std::string> source(2, values);
  TDynamicVector<std::string> copy(source);
  TDynamicVector<std::string> assigned;
  assigned = source;
  source[0] = "changed";

  EXPECT_EQ((std::vector<std::string>{"x", "y"}), Contents(copy));
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), Contents(assigned));
  // Assigning a vector to itself has to keep its elements; freeing the buffer before copying would
  // lose them.
  const auto& same = assigned;
  assigned = same;
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), Contents(assigned));
}

TEST(DynamicVectorContent, EmptyVectorHasNoBuffer) {
  TDynamicVector<int> v;
  EXPECT_EQ(nullptr, v.data);
  EXPECT_EQ(0, v.size);
  TDynamicVector<int> copy(v);
  EXPECT_EQ(nullptr, copy.data);
}

// Counts live objects through both constructors and the destructor, and can make copying into an
// existing element throw.
struct Counted {
  static int alive;
  static bool failAssignment;
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
  Counted& operator=(const Counted&) {
    if (failAssignment) throw std::runtime_error("assignment failed");
    return *this;
  }
};
int Counted::alive = 0;
bool Counted::failAssignment = false;

TEST(DynamicVectorLifetime, EveryAllocatedElementIsDestroyedWithTheVector) {
  {
    TDynamicVector<Counted> v(3);
    v.SetSize(1, false);  // elements beyond the size stay constructed
    EXPECT_EQ(3, Counted::alive);
    // The new buffer holds 8 objects and the 3 old ones are destroyed, so 8 are alive, not 11.
    v.SetSize(8, false);
    EXPECT_EQ(8, Counted::alive);
  }
  EXPECT_EQ(0, Counted::alive);
}

TEST(DynamicVectorLifetime, FailedCopyDuringReallocationLeavesTheVectorIntact) {
  {
    TDynamicVector<Counted> v(2);
    Counted* before = v.data;
    Counted::failAssignment = true;
    // The throw comes while old elements are assigned into the larger buffer. Its new elements
    // have to be destroyed again and the old buffer kept, which leaves 2 alive.
    EXPECT_THROW(v.SetSize(5, false), std::runtime_error);
    Counted::failAssignment = false;
    EXPECT_EQ(before, v.data);
    EXPECT_EQ(2, v.size);
    EXPECT_EQ(2, v.capacity);
    EXPECT_EQ(2, Counted::alive);
  }
  EXPECT_EQ(0, Counted::alive);
}

}  // namespace
