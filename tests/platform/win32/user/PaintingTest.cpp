// Update regions, WM_PAINT, erasing, window DCs, WM_PRINT and the default
// non-client answers, seen through the messages windows receive and the
// pixels of their snapshots.
#include <windows.h>

#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Seen = std::vector<std::string>;
using Win32TestDriver::BitmapPixels;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6100);
constexpr char kPainter[] = "PaintingTestWindow";  // class brush: COLOR_WINDOW + 1 (white)
constexpr char kOwnDC[] = "PaintingTestOwnDC";      // CS_OWNDC, no class brush
constexpr COLORREF kNoFill = 0xFFFFFFFF;

std::map<HWND, std::string> names;
std::map<HWND, COLORREF> fills;  // what each window's WM_PAINT fills its client area with
Seen lines;
HDC printDC = nullptr;

std::string NameOf(HWND window) {
  auto found = names.find(window);
  return found == names.end() ? "?" : found->second;
}

void Log(HWND window, const std::string& text) { lines.push_back(NameOf(window) + ":" + text); }

LRESULT CALLBACK PainterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      Log(window, "PAINT");
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      auto fill = fills.find(window);
      if (dc && fill != fills.end() && fill->second != kNoFill) {
        // The whole client area: the DC clips it to the update region.
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(fill->second);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      Log(window, "ERASE");
      break;
    case WM_NCPAINT:
      Log(window, "NCPAINT");
      break;
    case WM_TIMER:
      Log(window, "TIMER");
      return 0;
    case WM_USER:
      Log(window, "USER");
      return 0;
    case WM_PRINTCLIENT: {
      POINT origin{};
      GetViewportOrgEx(reinterpret_cast<HDC>(wParam), &origin);
      Log(window, std::string("PRINTCLIENT ") + (reinterpret_cast<HDC>(wParam) == printDC ? "dc " : "other ") +
                      std::to_string(origin.x) + "," + std::to_string(origin.y));
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

uint32_t Argb(COLORREF color) {
  return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

class PaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PainterProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kPainter;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.lpszClassName = kOwnDC;
    wc.style = CS_OWNDC;
    wc.hbrBackground = nullptr;
    ASSERT_NE(RegisterClassA(&wc), 0);
    names.clear();
    fills.clear();
    lines.clear();
    objects_ = Win32TestDriver::CountGdiObjects();
  }
  void TearDown() override {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    EXPECT_TRUE(UnregisterClassA(kPainter, kInstance));
    EXPECT_TRUE(UnregisterClassA(kOwnDC, kInstance));
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objects_);  // no DC or brush left behind
  }
  HWND Create(const std::string& name, DWORD style, HWND parent, RECT box, COLORREF fill = kNoFill,
              DWORD exStyle = 0, const char* className = kPainter) {
    HWND window = CreateWindowExA(exStyle, className, name.c_str(), style, box.left, box.top, box.right - box.left,
                                  box.bottom - box.top, parent, nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr) << name;
    names[window] = name;
    fills[window] = fill;
    created_.push_back(window);
    return window;
  }
  // A shown pop-up and the paints its showing asked for, done.
  HWND Shown(const std::string& name, RECT box, COLORREF fill, DWORD style = 0, DWORD exStyle = 0) {
    HWND window = Create(name, WS_POPUP | WS_VISIBLE | style, nullptr, box, fill, exStyle);
    Settle(window);
    return window;
  }
  // The handle of a window already destroyed (handles are never reused).
  HWND Gone() {
    HWND window = Create("gone", WS_POPUP, nullptr, RECT{0, 0, 1, 1});
    DestroyWindow(window);
    return window;
  }
  static BitmapPixels Snapshot(HWND window) {
    BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(window, pixels));
    return pixels;
  }
  // Paints what is pending and forgets the messages.
  static void Settle(HWND window) {
    Snapshot(window);
    lines.clear();
  }
  static RECT UpdateRect(HWND window) {
    RECT rect{-1, -1, -1, -1};
    GetUpdateRect(window, &rect, FALSE);
    return rect;
  }

  std::vector<HWND> created_;
  int objects_ = 0;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the client part of a window's update region is exactly the union
// of the rectangles.
bool UpdateIs(HWND window, std::initializer_list<RECT> rects) {
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  HRGN expected = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, update, FALSE);
  for (const RECT& rect : rects) {
    HRGN part = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    CombineRgn(expected, expected, part, RGN_OR);
    DeleteObject(part);
  }
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  const bool same = CombineRgn(difference, expected, update, RGN_DIFF) == NULLREGION &&
                    CombineRgn(difference, update, expected, RGN_DIFF) == NULLREGION;
  for (HRGN region : {update, expected, difference}) DeleteObject(region);
  return same;
}

