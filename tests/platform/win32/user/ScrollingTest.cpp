// Scroll bars (SetScrollInfo clamping, GetScrollInfo, the test driver's
// requests) and ScrollWindow moving pixels and children and invalidating
// what it uncovers.
#include <windows.h>

#include "testdriver/Gdi.h"
#include "testdriver/ScrollBars.h"
#include "testdriver/User.h"

#include "tests/platform/win32/user/UserTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UserTest::WindowFixture;

class ScrollingTest : public WindowFixture {};

SCROLLINFO Info(UINT mask) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  return info;
}

TEST_F(ScrollingTest, SetScrollInfoClampsThePositionToTheLastPage) {
  struct Case {
    int min, max;
    UINT page;
    int position;
    int expected;
  };
  const Case cases[] = {
      {0, 300, 100, 500, 201},  // max - (page - 1)
      {0, 300, 100, -5, 0},     // below the minimum
      {0, 300, 0, 300, 300},    // no page: the maximum itself
      {0, 300, 1, 300, 300},    // a page of one takes nothing off
      {0, 50, 100, 30, 0},      // the page covers the whole range
      {10, 20, 5, 15, 15},      // inside
      {20, 10, 0, 5, 20},       // a reversed range is empty
  };
  HWND window = Create("w", WS_VSCROLL);
  for (const Case& c : cases) {
    SCROLLINFO info = Info(SIF_RANGE | SIF_PAGE | SIF_POS);
    info.nMin = c.min;
    info.nMax = c.max;
    info.nPage = c.page;
    info.nPos = c.position;
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), c.expected) << c.min << ".." << c.max << " page " << c.page;
    SCROLLINFO read = Info(SIF_ALL);
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
    EXPECT_EQ(read.nPos, c.expected);
    EXPECT_EQ(read.nTrackPos, c.expected);  // no drag in progress
  }
  // A new range clamps the position kept from before.
  SCROLLINFO info = Info(SIF_RANGE | SIF_PAGE | SIF_POS);
  info.nMax = 300;
  info.nPage = 100;
  info.nPos = 150;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  info = Info(SIF_RANGE | SIF_PAGE);
  info.nMax = 200;
  info.nPage = 100;
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), 101);
  SCROLLINFO read = Info(SIF_ALL);
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
  EXPECT_EQ(read.nMin, 0);
  EXPECT_EQ(read.nMax, 200);
  EXPECT_EQ(read.nPage, 100u);
}

TEST_F(ScrollingTest, ABarReadsTheDefaultRangeOnlyWhenTheWindowHasIt) {
  HWND bars = Create("bars", WS_HSCROLL);
  HWND plain = Create("plain");
  SCROLLINFO info = Info(SIF_ALL);
  ASSERT_TRUE(GetScrollInfo(bars, SB_HORZ, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 100);
  EXPECT_EQ(info.nPage, 0u);
  EXPECT_EQ(info.nPos, 0);
  SetLastError(0);
  EXPECT_FALSE(GetScrollInfo(bars, SB_VERT, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SCROLLBARS));
  EXPECT_FALSE(GetScrollInfo(plain, SB_HORZ, &info));
  // Information given to a bar the window does not show is kept.
  SCROLLINFO set = Info(SIF_RANGE | SIF_POS);
  set.nMax = 10;
  set.nPos = 4;
  EXPECT_EQ(SetScrollInfo(plain, SB_VERT, &set, FALSE), 4);
  ASSERT_TRUE(GetScrollInfo(plain, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 10);
  // Bad arguments.
  SCROLLINFO wrongSize = Info(SIF_ALL);
  wrongSize.cbSize = 4;
  EXPECT_FALSE(GetScrollInfo(bars, SB_HORZ, &wrongSize));
  EXPECT_FALSE(GetScrollInfo(bars, 2, &info));
  EXPECT_EQ(SetScrollInfo(bars, SB_HORZ, nullptr, TRUE), 0);
}

// Records each scroll request with the bar's track position at that moment.
std::vector<std::string> requests;

LRESULT CALLBACK ScrollRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL || message == WM_HSCROLL) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    GetScrollInfo(window, bar, &info);
    requests.push_back(std::string(message == WM_VSCROLL ? "V " : "H ") + std::to_string(LOWORD(wParam)) + " " +
                       std::to_string(HIWORD(wParam)) + " track " + std::to_string(info.nTrackPos) + " lParam " +
                       std::to_string(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ScrollingTest, TheDriverSendsWhatABarWouldSend) {
  HWND window = Create("w", WS_VSCROLL);
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollRecorder));
  SCROLLINFO info = Info(SIF_RANGE | SIF_PAGE | SIF_POS);
  info.nMax = 300;
  info.nPage = 100;
  info.nPos = 10;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  requests.clear();

  EXPECT_TRUE(Win32TestDriver::SendScrollRequest(window, SB_VERT, SB_LINEDOWN));
  EXPECT_TRUE(Win32TestDriver::SendScrollRequest(window, SB_VERT, SB_BOTTOM));
  // The thumb stops at the last page; nTrackPos reads it while dragging.
  EXPECT_TRUE(Win32TestDriver::DragScrollThumb(window, SB_VERT, 250));
  EXPECT_EQ(requests, (std::vector<std::string>{"V 1 0 track 10 lParam 0", "V 7 0 track 10 lParam 0",
                                                "V 5 201 track 201 lParam 0", "V 4 201 track 201 lParam 0",
                                                "V 8 0 track 10 lParam 0"}));
  requests.clear();
  // No bar, no such request: nothing is sent.
  EXPECT_FALSE(Win32TestDriver::DragScrollThumb(window, SB_HORZ, 5));
  EXPECT_FALSE(Win32TestDriver::SendScrollRequest(window, SB_VERT, SB_THUMBTRACK));
  EXPECT_FALSE(Win32TestDriver::SendScrollRequest(window, SB_VERT, 9));
  EXPECT_TRUE(requests.empty());
}

