/*
 * Checks window geometry with exact numbers: how styles turn an outer rectangle into a client
 * area, where that area lies on the screen, and which size and move messages a change sends. Tests
 * create windows through the fixture, measure them with ClientOf and ClientOffset, and compare the
 * message lines the fixture collected. Quiet comes before the step under test so that creation's
 * messages don't mix with its own. One test moves a window owned by a second thread, and the last
 * covers the plain rectangle functions without a window.
 */
#include "tests/platform/win32/user/UserTestSupport.h"

#include <atomic>
#include <thread>

namespace {

using UserTest::WindowFixture;
using Seen = std::vector<std::string>;

class WindowGeometryTest : public WindowFixture {};

// A client rectangle starts at 0,0, so right and bottom can be read as its width and height.
RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// The client area's top-left relative to the outer top-left.
POINT ClientOffset(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  POINT origin{0, 0};
  // Maps the client origin to the screen; the distance from the outer corner is then the frame's
  // left and top thickness.
  ClientToScreen(window, &origin);
  return POINT{origin.x - outer.left, origin.y - outer.top};
}

// The frame table: client size and offset of a window of a given outer size,
// and AdjustWindowRectEx giving the outer rectangle back.
TEST_F(WindowGeometryTest, FramesFollowOneTableAndAdjustWindowRectExInvertsIt) {
  // One row serves both directions: the outer size gives the client size and offset, and the
  // client size gives the outer size again.
  struct Case {
    const char* what;
    DWORD style;
    DWORD exStyle;
    int width, height;
    LONG clientWidth, clientHeight;
    LONG offsetX, offsetY;
  };
  // The parts add up. An overlapped window has 8 on every side and a 23 high caption: 800 - 16 =
  // 784 wide, 600 - 31 - 8 = 561 high, offset 8,31. A tool window's caption is 17, hence 25. In
  // the last row the frame of 8 and the edge of 2 make 10 per side, so the width is 300 - 20 - 17
  // = 263 and the height 200 - 27 - 10 = 163.
  const Case cases[] = {
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, 800, 600, 784, 561, 8, 31},
      {"tool window", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, 800, 600, 784, 567, 8, 25},
      {"thick frame", WS_POPUP | WS_THICKFRAME, 0, 200, 100, 184, 84, 8, 8},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, 200, 100, 184, 84, 8, 8},
      {"modal frame", WS_POPUP | DS_MODALFRAME, 0, 200, 100, 184, 84, 8, 8},
      {"border", WS_POPUP | WS_BORDER, 0, 200, 100, 198, 98, 1, 1},
      {"border and client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, 200, 100, 194, 94, 3, 3},
      {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 200, 100, 183, 83, 0, 0},
      {"plain", WS_POPUP, 0, 200, 100, 200, 100, 0, 0},
      {"caption, client edge, scroll bar", WS_CAPTION | WS_VSCROLL, WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW, 300, 200, 263,
       163, 10, 27},
  };
  for (const Case& c : cases) {
    HWND window = Create(c.what, c.style, nullptr, 10, 20, c.width, c.height, c.exStyle);
    const RECT client = ClientOf(window);
    EXPECT_EQ(client.right, c.clientWidth) << c.what;
    EXPECT_EQ(client.bottom, c.clientHeight) << c.what;
    const POINT offset = ClientOffset(window);
    EXPECT_EQ(offset.x, c.offsetX) << c.what;
    EXPECT_EQ(offset.y, c.offsetY) << c.what;

    // Scroll bars are expected to be added back as well: the 183x83 client area must grow to
    // 200x100.
    RECT adjusted{0, 0, c.clientWidth, c.clientHeight};
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle));
    EXPECT_EQ(adjusted.right - adjusted.left, c.width) << c.what;
    EXPECT_EQ(adjusted.bottom - adjusted.top, c.height) << c.what;
    // The rectangle began at 0,0, so its left and top are now minus the offset, for example -8 and
    // -31.
    EXPECT_EQ(-adjusted.left, c.offsetX) << c.what;
    EXPECT_EQ(-adjusted.top, c.offsetY) << c.what;
  }
}