TEST_F(PaintingTest, InvalidationsAccumulateUntilBeginPaintValidates) {
  HWND window = Shown("w", RECT{0, 0, 100, 80}, RGB(0, 0, 255));
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  const RECT a{10, 10, 30, 20}, b{50, 40, 70, 60};
  EXPECT_TRUE(InvalidateRect(window, &a, FALSE));
  HRGN extra = CreateRectRgn(b.left, b.top, b.right, b.bottom);
  EXPECT_TRUE(InvalidateRgn(window, extra, TRUE));

  HRGN update = CreateRectRgn(0, 0, 0, 0);
  HRGN expected = CreateRectRgn(a.left, a.top, a.right, a.bottom);
  CombineRgn(expected, expected, extra, RGN_OR);
  EXPECT_EQ(GetUpdateRgn(window, update, FALSE), COMPLEXREGION);
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(difference, expected, update, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(difference, update, expected, RGN_DIFF), NULLREGION);
  DeleteObject(difference);
  EXPECT_TRUE(SameRect(UpdateRect(window), RECT{10, 10, 70, 60}));
  EXPECT_TRUE(lines.empty());  // nothing erased or painted yet

  // Validating part leaves the rest; BeginPaint clips to the rest and validates it.
  EXPECT_TRUE(ValidateRect(window, &a));
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(SameRect(paint.rcPaint, b));
  EXPECT_EQ(lines, (Seen{"w:ERASE"}));  // the region's erase request, answered by the class brush
  EXPECT_FALSE(paint.fErase);
  RECT clip;
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  EXPECT_TRUE(SameRect(clip, b));
  EXPECT_EQ(GetClipRgn(dc, update), 0);  // the system's clip is no application clip
  EXPECT_TRUE(EndPaint(window, &paint));
  EXPECT_EQ(GetUpdateRgn(window, update, FALSE), NULLREGION);
  for (HRGN region : {extra, update, expected}) DeleteObject(region);

  // A hidden window collects nothing.
  ShowWindow(window, SW_HIDE);
  EXPECT_TRUE(InvalidateRect(window, nullptr, TRUE));
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PaintingTest, PaintingOutsideTheUpdateRegionChangesNoPixel) {
  HWND window = Shown("w", RECT{0, 0, 40, 30}, RGB(255, 0, 0));
  EXPECT_EQ(Snapshot(window).At(35, 25), Argb(RGB(255, 0, 0)));
  fills[window] = RGB(0, 255, 0);
  const RECT part{10, 5, 20, 15};
  InvalidateRect(window, &part, FALSE);
  const BitmapPixels pixels = Snapshot(window);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
      ASSERT_EQ(pixels.At(x, y), Argb(inside ? RGB(0, 255, 0) : RGB(255, 0, 0))) << x << "," << y;
    }
  }
  EXPECT_EQ(lines, (Seen{"w:PAINT"}));  // no erase was asked for
}

TEST_F(PaintingTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
  Win32TestDriver::UseVirtualClock(true);
  HWND window = Shown("w", RECT{0, 0, 10, 10}, kNoFill);
  SetTimer(window, 1, 10, nullptr);
  Win32TestDriver::AdvanceVirtualClock(10);
  InvalidateRect(window, nullptr, FALSE);
  PostMessageA(window, WM_USER, 0, 0);
  PostQuitMessage(0);
  MSG message;
  std::vector<UINT> order;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    order.push_back(message.message);
    DispatchMessageA(&message);
    if (message.message == WM_TIMER) break;
  }
  order.push_back(message.message);
  // WM_QUIT ends the loop first; the next loop reads the paint, then the timer.
  while (order.back() != WM_TIMER && GetMessageA(&message, nullptr, 0, 0)) {
    order.push_back(message.message);
    DispatchMessageA(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(lines, (Seen{"w:USER", "w:PAINT", "w:TIMER"}));
  KillTimer(window, 1);
  Win32TestDriver::UseVirtualClock(false);
}

TEST_F(PaintingTest, ParentsPaintBeforeTheirChildren) {
  HWND parent = Create("p", WS_POPUP, nullptr, RECT{0, 0, 50, 50});
  Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{5, 5, 20, 20});
  ShowWindow(parent, SW_SHOWNA);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(lines, (Seen{"p:PAINT", "p:ERASE", "c:PAINT", "c:ERASE"}));
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  HWND window = Shown("w", RECT{0, 0, 20, 20}, kNoFill);
  EXPECT_TRUE(UpdateWindow(window));
  EXPECT_TRUE(lines.empty());
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(window));
  EXPECT_EQ(lines, (Seen{"w:PAINT"}));
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PaintingTest, ErasingFillsWithTheClassBrushOrAnswersZeroWithoutOne) {
  HWND window = Shown("w", RECT{0, 0, 20, 20}, kNoFill);
  EXPECT_EQ(Snapshot(window).At(10, 10), Argb(GetSysColor(COLOR_WINDOW)));
  HWND bare = Create("b", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 20, 20}, kNoFill, 0, kOwnDC);
  HDC dc = GetDC(bare);
  EXPECT_EQ(DefWindowProcA(bare, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  EXPECT_EQ(DefWindowProcA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(bare, dc);

  // A solid class brush of its own.
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PainterProc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "PaintingTestBrush";
  wc.hbrBackground = brush;
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND brushed = CreateWindowExA(0, "PaintingTestBrush", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                                 kInstance, nullptr);
  EXPECT_EQ(Snapshot(brushed).At(3, 3), Argb(RGB(10, 20, 30)));
  DestroyWindow(brushed);
  UnregisterClassA("PaintingTestBrush", kInstance);
  DeleteObject(brush);
}

TEST_F(PaintingTest, ClipChildrenDecidesWhetherAParentPaintsOverItsChildren) {
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
    HWND parent = Shown(clip ? "p" : "q", RECT{0, 0, 60, 60}, RGB(255, 0, 0), clip ? WS_CLIPCHILDREN : 0);
    HWND child = Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 30, 30}, RGB(0, 0, 255));
    Settle(parent);
    InvalidateRect(parent, nullptr, FALSE);
    // Without WS_CLIPCHILDREN the child is invalidated with its parent.
    EXPECT_EQ(GetUpdateRect(child, nullptr, FALSE), clip ? FALSE : TRUE);
    fills[child] = kNoFill;  // a child that paints nothing shows what lies in its place
    const BitmapPixels pixels = Snapshot(parent);
    EXPECT_EQ(pixels.At(20, 20), Argb(clip ? RGB(0, 0, 255) : RGB(255, 0, 0)));
    EXPECT_EQ(pixels.At(5, 5), Argb(RGB(255, 0, 0)));
    DestroyWindow(parent);
  }
}

