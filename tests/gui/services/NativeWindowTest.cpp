// The native window services on windows without framework objects: window
// properties, style bits, opacity, system colours, the handle facade's Win32
// branches and the further functions.
#include "gui/services/NativeWindow.h"
#include "gui/services/SystemColors.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;

// Registration, window creation and unregistration must all use this same value, since a class is
// found by its name and instance together.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9300);
constexpr char kClassName[] = "NativeWindowTest";

// Kept at file scope because the window procedure has no fixture to reach. SetUp empties it, so
// indexes start at 0 in each test.
std::vector<LPARAM> hitTests;

// Notes each hit test's raw lParam and answers by it: the point (1, 1) counts as transparent, any
// other as client area. That gives HitTest both outcomes to report.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) {
    hitTests.push_back(lParam);
    return lParam == MAKELPARAM(1, 1) ? HTTRANSPARENT : HTCLIENT;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Create records each window it makes, and TearDown destroys those that are left, so a test may
// destroy some itself or stop early at a failed assertion.
class NativeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Procedure;
    wc.hInstance = kInstance;
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    hitTests.clear();
  }
  void TearDown() override {
    // Newest first, so children go before their parents. IsWindow skips handles the test has
    // already destroyed and the null of a failed creation.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    // This fails if a window of the class is still alive, so it also checks the clean-up above.
    EXPECT_TRUE(UnregisterClassA(kClassName, kInstance));
  }
  HWND Create(DWORD style, HWND parent, int x, int y, int width, int height, DWORD exStyle = 0,
              const char* title = "") {
    HWND window =
        CreateWindowExA(exStyle, kClassName, title, style, x, y, width, height, parent, nullptr, kInstance, nullptr);
    // An ASSERT can't be used in a function that returns a value, so a failure is only noted and
    // the null handle is handed on.
    EXPECT_NE(window, nullptr);
    created_.push_back(window);
    return window;
  }
  std::vector<HWND> created_;
};

bool SameRectangle(const C2DRectangle& a, const C2DRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST_F(NativeWindowTest, PropertiesHoldPointersUntilRemovedAndNothingIsReadFromDeadHandles) {
  HWND window = Create(WS_POPUP, nullptr, 0, 0, 10, 10);
  int object = 0;
  // A pointer-sized value: the high half must survive.
  void* const far = reinterpret_cast<void*>(uintptr_t{0x7FEDCBA987654320});
  EXPECT_TRUE(SetWindowObject(window, kWindowPropertyName, far));
  EXPECT_TRUE(SetWindowObject(window, kWidgetPropertyName, &object));
  EXPECT_EQ(GetWindowObject(window, kWindowPropertyName), far);
  // GetWindowForHandle reads the same property. The pointer is made up, so it is compared as an
  // address and never followed.
  EXPECT_EQ(reinterpret_cast<void*>(GetWindowForHandle(window)), far);
  EXPECT_TRUE(HasFrameworkWidget(window));
  // Storing null removes the property and still counts as success, as the GetPropA call below
  // confirms.
  EXPECT_TRUE(SetWindowObject(window, kWidgetPropertyName, nullptr));
  EXPECT_FALSE(HasFrameworkWidget(window));
  EXPECT_EQ(GetPropA(window, kWidgetPropertyName), nullptr);
  EXPECT_TRUE(SetWindowObject(window, kWindowPropertyName, nullptr));
  EXPECT_EQ(GetWindowForHandle(window), nullptr);

  // The property is left in place on purpose when the window is destroyed. Afterwards reading
  // gives null and setting reports failure.
  EXPECT_TRUE(SetWindowObject(window, kWindowPropertyName, &object));
  DestroyWindow(window);
  EXPECT_EQ(GetWindowObject(window, kWindowPropertyName), nullptr);
  EXPECT_EQ(GetWindowObject(nullptr, kWindowPropertyName), nullptr);
  EXPECT_FALSE(SetWindowObject(window, kWindowPropertyName, &object));
}

TEST_F(NativeWindowTest, StyleBitsAndLayeredOpacity) {
  HWND window = Create(WS_POPUP, nullptr, 0, 0, 10, 10);
  EXPECT_FALSE(IsChildWindow(window));
  SetStyleBits(window, WS_TABSTOP | WS_BORDER, true);
  EXPECT_TRUE(HasTabStop(window));
  EXPECT_TRUE(HasStyleBits(window, WS_TABSTOP | WS_BORDER));
  SetStyleBits(window, WS_BORDER, false);
  // HasStyleBits asks for all the bits given: WS_TABSTOP is still set, but with WS_BORDER gone the
  // answer is false.
  EXPECT_FALSE(HasStyleBits(window, WS_TABSTOP | WS_BORDER));
  EXPECT_TRUE(HasStyleBits(window, WS_POPUP));
  SetExStyleBits(window, WS_EX_TOOLWINDOW, true);
  EXPECT_TRUE(HasExStyleBits(window, WS_EX_TOOLWINDOW));

  struct Case {
    float opacity;
    bool layered;
    BYTE alpha;
  };
  // The expected alpha is opacity times 255, cut off rather than rounded: 0.5 gives 127.5 and so
  // 127, 0.999 gives 254.7 and so 254. Full opacity takes the layered style away again, so its
  // alpha goes unread, and 0 after it has to bring the style back.
  const Case cases[] = {{0.5f, true, 127}, {0.999f, true, 254}, {1.0f, false, 0}, {0.0f, true, 0}};
  for (const Case& c : cases) {
    SetLayeredAlpha(window, c.opacity);
    EXPECT_EQ(IsWindowNotLayered(window), !c.layered) << c.opacity;
    if (!c.layered) continue;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.alpha) << c.opacity;
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  }
  EXPECT_TRUE(IsChildWindow(Create(WS_CHILD, window, 0, 0, 1, 1)));
}

