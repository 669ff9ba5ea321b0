// The index of items by place and order: what it finds is what a look at
// every item finds, for rectangles of any size and place the int range
// allows, and it looks at the items near the area alone.
#include "core/geometry/RectangleIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <vector>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::Core::CRectangleIndex;

struct Item {
  C2DRectangle rectangle;
  uint64_t key;
};

bool Meet(const C2DRectangle& a, const C2DRectangle& b) {
  return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width &&
         int64_t{a.y} < int64_t{b.y} + b.height && int64_t{b.y} < int64_t{a.y} + a.height && a.width > 0 &&
         a.height > 0 && b.width > 0 && b.height > 0;
}

std::vector<const void*> Found(const CRectangleIndex& index, const C2DRectangle& area, uint64_t above, uint64_t below,
                               bool descending) {
  std::vector<CRectangleIndex::SMet> met;
  index.FindMeeting(area, above, below, descending, met);
  std::vector<const void*> items;
  for (const auto& each : met) items.push_back(each.item);
  return items;
}

// Inserts, moves, rekeys and removes at random, among small, large, empty,
// far-negative and int-wide rectangles; every query matches a look at all.
TEST(RectangleIndex, FindsWhatALookAtEveryItemFinds) {
  std::mt19937 random(20261215);
  const auto between = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const auto rectangle = [&]() -> C2DRectangle {
    switch (between(0, 5)) {
      case 0:
        return C2DRectangle(static_cast<int>(between(INT_MIN, 0)), static_cast<int>(between(INT_MIN, 0)),
                            static_cast<int>(between(1, INT_MAX)), static_cast<int>(between(1, INT_MAX)));
      case 1:
        return C2DRectangle(static_cast<int>(between(-100, 100)), static_cast<int>(between(-100, 100)),
                            static_cast<int>(between(32769, 200000)), static_cast<int>(between(1, 40)));
      case 2:
        return C2DRectangle(static_cast<int>(between(-100, 100)), static_cast<int>(between(-100, 100)),
                            static_cast<int>(between(-5, 0)), 10);
      case 3:
        return C2DRectangle(static_cast<int>(between(INT_MAX - 1000, INT_MAX)), 0, 1000, 5);
      default:
        return C2DRectangle(static_cast<int>(between(-100, 300)), static_cast<int>(between(-100, 300)),
                            static_cast<int>(between(1, 60)), static_cast<int>(between(1, 60)));
    }
  };
  CRectangleIndex index;
  std::vector<int> storage(300);
  std::map<const void*, Item> all;
  size_t met = 0;
  for (int step = 0; step < 3000; ++step) {
    const void* item = &storage[static_cast<size_t>(between(0, static_cast<int64_t>(storage.size()) - 1))];
    switch (between(0, 3)) {
      case 0: {
        const Item added{rectangle(), static_cast<uint64_t>(between(1, 1000))};
        index.Insert(item, added.rectangle, added.key);
        all[item] = added;
        break;
      }
      case 1: {
        // An item not filed takes nothing.
        const C2DRectangle moved = rectangle();
        index.SetRectangle(item, moved);
        if (all.count(item)) all[item].rectangle = moved;
        break;
      }
      case 2: {
        const uint64_t key = static_cast<uint64_t>(between(1, 1000));
        index.SetKey(item, key);
        if (all.count(item)) all[item].key = key;
        break;
      }
      default:
        index.Remove(item);
        all.erase(item);
    }
    ASSERT_EQ(index.Size(), all.size());
    const C2DRectangle area = rectangle();
    const uint64_t above = static_cast<uint64_t>(between(0, 500)), below = static_cast<uint64_t>(between(500, 1001));
    const bool descending = between(0, 1) == 1;
    std::vector<std::pair<uint64_t, const void*>> expected;
    for (const auto& each : all) {
      if (each.second.key > above && each.second.key < below && Meet(each.second.rectangle, area))
        expected.emplace_back(each.second.key, each.first);
    }
    std::stable_sort(expected.begin(), expected.end(), [descending](const auto& a, const auto& b) {
      return descending ? a.first > b.first : a.first < b.first;
    });
    std::vector<const void*> found = Found(index, area, above, below, descending);
    // Items of one key may come in any order among themselves.
    ASSERT_EQ(found.size(), expected.size()) << "step " << step;
    for (size_t i = 0; i < found.size(); ++i) ASSERT_EQ(all[found[i]].key, expected[i].first) << "step " << step;
    std::vector<const void*> sortedFound = found, sortedExpected;
    for (const auto& each : expected) sortedExpected.push_back(each.second);
    std::sort(sortedFound.begin(), sortedFound.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    ASSERT_EQ(sortedFound, sortedExpected) << "step " << step;
    met += found.size();
  }
  EXPECT_GT(met, 3000u);  // the queries met items, not only empty space
}

// A row of items side by side: a query looks at those near the area; each
// item sits in at most 2 x 2 cells, and a level goes with its last item.
TEST(RectangleIndex, LooksAtTheItemsNearTheAreaAndKeepsNothingOfTheItemsGone) {
  constexpr int kRow = 5000;
  CRectangleIndex index;
  std::vector<int> storage(kRow);
  for (int i = 0; i < kRow; ++i) index.Insert(&storage[i], C2DRectangle(i * 10, 0, 10, 10), i + 1);
  EXPECT_EQ(index.CountLevels(), 1);
  EXPECT_LE(index.CountCellEntries(), 4u * kRow);
  uint64_t visits = 0;
  std::vector<CRectangleIndex::SMet> met;
  index.FindMeeting(C2DRectangle(25005, 2, 10, 3), 0, UINT64_MAX, false, met, &visits);
  ASSERT_EQ(met.size(), 2u);
  EXPECT_EQ(met[0].item, &storage[2500]);
  EXPECT_EQ(met[1].item, &storage[2501]);
  EXPECT_LE(visits, 8u);

  // One wide item across the whole row: a level of its own.
  int wide = 0;
  index.Insert(&wide, C2DRectangle(0, 5, kRow * 10, 2), 0);
  EXPECT_EQ(index.CountLevels(), 2);
  index.FindMeeting(C2DRectangle(25005, 2, 10, 3), 0, UINT64_MAX, true, met, &visits);
  EXPECT_EQ(met.size(), 2u);  // above key 0 only
  index.FindMeeting(C2DRectangle(25005, 2, 10, 3), UINT64_MAX - 1, UINT64_MAX, true, met);
  EXPECT_TRUE(met.empty());

  for (int i = 0; i < kRow; ++i) index.Remove(&storage[i]);
  index.Remove(&wide);
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.CountLevels(), 0);
  EXPECT_EQ(index.CountCellEntries(), 0u);
}

