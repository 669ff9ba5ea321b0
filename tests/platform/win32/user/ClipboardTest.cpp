/*
 * Follows a global memory block from its allocation through SetClipboardData to the point where
 * the clipboard frees it, and checks which thread may use the open clipboard. The block count of
 * the test driver shows who owns what: a block that was accepted belongs to the clipboard, a
 * refused one stays with the caller. Calls need the order open, empty, set, close, and reading
 * through the driver comes after the close.
 */
#include <windows.h>

#include "testdriver/Kernel.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Makes the kind of block CF_TEXT needs: movable, with the terminating zero copied along. The
// caller owns it until SetClipboardData accepts it.
HGLOBAL TextBlock(const char* text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::strlen(text) + 1);
  std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, TextIsOwnedByTheClipboardAndReadBack) {
  const int before = Win32TestDriver::CountGlobalBlocks();
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL first = TextBlock("first");
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  HGLOBAL second = TextBlock("Disk full\r\n");
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);  // frees the first
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EXPECT_EQ(SetClipboardData(2, second), nullptr);  // CF_BITMAP is not offered
  EXPECT_TRUE(CloseClipboard());
  std::string text;
  ASSERT_TRUE(Win32TestDriver::ReadClipboardText(text));
  EXPECT_EQ(text, "Disk full\r\n");
  // Two blocks were allocated but only the second is left, since replacing the text freed the
  // first.
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before + 1);

  // Emptying frees the clipboard's block.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(Win32TestDriver::ReadClipboardText(text));
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), before);
}

TEST(Clipboard, OnlyTheThreadThatOpenedItUsesIt) {
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  HGLOBAL block = TextBlock("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);  // not open: the caller keeps it
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  // The refused block is still valid and must be freed here, or it would leak.
  EXPECT_EQ(GlobalFree(block), nullptr);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // open already
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Both start as true, so the checks below fail unless the other thread really ran and was
  // refused.
  bool emptied = true, closed = true;
  std::thread other([&] {
    emptied = EmptyClipboard() != FALSE;
    closed = CloseClipboard() != FALSE;
  });
  // The thread writes to locals of this test, so they may be read only after the join.
  other.join();
  EXPECT_FALSE(emptied);
  EXPECT_FALSE(closed);
  // The refused calls of the other thread left the clipboard open for this one.
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7772)));  // no such window
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