TEST_F(WindowGeometryTest, AChildWithAClientEdgeHasItsClientAreaTwoPixelsIn) {
  HWND parent = Create("parent", WS_OVERLAPPEDWINDOW, nullptr, 50, 60, 400, 300);
  HWND child = Create("child", WS_CHILD | DS_MODALFRAME, parent, 10, 20, 75, 23, WS_EX_CLIENTEDGE);
  const RECT client = ClientOf(child);
  // The client edge takes 2 from each side: 75 - 4 = 71 and 23 - 4 = 19.
  EXPECT_EQ(client.right, 71);
  EXPECT_EQ(client.bottom, 19);
  // DS_MODALFRAME is a class bit in a child's style (ES_AUTOHSCROLL): no frame.
  const POINT offset = ClientOffset(child);
  EXPECT_EQ(offset.x, 2);
  EXPECT_EQ(offset.y, 2);

  // The child's outer rectangle lies in the parent's client area.
  RECT outer{};
  GetWindowRect(child, &outer);
  // Parent position, plus the parent's frame, plus the child's own position: 68 and, below, 111.
  EXPECT_EQ(outer.left, 50 + 8 + 10);
  EXPECT_EQ(outer.top, 60 + 31 + 20);
  // Measured from the outer corner; the 2 pixel edge comes off, so 5,7 becomes 3,5 in client
  // coordinates.
  POINT point{outer.left + 5, outer.top + 7};
  ASSERT_TRUE(ScreenToClient(child, &point));
  EXPECT_EQ(point.x, 3);
  EXPECT_EQ(point.y, 5);
  EXPECT_FALSE(GetClientRect(Gone(), &outer));
}

TEST_F(WindowGeometryTest, ATooSmallWindowHasAnEmptyClientArea) {
  HWND window = Create("tiny", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  const RECT client = ClientOf(window);
  // The frame alone needs 16x39, so 10 - 16 and 10 - 39 would be negative; the size stops at 0.
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
}

TEST_F(WindowGeometryTest, SystemMetricsFollowTheTable) {
  // Caption and frame sizes must agree with the frame table: 8 + 23 = 31 for a normal caption, 8 +
  // 17 = 25 for a small one. An unknown index such as 9999 reads as 0.
  const std::pair<int, int> metrics[] = {
      {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080},  {SM_CXICON, 32},    {SM_CYICON, 32},     {SM_CYCAPTION, 23},
      {SM_CYSMCAPTION, 17}, {SM_CXSIZEFRAME, 8}, {SM_CYSIZEFRAME, 8}, {SM_CXEDGE, 2},     {SM_CYEDGE, 2},
      {SM_CXBORDER, 1},     {SM_CYBORDER, 1},    {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {9999, 0},
  };
  for (const auto& metric : metrics) EXPECT_EQ(GetSystemMetrics(metric.first), metric.second) << metric.first;
}

// CW_USEDEFAULT, and creation's WM_SIZE and WM_MOVE with the client area.
TEST_F(WindowGeometryTest, CreationReportsTheClientAreaAndDefaultsApplyToTopLevelWindowsOnly) {
  // A default x makes the y of 5 count for nothing, and a default width does the same to the
  // height of 7.
  HWND window = Create("w", WS_OVERLAPPEDWINDOW, nullptr, CW_USEDEFAULT, 5, CW_USEDEFAULT, 7);
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 100);
  EXPECT_EQ(outer.right - outer.left, 800);
  EXPECT_EQ(outer.bottom - outer.top, 600);
  // For a child CW_USEDEFAULT means 0, so it sits at the parent's client origin: 100 + 8 and 100 +
  // 31.
  HWND child = Create("c", WS_CHILD, window, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
  GetWindowRect(child, &outer);
  EXPECT_EQ(outer.left, 108);
  EXPECT_EQ(outer.top, 131);
  EXPECT_EQ(outer.right - outer.left, 0);
  HWND moved = Create("m", WS_CHILD | WS_BORDER, window, -5, 3, 40, 30);
  EXPECT_NE(moved, nullptr);
  // WM_MOVE gives the client origin, in screen coordinates for the top-level window and in the
  // parent's client coordinates for a child. The border of 1 turns -5,3 into -4,4 and 40x30 into
  // 38x28.
  EXPECT_EQ(Lines(), (Seen{"w:SIZE 784x561", "w:MOVE 108,131", "c:SIZE 0x0", "c:MOVE 0,0", "m:SIZE 38x28",
                            "m:MOVE -4,4"}));
}

TEST_F(WindowGeometryTest, SetWindowPosSendsSizeAndMoveOnlyForWhatChanged) {
  HWND window = Create("w", WS_POPUP | WS_BORDER, nullptr, 10, 10, 100, 50);
  Quiet();
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  // The lines carry client sizes: 200 - 2 by 80 - 2. Every Lines call here is expected to give
  // just what came since the call before it.
  EXPECT_EQ(Lines(), Seen{"w:SIZE 198x78"});
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Lines(), Seen{});
  ASSERT_TRUE(MoveWindow(window, 30, 40, 200, 80, TRUE));
  EXPECT_EQ(Lines(), Seen{"w:MOVE 31,41"});
  // The position is passed again unchanged, so no move line may follow.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 30, 40, -5, 80, SWP_NOZORDER));
  EXPECT_EQ(Lines(), Seen{"w:SIZE 0x78"});  // a negative size is 0 wide; the border stays
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right, outer.left);

  // Unknown flags fail before anything changes.
  EXPECT_FALSE(SetWindowPos(window, nullptr, 0, 0, 10, 10, 0x0040 /* SWP_SHOWWINDOW */));
  GetWindowRect(window, &outer);
  // The refused call also asked for position 0,0; the left edge staying at 30 shows that it was
  // not half applied.
  EXPECT_EQ(outer.left, 30);
}