// RedrawWindow reaches the windows below as asked: all that meet the area
// whatever clips children, none, or by WS_CLIPCHILDREN as InvalidateRect.
TEST_F(PaintingTest, RedrawWindowReachesTheWindowsBelowAsAsked) {
  HWND parent = Shown("p", RECT{0, 0, 100, 100}, kNoFill, WS_CLIPCHILDREN);
  HWND child = Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 60, 60});
  HWND grandchild = Create("g", WS_CHILD | WS_VISIBLE, child, RECT{5, 5, 20, 20});
  HWND hidden = Create("h", WS_CHILD, child, RECT{0, 0, 50, 50});
  HWND away = Create("a", WS_CHILD | WS_VISIBLE, parent, RECT{80, 80, 95, 95});
  const auto update = [](HWND window) {
    RECT rect{0, 0, 0, 0};
    GetUpdateRect(window, &rect, FALSE);
    return std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom};
  };
  struct Case {
    const char* name;
    UINT flags;
    std::vector<LONG> child, grandchild;
  };
  const std::vector<LONG> none{0, 0, 0, 0};
  const Case cases[] = {
      {"all children", RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, {10, 10, 30, 30}, {5, 5, 15, 15}},
      {"no children", RDW_INVALIDATE | RDW_NOCHILDREN, none, none},
      {"by the parent's style", RDW_INVALIDATE, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settle(parent);
    const RECT area{20, 20, 40, 40};
    EXPECT_TRUE(RedrawWindow(parent, &area, nullptr, c.flags));
    EXPECT_EQ(update(parent), (std::vector<LONG>{20, 20, 40, 40}));
    EXPECT_EQ(update(child), c.child);
    EXPECT_EQ(update(grandchild), c.grandchild);
    EXPECT_EQ(update(hidden), none);
    EXPECT_EQ(update(away), none);
  }
  // A region (the rectangle beside it ignored), or the whole client area,
  // with every child.
  Settle(parent);
  HRGN region = CreateRectRgn(60, 60, 90, 90);
  const RECT ignored{20, 20, 40, 40};
  EXPECT_TRUE(RedrawWindow(parent, &ignored, region, RDW_INVALIDATE | RDW_ALLCHILDREN));
  DeleteObject(region);
  EXPECT_EQ(update(parent), (std::vector<LONG>{60, 60, 90, 90}));
  EXPECT_EQ(update(child), none);
  EXPECT_EQ(update(away), (std::vector<LONG>{0, 0, 10, 10}));
  Settle(parent);
  EXPECT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN));
  EXPECT_EQ(update(grandchild), (std::vector<LONG>{0, 0, 15, 15}));
  // What the stand-in does not take fails.
  Settle(parent);
  for (UINT flags : {0u, 0x0100u, UINT{RDW_INVALIDATE | RDW_NOCHILDREN | RDW_ALLCHILDREN}}) {
    SetLastError(0);
    EXPECT_FALSE(RedrawWindow(parent, nullptr, nullptr, flags)) << flags;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << flags;
  }
  EXPECT_FALSE(RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE));
  EXPECT_EQ(update(parent), none);
  DestroyWindow(parent);
}

TEST_F(PaintingTest, HidingMovingAndDestroyingAChildInvalidateWhatItUncovers) {
  HWND parent = Shown("p", RECT{0, 0, 100, 100}, kNoFill, WS_CLIPCHILDREN);
  HWND child = Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{10, 20, 40, 50});
  Settle(parent);
  ShowWindow(child, SW_HIDE);
  EXPECT_TRUE(SameRect(UpdateRect(parent), RECT{10, 20, 40, 50}));
  Settle(parent);
  EXPECT_EQ(lines, Seen{});
  ShowWindow(child, SW_SHOWNA);
  EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));  // covered, not uncovered
  EXPECT_TRUE(SameRect(UpdateRect(child), RECT{0, 0, 30, 30}));
  Settle(parent);
  MoveWindow(child, 20, 20, 30, 30, TRUE);
  EXPECT_TRUE(SameRect(UpdateRect(parent), RECT{10, 20, 20, 50}));
  EXPECT_TRUE(SameRect(UpdateRect(child), RECT{0, 0, 30, 30}));
  Settle(parent);
  DestroyWindow(child);
  EXPECT_TRUE(SameRect(UpdateRect(parent), RECT{20, 20, 50, 50}));
}