bool Contains(HRGN region, int x, int y) {
  HRGN point = CreateRectRgn(x, y, x + 1, y + 1);
  const int type = CombineRgn(point, point, region, RGN_AND);
  DeleteObject(point);
  return type != NULLREGION;
}

BOOL PaintAll(HWND window) {
  // Paints what is pending, then forgets nothing else.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return ValidateRect(window, nullptr);
}

TEST_F(ScrollingTest, ScrollWindowMovesPixelsAndChildrenAndInvalidatesTheBand) {
  HWND parent = Create("parent", WS_POPUP | WS_VISIBLE, nullptr, 200, 200, 100, 100);
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, parent, 0, 40, 50, 20);
  PaintAll(parent);
  PaintAll(child);
  // A red square beside the child.
  HDC dc = GetDC(parent);
  const RECT square{60, 60, 70, 70};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &square, red);
  DeleteObject(red);
  ReleaseDC(parent, dc);
  Quiet();

  ASSERT_TRUE(ScrollWindow(parent, 0, -20, nullptr, nullptr));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"child:MOVE 0,20"}));
  RECT rect{};
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect.top, 220);
  EXPECT_EQ(rect.left, 200);

  // The 20-px band at the bottom needs painting, with erase; the child does not.
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(parent, &update, FALSE));
  const RECT band{0, 80, 100, 100};
  EXPECT_TRUE(EqualRect(&update, &band));
  EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));

  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(parent, pixels));
  EXPECT_EQ(pixels.At(65, 45) & 0xFFFFFF, 0xFF0000u);  // moved up by 20
  EXPECT_NE(pixels.At(65, 65) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ScrollingTest, ScrollWindowCarriesPendingPaintsAndUncoversChildrenScrolledIn) {
  HWND parent = Create("parent", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  // Half of it lies below the parent's client area.
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, parent, 10, 90, 30, 20);
  PaintAll(parent);
  PaintAll(child);
  const RECT pending{70, 10, 80, 20};
  InvalidateRect(parent, &pending, FALSE);
  Quiet();

  ASSERT_TRUE(ScrollWindow(parent, 5, -30, nullptr, nullptr));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(parent, region, FALSE);
  // The pending square moved out of view (its lower edge now at -10); the
  // bands along the left and bottom are new.
  EXPECT_FALSE(Contains(region, 75, 5));
  EXPECT_TRUE(Contains(region, 2, 50));
  EXPECT_TRUE(Contains(region, 50, 75));
  EXPECT_FALSE(Contains(region, 50, 50));
  DeleteObject(region);
  // The child's lower half comes into view and needs painting.
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  const RECT lowerHalf{0, 10, 30, 20};
  EXPECT_TRUE(EqualRect(&update, &lowerHalf));

  EXPECT_FALSE(ScrollWindow(parent, 0, 5, &pending, nullptr));  // rectangles are not offered
}

}  // namespace
