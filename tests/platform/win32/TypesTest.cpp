#include <windows.h>

#include <gtest/gtest.h>

// The 64-bit rules: 32-bit LONG and DWORD, pointer-sized message parameters
// and handles, and the exact layout of pointer-free shared records.
TEST(Win32Types, WidthsFollowThe64BitModel) {
  static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(ULONG) == 4);
  static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
  static_assert(sizeof(LRESULT) == sizeof(void*) && sizeof(LONG_PTR) == sizeof(void*));
  static_assert(sizeof(UINT_PTR) == sizeof(void*) && sizeof(DWORD_PTR) == sizeof(void*));
  static_assert(sizeof(HWND) == sizeof(void*) && sizeof(HANDLE) == sizeof(void*));
  static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
  SUCCEED();
}

TEST(Win32Types, WordMacrosSplitAndJoin) {
  const LONG joined = MAKELONG(0x1234, 0xABCD);
  EXPECT_EQ(LOWORD(joined), 0x1234);
  EXPECT_EQ(HIWORD(joined), 0xABCD);
  EXPECT_EQ(MAKEWORD(0x12, 0x34), 0x3412);
  EXPECT_EQ(LOBYTE(0x3412), 0x12);
  EXPECT_EQ(HIBYTE(0x3412), 0x34);
}