TEST_F(PaintingTest, AChangeUncoversOnlyWhereTheWindowWasOrWithinItsOwnTree) {
  HWND parent = Shown("p", RECT{0, 0, 200, 200}, kNoFill, WS_CLIPCHILDREN);
  HWND box = Create("b", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, parent, RECT{0, 0, 20, 20});
  // Clipped away by its small parent until the parent grows.
  HWND inner = Create("i", WS_CHILD | WS_VISIBLE, box, RECT{50, 50, 70, 70});
  HWND kept = Create("k", WS_CHILD | WS_VISIBLE, box, RECT{0, 0, 10, 10});
  HWND far = Create("f", WS_CHILD | WS_VISIBLE, parent, RECT{150, 150, 180, 180});
  Settle(parent);
  MoveWindow(box, 0, 0, 100, 100, TRUE);
  // Sized, it gets all it shows: all but its children.
  EXPECT_TRUE(UpdateIs(box, {{10, 0, 100, 50}, {0, 10, 50, 100}, {50, 70, 100, 100}, {70, 50, 100, 70}}));
  EXPECT_TRUE(SameRect(UpdateRect(inner), RECT{0, 0, 20, 20}));
  EXPECT_FALSE(GetUpdateRect(kept, nullptr, FALSE));  // it stayed in view
  EXPECT_FALSE(GetUpdateRect(far, nullptr, FALSE));
  Settle(parent);
  // Many siblings: a change among them touches only those where it was.
  std::vector<HWND> row;
  for (int i = 0; i < 50; ++i)
    row.push_back(Create("r" + std::to_string(i), WS_CHILD | WS_VISIBLE, parent, RECT{i * 2, 120, i * 2 + 3, 125}));
  Settle(parent);
  // A new child goes below its siblings: row[19] covered the left of row[20],
  // which covered the left of row[21].
  DestroyWindow(row[20]);
  EXPECT_TRUE(SameRect(UpdateRect(parent), RECT{41, 120, 42, 125})) << "the part the neighbours do not cover";
  EXPECT_TRUE(SameRect(UpdateRect(row[21]), RECT{0, 0, 1, 5}));
  for (HWND sibling : row) {
    if (IsWindow(sibling) && sibling != row[21]) {
      EXPECT_FALSE(GetUpdateRect(sibling, nullptr, FALSE));
    }
  }
  EXPECT_FALSE(GetUpdateRect(far, nullptr, FALSE));
}

