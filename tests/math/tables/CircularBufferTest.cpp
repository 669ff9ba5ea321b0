#include "math/tables/CircularBuffer.h"

#include <gtest/gtest.h>

using Pollux::Core::TCircularBuffer;

TEST(CircularBuffer, SizesArePowersOfTwo) {
  const int cases[][2] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {44100, 65536}, {65536, 65536}, {-3, 1}};
  for (const auto& c : cases) {
    TCircularBuffer<int> ring(c[0]);
    EXPECT_EQ(ring.GetCount(), c[1]) << c[0];
    EXPECT_EQ(ring.GetMask(), c[1] - 1) << c[0];
  }

  TCircularBuffer<float> ring(3);
  const float* storage = ring.GetData();
  ring.SetCount(4);
  EXPECT_EQ(ring.GetData(), storage);
}

TEST(CircularBuffer, WritesWrapThroughTheMask) {
  TCircularBuffer<int> ring(4);
  for (int v = 1; v <= 6; ++v) ring.Push(v);
  EXPECT_EQ(ring.GetIndex(), 2);
  const int* data = ring.GetData();
  EXPECT_EQ(data[0], 4);
  EXPECT_EQ(data[1], 5);
  EXPECT_EQ(data[2], 6);
  EXPECT_EQ(data[3], 3);

  TCircularBuffer<int> copy(ring);
  ring.PushZeros(ring.GetCount());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.GetData()[i], 0);
  EXPECT_EQ(copy.GetData()[2], 6);
  EXPECT_EQ(copy.GetIndex(), 2);
}