TEST(SystemColorTest, KindsGiveTheWindowColoursAndBlack) {
  struct Case {
    int kind;
    COLORREF color;
  };
  // Kinds 1 and 2 share the window colour. 3 and -1 lie on either side of the known kinds and fall
  // back to black.
  const Case cases[] = {{0, GetSysColor(COLOR_WINDOWTEXT)},
                        {1, GetSysColor(COLOR_WINDOW)},
                        {2, GetSysColor(COLOR_WINDOW)},
                        {3, RGB(0, 0, 0)},
                        {-1, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    const Pollux::Graphics::CRGBColor color = GetSystemColor(c.kind);
    EXPECT_EQ(RGB(color.red, color.green, color.blue), c.color) << c.kind;
  }
  // Were the window colour black, kinds 1 and 2 would match even if they took the fallback.
  EXPECT_NE(GetSystemColor(1).red, 0);  // the window colour is not black
}

TEST_F(NativeWindowTest, HitTestSendsThePointInLParam) {
  HWND window = Create(WS_POPUP, nullptr, 0, 0, 10, 10);
  // The point lies outside the 10 x 10 window, yet the window's own procedure answers, so the
  // result comes from the message and not from the bounds.
  EXPECT_TRUE(NativeWindow::HitTest(window, C2DPoint(300, 200)));
  EXPECT_FALSE(NativeWindow::HitTest(window, C2DPoint(1, 1)));  // HTTRANSPARENT
  ASSERT_EQ(hitTests.size(), 2u);
  // x travels in the low word and y in the high one: 200 * 65536 + 300. Two different values show
  // up a swap.
  EXPECT_EQ(LOWORD(hitTests[0]), 300);
  EXPECT_EQ(HIWORD(hitTests[0]), 200);
}

TEST_F(NativeWindowTest, TheFacadeMovesAndSizesWindowsByTheirKind) {
  HWND top = Create(WS_OVERLAPPEDWINDOW, nullptr, 100, 100, 300, 200);
  HWND child = Create(WS_CHILD | WS_VISIBLE, top, 10, 20, 50, 40, WS_EX_CLIENTEDGE);

  NativeWindow::MoveBy(top, C2DVector(5, 5));  // a top-level window without widget stays
  EXPECT_EQ(NativeWindow::GetWindowOuterPosition(top).x, 100);
  // From (10, 20) by (5, -5) to (15, 15), measured in the parent's client area.
  NativeWindow::MoveBy(child, C2DVector(5, -5));
  EXPECT_EQ(NativeWindow::GetPositionInParent(child).x, 15);
  EXPECT_EQ(NativeWindow::GetPositionInParent(child).y, 15);
  // The outer offset from the parent's outer top-left: its frame included.
  EXPECT_EQ(NativeWindow::GetPosition(child).x, 15 + 8);
  EXPECT_EQ(NativeWindow::GetPosition(child).y, 15 + 31);
  // Unlike MoveBy, this does move a top-level window: from (100, 100) to (50, 110).
  NativeWindow::MoveWindowBy(top, C2DVector(-50, 10));
  EXPECT_EQ(NativeWindow::GetScreenPosition(top).x, 50);
  EXPECT_EQ(NativeWindow::GetScreenPosition(top).y, 110);

  // A top-level window's size is its client size; a child's its outer size.
  NativeWindow::SetSize(top, C2DSize(400, 300));
  RECT client;
  GetClientRect(top, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(NativeWindow::GetSize(top).width, 400);
  // The frame adds 8 on the left and 8 on the right to the client width of 400.
  EXPECT_EQ(NativeWindow::GetWindowOuterSize(top).width, 416);
  NativeWindow::SetSize(child, C2DSize(60, 30));
  EXPECT_EQ(NativeWindow::GetSize(child).width, 60);
  // The client edge takes 2 on each side, so 60 x 30 outside leaves 56 x 26 inside.
  EXPECT_EQ(NativeWindow::GetClientSize(child).width, 56);

  // A child's client rectangle is placed within its outer one, hence the origin (2, 2). For a
  // top-level window the facade starts at (0, 0), while GetNativeClientRectangle counts from the
  // outer corner and gives (8, 31).
  EXPECT_TRUE(SameRectangle(NativeWindow::GetClientRectangle(child), C2DRectangle(2, 2, 56, 26)));
  EXPECT_TRUE(SameRectangle(NativeWindow::GetClientRectangle(top), C2DRectangle(0, 0, 400, 300)));
  EXPECT_TRUE(SameRectangle(NativeWindow::GetClientRectangle(nullptr), C2DRectangle()));
  EXPECT_TRUE(SameRectangle(GetNativeClientRectangle(top), C2DRectangle(8, 31, 400, 300)));
  EXPECT_EQ(NativeWindow::GetTopLevelWindow(child), top);
  EXPECT_EQ(NativeWindow::GetParentWindow(child), top);
  EXPECT_EQ(NativeWindow::GetParentWindow(top), nullptr);
}

TEST_F(NativeWindowTest, TheFacadeReadsStateThroughWin32WithoutFrameworkObjects) {
  HWND owner = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 50, 50, 0, "owner");
  // For a popup the parent argument names its owner, and its position stays in screen coordinates.
  // The offset from the owner is 130 - 100 and 90 - 100, so it can be negative.
  HWND owned = Create(WS_POPUP, owner, 130, 90, 20, 20, 0, "a title");
  Pollux::Core::CCharString title;
  NativeWindow::GetWindowTitle(owned, title);
  EXPECT_STREQ(title.GetCString(), "a title");
  const C2DPoint relative = GetPositionRelativeToOwner(owned);
  EXPECT_EQ(relative.x, 30);
  EXPECT_EQ(relative.y, -10);
  EXPECT_EQ(GetPositionRelativeToOwner(owner).x, 100);  // without owner: the screen position

  // Created without WS_VISIBLE, so it is hidden until the next call.
  EXPECT_FALSE(NativeWindow::IsVisibleOnScreen(owned));
  NativeWindow::SetWindowVisible(owned, true);
  EXPECT_TRUE(NativeWindow::IsVisibleOnScreen(owned));
  NativeWindow::SetEnabled(owned, false);
  EXPECT_FALSE(IsWindowEnabled(owned));
  EXPECT_TRUE(NativeWindow::IsOpaque(owned));
  NativeWindow::SetWindowOpacity(owned, 0.5f);
  EXPECT_FALSE(NativeWindow::IsWindowOpaque(owned));

  // The owner takes the focus because the owned window has just been disabled.
  NativeWindow::SetFocus(owner);
  EXPECT_TRUE(NativeWindow::HasFocus(owner));
  EXPECT_FALSE(NativeWindow::HasFocus(nullptr));
  C2DPoint point(5, 5);
  // The point is converted in place. The popup has no frame, so its client area starts at the
  // window's corner and 5 becomes 105, then 5 again.
  NativeWindow::ClientToScreen(owner, point);
  EXPECT_EQ(point.x, 105);
  NativeWindow::ScreenToClient(owner, point);
  EXPECT_EQ(point.x, 5);

  HCURSOR cursor = reinterpret_cast<HCURSOR>(0x4440);
  NativeWindow::SetCursorHandle(cursor);
  EXPECT_EQ(NativeWindow::GetCursorHandle(), cursor);
  // The cursor is state outside the window, so the made-up handle is taken back before other tests
  // run.
  NativeWindow::SetCursorHandle(nullptr);
  Win32TestDriver::SetCursorPosition(POINT{12, 34});
  EXPECT_EQ(NativeWindow::GetCursorPosition().y, 34);

  NativeWindow::DestroyNativeWindow(owned);
  EXPECT_FALSE(IsWindow(owned));
  // A null handle only has to be put up with; there is no result to check.
  NativeWindow::DestroyNativeWindow(nullptr);
  // Takes the focus off the owner before TearDown destroys it.
  SetFocus(nullptr);
}

TEST_F(NativeWindowTest, PlaceAboveAndBringToFrontRestackSiblings) {
  HWND parent = Create(WS_POPUP, nullptr, 0, 0, 100, 100);
  HWND a = Create(WS_CHILD, parent, 0, 0, 10, 10);
  HWND b = Create(WS_CHILD, parent, 0, 0, 10, 10);
  HWND c = Create(WS_CHILD, parent, 0, 0, 10, 10);
  // The children start in the order of creation, a on top. Here and below, GW_HWNDNEXT gives the
  // sibling underneath and GW_CHILD the topmost child.
  NativeWindow::PlaceAbove(c, b);  // a, c, b
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
  NativeWindow::BringToFront(b);  // b, a, c
  EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
  // Win32 inserts a window behind a given one, so going above b means going behind whatever
  // precedes b. Nothing does here, and c must become the topmost.
  NativeWindow::PlaceAbove(c, b);  // above the topmost: c, b, a
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
}

}  // namespace