// Two overlapping siblings without clipping styles over a parent that does
// not clip its children: only the update regions keep one window's paint off
// another, so each must get just what it shows of what was uncovered.
TEST_F(PaintingTest, ChangingOneOfTwoOverlappingSiblingsInvalidatesWhatEachWindowShowsOfWhatItUncovered) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  struct Pixel {
    int x, y;
    COLORREF colour;
  };
  struct Case {
    const char* name;
    void (*change)(HWND upper, HWND lower);
    std::initializer_list<RECT> parent, lower, upper;  // client coordinates
    std::initializer_list<Pixel> after;
  };
  // The upper sibling covers (30, 30)-(80, 80), the lower (10, 10)-(60, 60).
  const Case cases[] = {
      {"destroying the upper",
       [](HWND upper, HWND) { DestroyWindow(upper); },
       {{60, 30, 80, 60}, {30, 60, 80, 80}},
       {{20, 20, 50, 50}},
       {},
       {{40, 40, green}, {70, 70, red}, {20, 20, green}, {5, 5, red}}},
      {"hiding the upper",
       [](HWND upper, HWND) { ShowWindow(upper, SW_HIDE); },
       {{60, 30, 80, 60}, {30, 60, 80, 80}},
       {{20, 20, 50, 50}},
       {},
       {{40, 40, green}, {70, 70, red}, {55, 35, green}}},
      {"moving the upper on",
       [](HWND upper, HWND) { MoveWindow(upper, 70, 70, 30, 30, TRUE); },
       {{60, 30, 80, 70}, {30, 60, 70, 80}},
       {{20, 20, 50, 50}},
       {{0, 0, 30, 30}},
       {{40, 40, green}, {65, 65, red}, {75, 75, blue}, {95, 95, blue}}},
      {"putting the upper below the lower",
       [](HWND upper, HWND lower) { SetWindowPos(upper, lower, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       {},
       {{20, 20, 50, 50}},
       {},
       {{40, 40, green}, {70, 70, blue}}},
      {"raising the lower",
       [](HWND, HWND lower) { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       {},
       {{20, 20, 50, 50}},
       {},
       {{40, 40, green}, {70, 70, blue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND parent = Shown("p", RECT{0, 0, 100, 100}, red);
    // A new child goes below its siblings.
    HWND upper = Create("u", WS_CHILD | WS_VISIBLE, parent, RECT{30, 30, 80, 80}, blue);
    HWND lower = Create("l", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 60, 60}, green);
    EXPECT_EQ(Snapshot(parent).At(40, 40), Argb(blue));
    lines.clear();
    c.change(upper, lower);
    EXPECT_TRUE(UpdateIs(parent, c.parent));
    EXPECT_TRUE(UpdateIs(lower, c.lower));
    if (IsWindow(upper)) {
      EXPECT_TRUE(UpdateIs(upper, c.upper));
    }
    EXPECT_TRUE(lines.empty());  // nothing painted yet
    const BitmapPixels pixels = Snapshot(parent);
    for (const Pixel& pixel : c.after) {
      EXPECT_EQ(pixels.At(pixel.x, pixel.y), Argb(pixel.colour)) << pixel.x << "," << pixel.y;
    }
    DestroyWindow(parent);
  }
}

// Raising a window hands what the siblings it passed covered down its own
// tree; giving a child another parent uncovers its old place in the old
// parent and shows it whole in the new one.
TEST_F(PaintingTest, RaisingAWindowWithChildrenAndMovingAChildToAnotherParentInvalidateWhatEachShows) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
  HWND parent = Shown("p", RECT{0, 0, 100, 100}, red);
  HWND upper = Create("u", WS_CHILD | WS_VISIBLE, parent, RECT{30, 30, 80, 80}, blue);
  HWND lower = Create("l", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 60, 60}, green);
  HWND inner = Create("i", WS_CHILD | WS_VISIBLE, lower, RECT{10, 10, 40, 40}, yellow);
  EXPECT_EQ(Snapshot(parent).At(40, 40), Argb(blue));
  lines.clear();

  SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The upper covered (30, 30)-(60, 60) of the lower: its child takes its
  // part of that, the lower the rest.
  EXPECT_TRUE(UpdateIs(inner, {{10, 10, 30, 30}}));
  EXPECT_TRUE(UpdateIs(lower, {{40, 20, 50, 50}, {20, 40, 40, 50}}));
  EXPECT_TRUE(UpdateIs(upper, {}));
  EXPECT_TRUE(UpdateIs(parent, {}));
  BitmapPixels pixels = Snapshot(parent);
  EXPECT_EQ(pixels.At(40, 40), Argb(yellow));
  EXPECT_EQ(pixels.At(55, 55), Argb(green));
  EXPECT_EQ(pixels.At(70, 70), Argb(blue));
  lines.clear();

  // Now a child of the parent, on top, at the same place in its new parent's
  // client area: (10, 10)-(40, 40).
  EXPECT_EQ(SetParent(inner, parent), lower);
  EXPECT_TRUE(UpdateIs(lower, {{30, 10, 40, 40}, {10, 30, 30, 40}}));
  EXPECT_TRUE(UpdateIs(inner, {{0, 0, 30, 30}}));
  EXPECT_TRUE(UpdateIs(parent, {}));
  EXPECT_TRUE(UpdateIs(upper, {}));
  pixels = Snapshot(parent);
  EXPECT_EQ(pixels.At(15, 15), Argb(yellow));
  EXPECT_EQ(pixels.At(45, 45), Argb(green));
  EXPECT_EQ(pixels.At(70, 70), Argb(blue));
  EXPECT_EQ(pixels.At(5, 5), Argb(red));
}

// A skin can put thousands of child windows side by side. Each change meets
// the few windows where it happens and each paint its own window; walking
// every sibling above a window, at region cost, took steps in the square of
// the windows in the row.
TEST_F(PaintingTest, ChangesAndPaintsAmongSiblingsSideBySideCostStepsInProportionToTheWindowsTheyMeet) {
  constexpr int kColumns = 50, kRows = 40, kSide = 10;
  constexpr int kSiblings = kColumns * kRows;
  constexpr uint64_t kBound = 8 * kSiblings;
  HWND top = Shown("t", RECT{0, 0, 500, 500}, RGB(255, 0, 0), WS_CLIPCHILDREN);
  HWND parent = Create("p", WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 500, 500}, RGB(0, 0, 255));
  Settle(top);
  const auto fill = [](int i) { return RGB(i % 251, i / 251, 128); };

  Win32TestDriver::ResetShownRegionSteps();
  std::vector<HWND> grid;
  for (int i = 0; i < kSiblings; ++i) {
    const int x = i % kColumns * kSide, y = i / kColumns * kSide;
    grid.push_back(Create("g" + std::to_string(i), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent,
                          RECT{x, y, x + kSide, y + kSide}, fill(i)));
  }
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "creating";

  Win32TestDriver::ResetShownRegionSteps();
  BitmapPixels pixels = Snapshot(top);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "painting all";
  for (int i = 0; i < kSiblings; ++i) {
    const int x = i % kColumns * kSide, y = i / kColumns * kSide;
    ASSERT_EQ(pixels.At(x + kSide / 2, y + kSide / 2), Argb(fill(i))) << i;
  }
  EXPECT_EQ(pixels.At(250, 450), Argb(RGB(0, 0, 255)));
  lines.clear();

  // One into the free band below the grid: its old place is the parent's to
  // paint, and it paints whole where it went.
  const int moved = kColumns + 1;
  Win32TestDriver::ResetShownRegionSteps();
  MoveWindow(grid[moved], 250, 450, kSide, kSide, TRUE);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), 64u) << "moving one";
  EXPECT_TRUE(UpdateIs(parent, {{kSide, kSide, 2 * kSide, 2 * kSide}}));
  EXPECT_TRUE(UpdateIs(grid[moved], {{0, 0, kSide, kSide}}));
  EXPECT_TRUE(UpdateIs(grid[moved - 1], {}));
  EXPECT_TRUE(UpdateIs(grid[moved + 1], {}));
  pixels = Snapshot(top);
  EXPECT_EQ(pixels.At(255, 455), Argb(fill(moved)));
  EXPECT_EQ(pixels.At(kSide + 5, kSide + 5), Argb(RGB(0, 0, 255)));
  lines.clear();

  // Half of them one by one, then the parent with the rest. Where the moved
  // one was, nothing is uncovered again.
  Win32TestDriver::ResetShownRegionSteps();
  for (int i = 0; i < kSiblings / 2; ++i) DestroyWindow(grid[i]);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "destroying one by one";
  EXPECT_TRUE(UpdateIs(parent, {{0, 0, 500, kSide},
                                {0, kSide, kSide, 2 * kSide},
                                {2 * kSide, kSide, 500, 2 * kSide},
                                {0, 2 * kSide, 500, kRows / 2 * kSide},
                                {250, 450, 250 + kSide, 450 + kSide}}));
  Win32TestDriver::ResetShownRegionSteps();
  DestroyWindow(parent);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "destroying the parent";
  EXPECT_TRUE(SameRect(UpdateRect(top), RECT{0, 0, 500, 500}));
}

