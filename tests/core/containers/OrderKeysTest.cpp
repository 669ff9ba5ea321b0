// Keys that follow the order items are placed in: after any placements the
// keys grow along the order, every change of a key is told, and the keys a
// placement looks at stay few whatever the order of the placements.
#include "core/containers/OrderKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

using Pollux::Core::COrderKeys;

// A list of items in order with their keys, placing through the keys.
struct Ordered {
  COrderKeys keys;
  std::vector<const void*> order;  // bottom first
  std::map<const void*, uint64_t> told;
  uint64_t looked = 0;

  // Moves item (in order or not) to index place of the list without it.
  void PlaceAt(const void* item, size_t place) {
    order.erase(std::remove(order.begin(), order.end(), item), order.end());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), item);
    const void* below = place > 0 ? order[place - 1] : nullptr;
    const void* above = place + 1 < order.size() ? order[place + 1] : nullptr;
    looked += keys.Place(item, below, above, [this](const void* each, uint64_t key) { told[each] = key; });
  }
  void Check() const {
    ASSERT_EQ(keys.Size(), order.size());
    uint64_t previous = 0;
    for (const void* item : order) {
      uint64_t key = 0;
      ASSERT_TRUE(keys.GetKey(item, key));
      ASSERT_GT(key, previous);
      ASSERT_LT(key, UINT64_MAX);
      ASSERT_EQ(told.at(item), key);
      previous = key;
    }
  }
};

TEST(OrderKeys, KeysFollowTheOrderWhateverIsPlacedWhereAndWhatGoes) {
  std::mt19937 random(20261215);
  std::vector<int> storage(400);
  Ordered list;
  for (int step = 0; step < 20000; ++step) {
    const void* item = &storage[std::uniform_int_distribution<size_t>(0, storage.size() - 1)(random)];
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
      list.keys.Remove(item);
      list.order.erase(std::remove(list.order.begin(), list.order.end(), item), list.order.end());
      continue;
    }
    const bool present = std::find(list.order.begin(), list.order.end(), item) != list.order.end();
    const size_t places = list.order.size() + (present ? 0 : 1);
    // Mostly near one end or one place, so that keys run out there.
    size_t place = 0;
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        place = 0;
        break;
      case 1:
        place = places - 1;
        break;
      case 2:
        place = std::min(places - 1, size_t{7});
        break;
      default:
        place = std::uniform_int_distribution<size_t>(0, places - 1)(random);
    }
    list.PlaceAt(item, place);
    ASSERT_NO_FATAL_FAILURE(list.Check()) << "step " << step;
  }
  // An item already in its place keeps its key.
  ASSERT_GE(list.order.size(), 3u);
  const std::map<const void*, uint64_t> before = list.told;
  list.told.clear();
  list.PlaceAt(list.order[1], 1);
  EXPECT_TRUE(list.told.empty());
  list.told = before;
  list.keys.Clear();
  EXPECT_EQ(list.keys.Size(), 0u);
}

// Placing n items again and again at one place, at an end, or at random
// looks at about the same number of keys per placement for every n.
TEST(OrderKeys, APlacementLooksAtAFewKeysWhateverTheOrderOfPlacements) {
  using Where = std::function<size_t(size_t count, std::mt19937& random)>;
  const std::vector<std::pair<const char*, Where>> patterns = {
      {"between the same two", [](size_t count, std::mt19937&) { return std::min(count, size_t{1}); }},
      {"at the bottom", [](size_t, std::mt19937&) { return size_t{0}; }},
      {"on top", [](size_t count, std::mt19937&) { return count; }},
      {"just below the top", [](size_t count, std::mt19937&) { return count > 0 ? count - 1 : 0; }},
      {"at random", [](size_t count, std::mt19937& random) {
         return std::uniform_int_distribution<size_t>(0, count)(random);
       }}};
  for (const auto& pattern : patterns) {
    for (const size_t n : {500u, 1000u, 2000u, 4000u}) {
      SCOPED_TRACE(std::string(pattern.first) + ", " + std::to_string(n));
      std::mt19937 random(7);
      std::vector<int> storage(n);
      Ordered list;
      for (size_t i = 0; i < n; ++i) list.PlaceAt(&storage[i], pattern.second(list.order.size(), random));
      ASSERT_NO_FATAL_FAILURE(list.Check());
      EXPECT_LE(list.looked, 24 * n);
    }
  }
}

}  // namespace
