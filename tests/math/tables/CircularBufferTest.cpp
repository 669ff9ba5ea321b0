#include "math/tables/CircularBuffer.h"

#include <gtest/gtest.h>

#include <vector>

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

// A block pushed at once leaves the ring as the same values pushed one by
// one, also when it wraps or is longer than the ring; Read gives any stretch
// back, whether it lies in one piece or wraps.
TEST(CircularBuffer, BlocksPushAndReadAsSingleValues) {
  for (int size : {1, 2, 8}) {
    TCircularBuffer<int> block(size), single(size);
    int next = 1;
    for (int n : {0, 1, 3, 5, 8, 17, 2}) {
      std::vector<int> values;
      for (int i = 0; i < n; ++i) values.push_back(next++);
      block.Push(values.data(), n);
      for (int v : values) single.Push(v);
      ASSERT_EQ(block.GetIndex(), single.GetIndex()) << size << " " << n;
      ASSERT_EQ(std::vector<int>(block.GetData(), block.GetData() + size),
                std::vector<int>(single.GetData(), single.GetData() + size))
          << size << " " << n;
    }
  }

  TCircularBuffer<int> ring(8);
  for (int v = 0; v < 8; ++v) ring.Push(v * 10);  // index 0 holds 70, then 0..60
  int copy[8] = {};
  const int* inOnePiece = ring.Read(10, copy, 3);  // positions 2, 3, 4
  EXPECT_EQ(inOnePiece, ring.GetData() + 2);
  const int* wrapped = ring.Read(-2, copy, 5);  // positions 6, 7, 0, 1, 2
  EXPECT_EQ(wrapped, copy);
  EXPECT_EQ(std::vector<int>(wrapped, wrapped + 5), (std::vector<int>{50, 60, 70, 0, 10}));
}

// A run is handed out only where the next writes lie in one piece; written
// there and skipped, it leaves the ring as a push would.
TEST(CircularBuffer, RunsLieInOnePiece) {
  TCircularBuffer<int> ring(8), pushed(8);
  ring.SetIndex(2);
  pushed.SetIndex(2);
  EXPECT_EQ(ring.GetRun(5), ring.GetData() + 3);  // places 3..7
  EXPECT_EQ(ring.GetRun(6), nullptr);             // would wrap
  int* run = ring.GetRun(5);
  const int values[] = {1, 2, 3, 4, 5};
  for (int i = 0; i < 5; ++i) run[i] = values[i];
  ring.Skip(5);
  pushed.Push(values, 5);
  EXPECT_EQ(ring.GetIndex(), pushed.GetIndex());
  EXPECT_EQ(std::vector<int>(ring.GetData(), ring.GetData() + 8),
            std::vector<int>(pushed.GetData(), pushed.GetData() + 8));
  EXPECT_EQ(ring.GetRun(8), ring.GetData());  // from place 0: the whole ring
}