// Whatever children do among themselves, each pixel shows the topmost
// visible child there, or its parent: random layouts (some sides past 32,768
// pixels, some rectangles reaching far into negative coordinates), moves,
// restacks, hiding, destroying, moving a child to the other parent and
// scrolling a parent, checked against the z-order walked with GetWindow.
TEST_F(PaintingTest, AfterAnyChangesEachPixelShowsTheTopmostVisibleWindowThere) {
  constexpr int kSide = 160;
  const COLORREF parentFills[] = {RGB(7, 7, 7), RGB(9, 9, 9)};
  HWND top = Shown("t", RECT{0, 0, 2 * kSide, kSide}, RGB(1, 1, 1), WS_CLIPCHILDREN);
  const HWND parents[] = {
      Create("pa", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, top, RECT{0, 0, kSide, kSide}, parentFills[0]),
      Create("pb", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, top, RECT{kSide, 0, 2 * kSide, kSide},
             parentFills[1])};
  std::mt19937 random(20261215);
  const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int made = 0;
  const auto place = [&]() {
    switch (between(0, 9)) {
      case 0: {  // past 32,768 pixels on one side or both
        const int width = between(0, 1) ? between(32769, 70000) : between(1, 24);
        const int height = between(32769, 70000);
        const int x = between(-width, kSide), y = between(-height, kSide);
        return RECT{x, y, x + width, y + height};
      }
      case 1: {  // from far in the negative coordinates
        const int left = between(-2000000000, -100000), top = between(-2000000000, -100000);
        return RECT{left, top, between(-30, 100), between(-30, 100)};
      }
      default: {
        const int width = between(0, 3) == 0 ? between(40, 200) : between(1, 24);
        const int height = between(0, 3) == 0 ? between(40, 200) : between(1, 24);
        const int x = between(-30, kSide), y = between(-30, kSide);
        return RECT{x, y, x + width, y + height};
      }
    }
  };
  const auto make = [&]() {
    ++made;
    return Create("c" + std::to_string(made), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parents[made % 2], place(),
                  RGB(made % 256, made / 256 % 256, 200));
  };
  std::vector<HWND> children;
  for (int i = 0; i < 240; ++i) children.push_back(make());

  for (int round = 0; round < 12; ++round) {
    for (int step = 0; step < 40; ++step) {
      HWND& window = children[between(0, static_cast<int>(children.size()) - 1)];
      switch (between(0, 7)) {
        case 0: {
          const RECT box = place();
          MoveWindow(window, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
          break;
        }
        case 1:
          SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
          break;
        case 2: {
          HWND other = children[between(0, static_cast<int>(children.size()) - 1)];
          if (GetParent(other) == GetParent(window)) SetWindowPos(window, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
          break;
        }
        case 3:
          ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOWNA);
          break;
        case 4:
          DestroyWindow(window);
          window = make();
          break;
        case 5:
          SetParent(window, GetParent(window) == parents[0] ? parents[1] : parents[0]);
          break;
        case 6:
          ScrollWindow(parents[between(0, 1)], between(-20, 20), between(-20, 20), nullptr, nullptr);
          break;
        default: {
          RECT box;
          GetWindowRect(window, &box);
          POINT corner{box.left, box.top};
          ScreenToClient(GetParent(window), &corner);
          MoveWindow(window, corner.x + between(-5, 5), corner.y + between(-5, 5), box.right - box.left,
                     box.bottom - box.top, TRUE);
        }
      }
    }
    // The expected picture: each parent, then its children painted bottom up
    // in the z-order, clipped to it.
    std::vector<COLORREF> expected(2 * kSide * kSide, RGB(1, 1, 1));
    size_t counted = 0;
    for (int p = 0; p < 2; ++p) {
      const RECT area{p * kSide, 0, (p + 1) * kSide, kSide};
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) expected[y * 2 * kSide + x] = parentFills[p];
      std::vector<HWND> order;
      for (HWND each = GetWindow(parents[p], GW_CHILD); each; each = GetWindow(each, GW_HWNDNEXT))
        order.push_back(each);
      counted += order.size();
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!IsWindowVisible(*it)) continue;
        RECT box;
        GetWindowRect(*it, &box);
        for (int y = std::max<LONG>(box.top, area.top); y < std::min<LONG>(box.bottom, area.bottom); ++y)
          for (int x = std::max<LONG>(box.left, area.left); x < std::min<LONG>(box.right, area.right); ++x)
            expected[y * 2 * kSide + x] = fills[*it];
      }
    }
    ASSERT_EQ(counted, children.size());
    const BitmapPixels pixels = Snapshot(top);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < 2 * kSide; ++x) wrong += pixels.At(x, y) != Argb(expected[y * 2 * kSide + x]);
    ASSERT_EQ(wrong, 0) << "round " << round;
    lines.clear();
  }
}

