#include "tests/platform/win32/user/UserTestSupport.h"

namespace {

using UserTest::WindowFixture;

class WindowTreeTest : public WindowFixture {
 protected:
  // The windows from GW_HWNDFIRST down, by name.
  std::vector<std::string> ZOrder(HWND any) {
    std::vector<std::string> names;
    for (HWND each = GetWindow(any, GW_HWNDFIRST); each; each = GetWindow(each, GW_HWNDNEXT)) {
      const std::string name = UserTest::Log::Get().NameOf(each);
      if (name != "?") names.push_back(name);  // top-level windows of other tests' classes
    }
    return names;
  }
};

TEST_F(WindowTreeTest, ChildrenListInCreationOrderUntilOneIsRaised) {
  HWND parent = Create("p", WS_POPUP);
  HWND first = Create("a", WS_CHILD, parent);
  Create("b", WS_CHILD, parent);
  HWND last = Create("c", WS_CHILD, parent);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), last);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), nullptr);
  EXPECT_EQ(GetWindow(last, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"a", "b", "c"}));

  ASSERT_TRUE(SetWindowPos(last, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER));
  EXPECT_EQ(GetWindow(parent, GW_CHILD), last);
  ASSERT_TRUE(SetWindowPos(last, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));  // just below a
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"a", "c", "b"}));
  // HWND_TOPMOST on a child is HWND_TOP.
  ASSERT_TRUE(SetWindowPos(last, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"c", "a", "b"}));
  // A window to insert after must be a sibling.
  HWND other = Create("other", WS_POPUP);
  EXPECT_FALSE(SetWindowPos(last, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetWindow(last, GW_OWNER), nullptr);
}

TEST_F(WindowTreeTest, TopLevelWindowsStackNewestFirstBelowTopmostOnes) {
  HWND first = Create("1", WS_POPUP);
  HWND topmost = Create("t", WS_POPUP, nullptr, 0, 0, 10, 10, WS_EX_TOPMOST);
  HWND second = Create("2", WS_POPUP);
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"t", "2", "1"}));
  // HWND_TOP stays below the topmost band; HWND_TOPMOST joins it.
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"t", "1", "2"}));
  SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"2", "t", "1"}));
  EXPECT_NE(GetWindowLongPtrA(second, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // Inserting a plain window after a topmost one keeps it in its band.
  SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(first), (std::vector<std::string>{"2", "t", "1"}));
  (void)topmost;
}

TEST_F(WindowTreeTest, OwnersAreTopLevelAndSetParentMovesAWindowBetweenLists) {
  HWND top = Create("top", WS_POPUP, nullptr, 100, 100, 200, 200);
  HWND child = Create("child", WS_CHILD, top, 10, 10, 50, 50);
  HWND owned = Create("owned", WS_POPUP, child);  // owned by child's top-level window
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetParent(owned), top);

  HWND other = Create("other", WS_POPUP, nullptr, 300, 0, 100, 100);
  Create("sibling", WS_CHILD, other);
  EXPECT_EQ(SetParent(child, other), top);
  EXPECT_EQ(GetParent(child), other);
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindow(other, GW_CHILD), child);  // it arrives on top
  // The position stays relative to the parent.
  RECT outer{};
  GetWindowRect(child, &outer);
  EXPECT_EQ(outer.left, 310);

  // No window goes below itself.
  HWND grandchild = Create("grandchild", WS_CHILD, child);
  EXPECT_EQ(SetParent(child, grandchild), nullptr);
  EXPECT_EQ(SetParent(child, child), nullptr);
  EXPECT_EQ(GetParent(child), other);

  // Destroying the parent takes the moved child along.
  DestroyWindow(other);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

// A window given a parent without WS_CHILD (how another program's window is
// embedded) lies in the parent's tree and client area; GetParent, which
// answers by style, does not say so, GetAncestor does, also once the style
// changes.
TEST_F(WindowTreeTest, AWindowGivenAParentWithoutChildStyleLiesInItsTree) {
  HWND top = Create("top", WS_POPUP, nullptr, 100, 100, 200, 200);
  HWND embedded = Create("embedded", WS_POPUP, nullptr, 0, 0, 30, 30);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(embedded, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(SetParent(embedded, top), nullptr);  // the desktop before
  EXPECT_EQ(GetParent(embedded), nullptr);       // a pop-up's owner: none
  EXPECT_EQ(GetAncestor(embedded, GA_PARENT), top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), embedded);
  ASSERT_TRUE(MoveWindow(embedded, 5, 6, 30, 30, TRUE));
  RECT outer{};
  GetWindowRect(embedded, &outer);
  EXPECT_EQ(outer.left, 105);
  EXPECT_EQ(outer.top, 106);
  SetWindowLongPtrA(embedded, GWL_STYLE, WS_CHILD);
  EXPECT_EQ(GetParent(embedded), top);
  EXPECT_EQ(GetAncestor(embedded, GA_PARENT), top);

  SetLastError(0);
  EXPECT_EQ(GetAncestor(embedded, 2), nullptr);  // only GA_PARENT is offered
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetAncestor(nullptr, GA_PARENT), nullptr);
  EXPECT_FALSE(IsWindow(GetDesktopWindow()));  // no window stands behind it here
}

}  // namespace