TEST_F(WindowGeometryTest, StylesTakeEffectAtOnce) {
  HWND parent = Create("parent", WS_POPUP, nullptr, 0, 0, 300, 300);
  HWND child = Create("child", WS_CHILD, parent, 0, 0, 100, 50);
  EXPECT_EQ(ClientOf(child).right, 100);
  SetWindowLongPtrA(child, GWL_STYLE, WS_CHILD | WS_VSCROLL);
  SetWindowLongPtrA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  // The edge takes 2 on both sides and the scroll bar 17: 100 - 4 - 17 = 79.
  EXPECT_EQ(ClientOf(child).right, 100 - 4 - 17);
  EXPECT_EQ(ClientOffset(child).x, 2);
  // WS_EX_TOPMOST moves only with SetWindowPos.
  SetWindowLongPtrA(parent, GWL_EXSTYLE, WS_EX_TOPMOST);
  EXPECT_EQ(GetWindowLongPtrA(parent, GWL_EXSTYLE), 0);
}

// A window of another thread moves on its own thread: at once, or, with
// SWP_ASYNCWINDOWPOS, when that thread next reads its queue.
TEST_F(WindowGeometryTest, AWindowOfAnotherThreadMovesOnItsOwnThread) {
  // The two threads share these: the owner publishes its window and the sighting of the new size,
  // and the test thread sets stop.
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<DWORD> sizedOn{0};
  std::thread owner([&] {
    HWND created = CreateWindowExA(0, UserTest::kClassName, "remote", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   UserTest::kInstance, nullptr);
    // Published after creation has returned, so the creation messages are already recorded when
    // the test thread calls Quiet.
    window = created;
    MSG message;
    // Reading the queue is what lets the other thread's position changes in; without this loop the
    // test thread would wait forever.
    while (!stop) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      RECT client{};
      GetClientRect(created, &client);
      if (client.right == 30) sizedOn = GetCurrentThreadId();
      std::this_thread::yield();
    }
    // Has to happen here, because a window can only be destroyed by the thread that created it.
    DestroyWindow(created);
  });
  while (!window) std::this_thread::yield();
  Quiet();
  EXPECT_TRUE(SetWindowPos(window, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER));
  // Without the async flag the call returns once the owner has handled it, so the line can be read
  // with no waiting.
  EXPECT_EQ(Lines(), Seen{"remote:SIZE 20x20"});
  EXPECT_TRUE(SetWindowPos(window, nullptr, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_ASYNCWINDOWPOS));
  while (!sizedOn) std::this_thread::yield();
  // Must come before stop is set: the owner then destroys the window, and its handle no longer
  // leads to a thread.
  EXPECT_EQ(sizedOn, GetWindowThreadProcessId(window, nullptr));
  stop = true;
  owner.join();
}

TEST(RectanglesTest, IntersectAndUnionLeaveEmptyRectanglesOut) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    RECT unionRect;
  };
  // Right and bottom edges lie outside a rectangle, so touching ones don't intersect. A rectangle
  // with no width, or with right below left as in {5, 5, 4, 9}, is empty and adds nothing to a
  // union.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // edges touch
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},    // b is empty
      {{5, 5, 4, 9}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}},        // both empty
  };
  for (const Case& c : cases) {
    // Filled with ones so that the all-zero result of a failed intersection is seen to be written.
    RECT out{1, 1, 1, 1};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(EqualRect(&out, &c.intersection));
    UnionRect(&out, &c.a, &c.b);
    EXPECT_TRUE(EqualRect(&out, &c.unionRect));
  }
  RECT r{0, 0, 10, 10};
  // Left and top edges are inside, right and bottom edges outside.
  EXPECT_TRUE(PtInRect(&r, POINT{0, 9}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
  OffsetRect(&r, 5, -5);
  InflateRect(&r, 1, 2);
  // The offset gives {5, -5, 15, 5}; growing by 1 and 2 on each side then gives this.
  const RECT expected{4, -7, 16, 7};
  EXPECT_TRUE(EqualRect(&r, &expected));
  OffsetRect(&r, 0x7FFFFFFF, 0);  // clamped, not wrapped
  EXPECT_EQ(r.left, 0x7FFFFFFF);
  EXPECT_EQ(r.right, 0x7FFFFFFF);
  // Both edges were clamped to the same value, which leaves no width.
  EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