// A z-order list files its windows by their sizes: each pair of power-of-two
// sizes is a level of its own, 33 x 33 of them for the sides the 32-bit
// range allows. Past 256 levels a window used to be looked for in another
// level when it went, which left it filed after its destruction and drained
// the count of the level its neighbours were filed in.
TEST_F(PaintingTest, ChildrenOfEveryPairOfSizesAreFiledAndUnfiledWhereTheyAre) {
  HWND parent = Shown("p", RECT{0, 0, 400, 100}, RGB(0, 0, 255));
  std::vector<HWND> small;
  for (int i = 0; i < 20; ++i) {
    small.push_back(Create("s" + std::to_string(i), WS_CHILD | WS_VISIBLE, parent, RECT{i * 16, 16, i * 16 + 10, 26},
                           RGB(i, 200, 0)));
  }
  std::vector<HWND> large;
  for (int a = 0; a <= 16; ++a) {
    for (int b = 0; b <= 16; ++b) {
      // Sides up to 65,536 pixels, beneath and beside the small ones.
      large.push_back(Create("l" + std::to_string(a) + "," + std::to_string(b), WS_CHILD | WS_VISIBLE, parent,
                             RECT{-(1 << a) + 1, 200, 1, 200 + (1 << b)}));
    }
  }
  Win32TestDriver::ChildGridFacts grid;
  ASSERT_TRUE(Win32TestDriver::ReadChildGrid(parent, grid));
  EXPECT_EQ(grid.levels, 17 * 17);  // the small ones share the level of 16 x 16

  for (HWND window : large) DestroyWindow(window);
  ASSERT_TRUE(Win32TestDriver::ReadChildGrid(parent, grid));
  EXPECT_EQ(grid.levels, 1);
  EXPECT_EQ(grid.entries, small.size());  // one cell each, and nothing of the windows gone
  Settle(parent);

  // The parent has no WS_CLIPCHILDREN: its invalidation reaches every child.
  InvalidateRect(parent, nullptr, FALSE);
  for (HWND window : small) EXPECT_TRUE(UpdateIs(window, {{0, 0, 10, 10}})) << NameOf(window);
  const BitmapPixels pixels = Snapshot(parent);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pixels.At(i * 16 + 5, 20), Argb(RGB(i, 200, 0))) << i;

  for (HWND window : small) DestroyWindow(window);
  ASSERT_TRUE(Win32TestDriver::ReadChildGrid(parent, grid));
  EXPECT_EQ(grid.levels, 0);
  EXPECT_EQ(grid.entries, 0u);
}

// A skin can stack thousands of child windows in one place. Each change among
// them looks at a few windows for each window it meets; comparing what every
// window met showed before and after, each subtracting every sibling above
// it, took steps in the cube of the windows stacked there.
TEST_F(PaintingTest, ChangesAmongStackedSiblingsCostStepsInProportionToTheWindowsTheyMeet) {
  constexpr int kStacked = 2000;
  constexpr uint64_t kBound = 8 * kStacked;
  HWND top = Shown("t", RECT{0, 0, 500, 400}, RGB(255, 0, 0), WS_CLIPCHILDREN);
  HWND parent = Create("p", WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 500, 400}, RGB(0, 255, 0));
  Settle(top);
  const RECT place{50, 50, 450, 350};

  Win32TestDriver::ResetShownRegionSteps();
  std::vector<HWND> stack;
  for (int i = 0; i < kStacked; ++i)
    stack.push_back(Create("s" + std::to_string(i), WS_CHILD | WS_VISIBLE, parent, place));
  EXPECT_EQ(Snapshot(top).At(100, 100), Argb(GetSysColor(COLOR_WINDOW)));  // the topmost, erased
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "creating";

  // The bottom window: every sibling above it covers most of where it goes.
  Win32TestDriver::ResetShownRegionSteps();
  MoveWindow(stack.back(), 60, 60, 400, 300, TRUE);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "moving the bottom one";
  EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));  // it uncovered nothing
  EXPECT_TRUE(UpdateIs(stack.back(), {{390, 0, 400, 300}, {0, 290, 400, 300}}));

  // The topmost: the next one takes what it uncovers.
  Win32TestDriver::ResetShownRegionSteps();
  MoveWindow(stack.front(), 40, 40, 400, 300, TRUE);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "moving the topmost";
  EXPECT_TRUE(UpdateIs(stack[1], {{400 - 10, 0, 400, 300}, {0, 300 - 10, 400, 300}}));
  EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));
  Settle(top);

  // Half of them one by one, as widgets go, then the parent with the rest.
  Win32TestDriver::ResetShownRegionSteps();
  for (int i = 0; i < kStacked / 2; ++i) DestroyWindow(stack[i]);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "destroying one by one";
  Win32TestDriver::ResetShownRegionSteps();
  DestroyWindow(parent);
  EXPECT_LE(Win32TestDriver::CountShownRegionSteps(), kBound) << "destroying the parent";
  EXPECT_TRUE(SameRect(UpdateRect(top), RECT{0, 0, 500, 400}));
}

TEST_F(PaintingTest, PrintErasesThenPrintsTheClientWithTheGivenDCMovedToTheClientArea) {
  HWND parent = Shown("p", RECT{0, 0, 100, 100}, kNoFill);
  HWND child = Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{0, 0, 40, 40}, kNoFill, WS_EX_CLIENTEDGE);
  Settle(parent);
  printDC = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(printDC, bitmap);
  SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(printDC),
               PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
  EXPECT_EQ(lines, (Seen{"c:ERASE", "c:PRINTCLIENT dc 2,2"}));
  POINT origin{};
  GetViewportOrgEx(printDC, &origin);
  EXPECT_EQ(origin.x, 0);  // given back as it was
  BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(bitmap, pixels));
  EXPECT_EQ(pixels.At(0, 0), Argb(GetSysColor(COLOR_BTNSHADOW)));  // the client edge
  EXPECT_EQ(pixels.At(20, 20), Argb(GetSysColor(COLOR_WINDOW)));   // the class brush

  lines.clear();
  ShowWindow(child, SW_HIDE);
  SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(printDC), PRF_CHECKVISIBLE | PRF_CLIENT);
  EXPECT_EQ(lines, Seen{});  // nothing for an invisible window
  SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(printDC), PRF_CLIENT);
  EXPECT_EQ(lines, (Seen{"c:PRINTCLIENT dc 2,2"}));
  SelectObject(printDC, old);
  DeleteObject(bitmap);
  DeleteDC(printDC);
}

