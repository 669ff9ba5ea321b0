/*
 * Checks the handle rules of global and local memory: a fixed block's handle is its address, while
 * a movable block must be locked to reach its memory and counts its locks. Each test compares the
 * driver's block count with the value at its start, so blocks that were there before do not
 * matter.
 */
#include <windows.h>

#include "testdriver/Kernel.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalMemoryTest, FixedAndMovableBlocks) {
  const int before = Win32TestDriver::CountGlobalBlocks();
  HGLOBAL fixed = GlobalAlloc(GMEM_ZEROINIT, sizeof(void*));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);  // a fixed block's handle is its memory
  EXPECT_EQ(*static_cast<void**>(GlobalLock(fixed)), nullptr);
  // Fixed blocks keep no lock count, so the two locks above need no matching unlocks.
  EXPECT_FALSE(GlobalUnlock(fixed));
  EXPECT_EQ(GlobalSize(fixed), sizeof(void*));

  HGLOBAL moveable = GlobalAlloc(GHND, 3);
  ASSERT_NE(moveable, nullptr);
  auto* bytes = static_cast<char*>(GlobalLock(moveable));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), moveable);
  EXPECT_EQ(GlobalLock(moveable), bytes);
  EXPECT_TRUE(GlobalUnlock(moveable));  // locked twice
  // FALSE has two meanings here: with NO_ERROR the last lock was released, with ERROR_NOT_LOCKED
  // there was none left. The error code alone tells them apart.
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before + 2);

  // Null means the block was freed; a failure returns the handle itself.
  EXPECT_EQ(GlobalFree(moveable), nullptr);
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  EXPECT_EQ(GlobalFree(fixed), fixed);  // names no block any more
  EXPECT_EQ(GlobalLock(moveable), nullptr);
  EXPECT_EQ(GlobalSize(moveable), 0u);
  EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr);
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before);
}

TEST(GlobalMemoryTest, LocalBlocksAreGlobalBlocks) {
  const int before = Win32TestDriver::CountGlobalBlocks();
  HLOCAL local = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 16);
  ASSERT_NE(local, nullptr);
  auto* bytes = static_cast<const char*>(LocalLock(local));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[15], 0);
  EXPECT_EQ(GlobalLock(local), bytes);  // one heap
  EXPECT_TRUE(LocalUnlock(local));
  EXPECT_FALSE(LocalUnlock(local));
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before + 1);
  EXPECT_EQ(LocalFree(local), nullptr);
  EXPECT_EQ(LocalFree(local), local);
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before);
}

}  // namespace
