/*
 * Draws many values from the random helpers and checks their limits rather than exact numbers.
 * Fixed seeds make a run repeatable on the same C library.
 */
#include "core/system/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Pollux::CoreUtilities;

// The generator is taken to 15 bits as callers expect, whatever the C
// library's own range: a modulus above 32768 never shows a larger value.
TEST(Random, DrawsHaveFifteenBits) {
  std::srand(1);
  int largest = 0;
  for (int i = 0; i < 20000; ++i) {
    const int value = RandomInt(0, 1 << 20);
    ASSERT_GE(value, 0);
    largest = std::max(largest, value);
    // With a width equal to the largest 15-bit draw, each step is exactly 1, so a fractional
    // result would reveal a finer generator.
    const double d = RandomDouble(0.0, 32767.0);
    ASSERT_TRUE(d >= 0.0 && d <= 32767.0 && std::abs(d - std::round(d)) < 1e-6) << d;
  }
  EXPECT_LE(largest, 32767);
  EXPECT_GT(largest, 32000) << "the whole 15-bit range is used";
}

TEST(Random, RangesKeepTheirEnds) {
  std::srand(7);
  for (int i = 0; i < 2000; ++i) {
    const int n = RandomInt(-3, 4);
    ASSERT_TRUE(n >= -3 && n < 4) << n;
    // Reversed ends are put in order first: -3 stays possible and 4 stays excluded. The
    // floating-point ranges include their upper end.
    const int swapped = RandomInt(4, -3);
    ASSERT_TRUE(swapped >= -3 && swapped < 4) << swapped;
    const float f = RandomFloat(2.0f, 3.0f);
    ASSERT_TRUE(f >= 2.0f && f <= 3.0f) << f;
    const double d = RandomDouble(-1.0, 1.0);
    ASSERT_TRUE(d >= -1.0 && d <= 1.0) << d;
  }
  EXPECT_EQ(RandomInt(5, 5), 5) << "equal ends give that end";
  EXPECT_EQ(RandomDouble(2.5, 2.5), 2.5);
}
