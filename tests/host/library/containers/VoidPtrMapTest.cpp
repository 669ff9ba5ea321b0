/*
 * Checks two tables that map integer keys to untyped pointers: lookups of absent keys give null,
 * and removing an absent key does no harm. The plain map also prints itself, which is read back
 * from captured standard output.
 */
#include "host/library/containers/VoidPtrMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(VoidPtrMapTest, SetReplacesAndRemoveForgets) {
  int a = 0, b = 0;
  CVoidPtrMap map;
  EXPECT_EQ(map.Find(5), nullptr);
  map.Set(5, &a);
  map.Set(5, &b);
  EXPECT_EQ(map.Find(5), &b);
  map.Remove(5);
  map.Remove(6);
  EXPECT_EQ(map.Find(5), nullptr);
}

TEST(VoidPtrMapTest, DumpListsKeysInRisingOrder) {
  CVoidPtrMap map;
  // These addresses are only printed, never followed; fixed numbers make the text predictable, as
  // 0x50 prints as 80.
  map.Set(5, reinterpret_cast<void*>(0x50));
  map.Set(2, reinterpret_cast<void*>(0x20));
  testing::internal::CaptureStdout();
  map.Dump();
  const std::string output = testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 tests the prefix alone, because the address after it
  // varies.
  EXPECT_EQ(output.rfind("Dumping CVoidPtrMap  0x", 0), 0u);
  const size_t two = output.find(" item:  key: 2 (0x2)  value: 32 (0x20)\n");
  const size_t five = output.find(" item:  key: 5 (0x5)  value: 80 (0x50)\n");
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(five, std::string::npos);
  EXPECT_LT(two, five);
}

TEST(KeyedObjectTableTest, RefusesNullObjectsWithTheBareCode) {
  int object = 0;
  CKeyedObjectTable table(0x74616267);
  EXPECT_EQ(table.GetTag(), 0x74616267);
  table.Set(3, &object);
  EXPECT_EQ(table.Find(3), &object);
  try {
    table.Set(4, nullptr);
    ADD_FAILURE();
  } catch (int16_t code) {
    EXPECT_EQ(code, -1);
  }
  EXPECT_EQ(table.Find(4), nullptr);
  table.Remove(3);
  EXPECT_EQ(table.Find(3), nullptr);
}

}  // namespace