TEST_F(PaintingTest, WindowDCsAreClippedToTheWindowAndOwnDCsComeBack) {
  HWND owned = Create("o", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 30, 30}, kNoFill, 0, kOwnDC);
  HDC first = GetDC(owned);
  SetTextColor(first, RGB(1, 2, 3));
  EXPECT_EQ(ReleaseDC(owned, first), 1);
  HDC second = GetDC(owned);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3));  // its state stays
  EXPECT_EQ(WindowFromDC(second), owned);
  ReleaseDC(owned, second);

  HWND parent = Shown("p", RECT{0, 0, 100, 100}, kNoFill, WS_CLIPCHILDREN | WS_CAPTION);
  HWND child = Create("c", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, RECT{10, 10, 50, 50});
  HWND above = Create("a", WS_CHILD | WS_VISIBLE, parent, RECT{30, 30, 60, 60});
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HDC dc = GetDC(child);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);  // less the sibling above
  EXPECT_TRUE(SameRect(box, RECT{0, 0, 40, 40}));
  ReleaseDC(child, dc);
  dc = GetDC(parent);
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);  // less its children
  EXPECT_TRUE(SameRect(box, RECT{0, 0, 84, 61}));  // the client area of a captioned 100 x 100
  EXPECT_EQ(ReleaseDC(child, dc), 0);              // not the child's
  EXPECT_EQ(ReleaseDC(parent, dc), 1);
}

TEST_F(PaintingTest, DefaultHitTestsAndControlColours) {
  HWND window = Shown("w", RECT{100, 100, 300, 250}, kNoFill, WS_CAPTION | WS_THICKFRAME | WS_VSCROLL);
  struct Case {
    int x, y;
    LRESULT code;
  };
  const Case cases[] = {
      {150, 160, HTCLIENT}, {150, 110, HTCAPTION}, {102, 160, HTLEFT},     {297, 160, HTRIGHT},
      {150, 102, HTTOP},    {150, 247, HTBOTTOM},  {101, 101, HTTOPLEFT}, {290, 160, HTVSCROLL},
      {99, 160, HTNOWHERE}, {150, 250, HTNOWHERE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.code) << c.x << "," << c.y;
  }

  HDC dc = GetDC(window);
  EXPECT_EQ(DefWindowProcA(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(DefWindowProcA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(DefWindowProcA(window, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(window, dc);
}

TEST_F(PaintingTest, SnapshotsShowFramesChildrenInPlaceAndLayeredAlpha) {
  HWND parent = Shown("p", RECT{200, 200, 260, 260}, RGB(255, 0, 0), WS_CAPTION);
  Create("c", WS_CHILD | WS_VISIBLE, parent, RECT{5, 6, 15, 16}, RGB(0, 0, 255));
  BitmapPixels pixels = Snapshot(parent);
  ASSERT_EQ(pixels.width, 60);
  ASSERT_EQ(pixels.height, 60);
  EXPECT_EQ(pixels.At(0, 0), Argb(GetSysColor(COLOR_ACTIVEBORDER)));
  EXPECT_EQ(pixels.At(30, 20), Argb(GetSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_EQ(pixels.At(8 + 5, 31 + 6), Argb(RGB(0, 0, 255)));  // the child at its place in the client area
  EXPECT_EQ(pixels.At(8 + 4, 31 + 6), Argb(RGB(255, 0, 0)));

  SetWindowLongPtrA(parent, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(parent, 0, 127, LWA_ALPHA);
  Win32TestDriver::ScratchFolder scratch;
  const std::string path = scratch.LinuxPath() + "/painting_snapshot.png";
  ASSERT_TRUE(Win32TestDriver::WriteWindowPng(parent, path));
  ASSERT_TRUE(Win32TestDriver::ReadPngPixels(path, pixels));
  std::remove(path.c_str());
  EXPECT_EQ(pixels.At(8 + 5, 31 + 6) >> 24, 127u);
  EXPECT_EQ(pixels.At(8 + 5, 31 + 6) & 0xFF, 127u);  // blue 255 premultiplied
  DestroyWindow(parent);  // a handle never reused: it names no window now
  EXPECT_FALSE(Win32TestDriver::ReadWindowPixels(parent, pixels));
}

TEST_F(PaintingTest, AWindowPngThatCannotBeWrittenSaysWhy) {
  Win32TestDriver::ScratchFolder scratch;
  HWND small = Shown("s", RECT{0, 0, 20, 20}, RGB(255, 0, 0));
  HWND large = Create("l", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 16384, 16384});
  const struct {
    HWND window;
    std::string path;
    std::string reason;
  } cases[] = {
      {large, scratch.LinuxPath() + "/large.png",
       "the window is 16384 x 16384 pixels, more than the 67108864 (8192 x 8192) a snapshot may hold"},
      {small, scratch.LinuxPath() + "/no folder/small.png", "the file could not be opened: No such file or directory"},
      {Gone(), scratch.LinuxPath() + "/gone.png", "the window does not exist"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(Win32TestDriver::WriteWindowPng(c.window, c.path, &reason));
    EXPECT_EQ(reason, c.reason);
  }
}

}  // namespace
