#include <objbase.h>

#include <gtest/gtest.h>

TEST(Com, NoClassIsRegistered) {
  const CLSID anything = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(anything, nullptr, CLSCTX_INPROC_SERVER, anything, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(anything, nullptr, CLSCTX_INPROC_SERVER, anything, nullptr), E_POINTER);
}
