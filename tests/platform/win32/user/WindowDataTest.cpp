/*
 * Checks the data that hangs on a window handle (properties, text, layered attributes, styles and
 * pointer-sized slots) and, apart from that, the system colour table. The window tests get their
 * windows from the fixture's Create, then write a value, read it back and read again after a
 * change or a destruction, so that both return values and stored state are covered. The property
 * test swaps in a window procedure of its own, which hands its finding back through a variable at
 * namespace scope.
 */
#include "tests/platform/win32/user/UserTestSupport.h"

#include "testdriver/Gdi.h"

#include <cstring>

namespace {

using UserTest::WindowFixture;

class WindowDataTest : public WindowFixture {};

// What a window procedure finds in its own property while it goes away.
HANDLE seenInNcDestroy = nullptr;

// Reads the property before passing WM_NCDESTROY on, so the result shows what the window still
// holds while that message is being handled.
LRESULT CALLBACK PropertyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) seenInNcDestroy = GetPropA(window, "_Owner::Ptr_");
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowDataTest, PropertiesStayReadableUntilWmNcDestroyIsOver) {
  HWND window = Create("w", WS_POPUP);
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertyProc));
  // Needs more than 32 bits: a store cut to 32 would give back 0x56789ABC.
  const HANDLE wide = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x123456789ABCULL));
  ASSERT_TRUE(SetPropA(window, "_Owner::Ptr_", wide));
  EXPECT_EQ(GetPropA(window, "_OWNER::ptr_"), wide);  // names compare without case
  EXPECT_EQ(GetPropA(window, "missing"), nullptr);

  ASSERT_TRUE(SetPropA(window, "other", wide));
  EXPECT_EQ(RemovePropA(window, "other"), wide);
  EXPECT_EQ(RemovePropA(window, "other"), nullptr);

  // Cleared so that a match after DestroyWindow can only come from this window's WM_NCDESTROY.
  seenInNcDestroy = nullptr;
  DestroyWindow(window);
  EXPECT_EQ(seenInNcDestroy, wide);
  EXPECT_EQ(GetPropA(window, "_Owner::Ptr_"), nullptr);
  EXPECT_FALSE(SetPropA(window, "_Owner::Ptr_", wide));
}

TEST_F(WindowDataTest, TextsGoThroughTheTextMessagesAndWmCloseDestroys) {
  HWND window = Create("created name", WS_POPUP);
  char buffer[64];
  EXPECT_EQ(GetWindowTextLengthA(window), 12);
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof(buffer)), 12);
  EXPECT_STREQ(buffer, "created name");
  EXPECT_TRUE(SetWindowTextA(window, "Title"));
  EXPECT_EQ(GetWindowTextA(window, buffer, 4), 3);  // cut to fit, terminated
  EXPECT_STREQ(buffer, "Tit");
  EXPECT_EQ(GetWindowTextA(window, buffer, 0), 0);
  EXPECT_TRUE(SetWindowTextA(window, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(window), 0);

  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  // A mark to overwrite: the dead handle yields length 0, yet the buffer must still come back
  // terminated.
  buffer[0] = 'x';
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_FALSE(SetWindowTextA(window, "late"));
}

TEST_F(WindowDataTest, LayeredAttributesNeedWsExLayered) {
  HWND window = Create("w", WS_POPUP);
  EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
  SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  // The colour key is stored and read back below although the flags name only LWA_ALPHA.
  ASSERT_TRUE(SetLayeredWindowAttributes(window, RGB(1, 2, 3), 127, LWA_ALPHA));
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 127);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  EXPECT_EQ(key, RGB(1, 2, 3));
  // Clearing the style forgets the attributes.
  SetWindowLongPtrA(window, GWL_EXSTYLE, 0);
  SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
}

TEST_F(WindowDataTest, ThirtyTwoBitFormsReachTheStylesOnly) {
  HWND window = Create("w", WS_CHILD | WS_VSCROLL, Create("parent", WS_POPUP));
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), static_cast<LONG>(WS_CHILD | WS_VSCROLL));
  EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, WS_CHILD | WS_HSCROLL), static_cast<LONG>(WS_CHILD | WS_VSCROLL));
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), static_cast<LONG_PTR>(WS_CHILD | WS_HSCROLL));
  RECT client{};
  // The horizontal bar takes 17 from the height, 100 - 17 = 83, and the width is the full 100
  // because the vertical bar went with the old style.
  GetClientRect(window, &client);  // the new bar takes its place at once
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 100 - 17);

  // A top bit survives the trip through LONG.
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  // The mask drops the upper half, so this holds whether or not the negative LONG was
  // sign-extended on its way into the slot.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), static_cast<LONG>(WS_POPUP));

  SetWindowLongA(window, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), static_cast<LONG>(WS_EX_CLIENTEDGE));

  // Pointer-sized slots are out of reach and stay as they were.
  SetWindowLongPtrA(window, GWLP_USERDATA, 7);
  for (int index : {GWLP_USERDATA, GWLP_WNDPROC}) {
    // Zero is also a legal slot value, so the error code, cleared beforehand, is what shows the
    // refusal.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(window, index, 9), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(window, index), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
  }
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 7);
  EXPECT_NE(GetWindowLongPtrA(window, GWLP_WNDPROC), 9);
}

TEST(SystemColorsTest, OneFixedTableWithStockBrushes) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(25), 0u);  // no such colour
  // Colour 0 is also black, as for COLOR_WINDOWTEXT, so the null brush is what tells a bad index
  // apart.
  EXPECT_EQ(GetSysColorBrush(25), nullptr);
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);

  // Taken before the brush is fetched, so a brush made on demand and counted as an object would
  // show up in the last check.
  const int objects = Win32TestDriver::CountGdiObjects();
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  LOGBRUSH described{};
  ASSERT_EQ(GetObjectA(face, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(described.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(described.lbColor, RGB(240, 240, 240));
  EXPECT_TRUE(DeleteObject(face));  // does nothing
  EXPECT_EQ(GetObjectA(face, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objects);
}

}  // namespace