// Items stacked in one place, as the layers of a stack: a walk from any key
// takes the items above it in order, and one that stops after the first has
// looked at that one alone, however many lie above; moving them all within
// their cells keeps the order.
TEST(RectangleIndex, AWalkOverStackedItemsPaysForWhatItTakes) {
  constexpr int kStack = 4096;
  CRectangleIndex index;
  std::vector<int> storage(kStack);
  for (int i = 0; i < kStack; ++i) index.Insert(&storage[i], C2DRectangle(0, 0, 400, 300), i + 1);
  for (int offset = 1; offset <= 3; ++offset) {
    for (int i = 0; i < kStack; ++i) index.SetRectangle(&storage[i], C2DRectangle(offset, offset, 400, 300));
  }
  for (uint64_t from : {uint64_t{0}, uint64_t{1}, uint64_t{2048}, uint64_t{kStack - 1}}) {
    CRectangleIndex::CWalk walk(index, C2DRectangle(10, 10, 5, 5), from, UINT64_MAX, false);
    CRectangleIndex::SMet met{};
    ASSERT_TRUE(walk.Next(met));
    EXPECT_EQ(met.item, &storage[from]);
    EXPECT_EQ(met.rectangle, C2DRectangle(3, 3, 400, 300));
    EXPECT_EQ(walk.Visits(), 1u);
  }
  CRectangleIndex::CWalk down(index, C2DRectangle(10, 10, 5, 5), 0, 100, true);
  CRectangleIndex::SMet met{};
  for (int i = 99; i >= 1; --i) {
    ASSERT_TRUE(down.Next(met));
    EXPECT_EQ(met.item, &storage[i - 1]);
  }
  EXPECT_FALSE(down.Next(met));
  EXPECT_EQ(down.Visits(), 99u);

  // A new key moves an item to its place among the others.
  index.SetKey(&storage[0], kStack + 10);
  CRectangleIndex::CWalk top(index, C2DRectangle(10, 10, 5, 5), 0, UINT64_MAX, true);
  ASSERT_TRUE(top.Next(met));
  EXPECT_EQ(met.item, &storage[0]);
  ASSERT_TRUE(top.Next(met));
  EXPECT_EQ(met.item, &storage[kStack - 1]);
}

}  // namespace
