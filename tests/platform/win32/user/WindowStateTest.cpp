/*
 * Checks the state that windows share: visibility, enabling, focus, activation, capture and the
 * key table. Tests build small trees of parents, children and owned pop-ups, change one thing,
 * then ask who holds what and compare the recorded messages, whose order matters as much as their
 * content. Focus, active window and capture belong to a thread, so some tests ask again from a
 * second one. The fixture's teardown insists that nothing of this is left for the next test.
 */
#include "tests/platform/win32/user/UserTestSupport.h"

#include <thread>

namespace {

using UserTest::WindowFixture;
using Seen = std::vector<std::string>;

class WindowStateTest : public WindowFixture {
 protected:
  // The base class goes first, because tests may end with a window still focused or active; the
  // checks then prove that clearing up let go of it.
  void TearDown() override {
    WindowFixture::TearDown();
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
  }
};

TEST_F(WindowStateTest, VisibilityCountsEveryAncestor) {
  HWND parent = Create("p", WS_POPUP);
  HWND child = Create("c", WS_CHILD | WS_VISIBLE, parent);
  EXPECT_FALSE(IsWindowVisible(child));  // under a hidden parent
  // ShowWindow returns whether the window was visible before the call, hence FALSE here and TRUE
  // then FALSE for the two hides below.
  EXPECT_FALSE(ShowWindow(parent, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), nullptr);  // SW_SHOWNA does not activate
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_TRUE(IsWindowVisible(parent));
  EXPECT_FALSE(ShowWindow(child, 3 /* SW_MAXIMIZE: not offered */));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(IsWindowVisible(Gone()));
}

TEST_F(WindowStateTest, EnableWindowSendsWmEnableOnlyOnAChange) {
  HWND window = Create("w", WS_POPUP);
  Quiet();
  // The return value tells whether the window was disabled before, not whether the call worked.
  EXPECT_FALSE(EnableWindow(window, TRUE));  // was enabled: nothing happens
  EXPECT_FALSE(EnableWindow(window, FALSE));
  EXPECT_TRUE(EnableWindow(window, FALSE));  // was disabled already
  EXPECT_FALSE(IsWindowEnabled(window));
  EXPECT_TRUE(EnableWindow(window, TRUE));
  EXPECT_TRUE(IsWindowEnabled(window));
  // Four calls but two lines: the first and third changed nothing.
  EXPECT_EQ(Lines(), (Seen{"w:ENABLE 0", "w:ENABLE 1"}));
}

TEST_F(WindowStateTest, SetFocusTellsBothWindowsAboutTheOther) {
  HWND top = Create("top", WS_POPUP);
  HWND a = Create("a", WS_CHILD, top);
  HWND b = Create("b", WS_CHILD, top);
  Quiet();
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetActiveWindow(), top);  // its top-level window is activated first
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(SetFocus(b), b);  // no change, no messages
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(SetFocus(nullptr), b);
  EXPECT_EQ(GetFocus(), nullptr);
  // The first line says null although top was activated on the way, so top never held the focus in
  // between. The repeated SetFocus(b) leaves no line.
  EXPECT_EQ(Lines(), (Seen{"a:SETFOCUS null", "a:KILLFOCUS b", "b:SETFOCUS a", "b:KILLFOCUS null"}));
}

TEST_F(WindowStateTest, SetFocusRefusesDisabledWindowsAndWindowsOfOtherThreads) {
  HWND top = Create("top", WS_POPUP);
  HWND disabled = Create("d", WS_CHILD | WS_DISABLED, top);
  HWND under = Create("u", WS_CHILD, disabled);
  EXPECT_EQ(SetFocus(disabled), nullptr);
  EXPECT_EQ(SetFocus(under), nullptr);  // below a disabled window
  EXPECT_EQ(GetFocus(), nullptr);
  // Starts out non-null so that a null result must have come from the call on the other thread.
  HWND focusElsewhere = reinterpret_cast<HWND>(1);
  std::thread other([&] { focusElsewhere = SetFocus(top); });
  other.join();
  EXPECT_EQ(focusElsewhere, nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // A refused focus change must not activate the top-level window either.
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Disabling, hiding or destroying the focus window or an ancestor leaves no
// focus; disabling or destroying takes the capture as well.
TEST_F(WindowStateTest, LosingTheFocusWindowLeavesNoFocus) {
  // The actions are lambdas without captures, which convert to this plain function pointer.
  struct Case {
    const char* what;
    void (*act)(HWND top, HWND parent);
  };
  const Case cases[] = {
      {"disable the focus window's parent", [](HWND, HWND parent) { EnableWindow(parent, FALSE); }},
      {"hide the focus window's parent", [](HWND, HWND parent) { ShowWindow(parent, SW_HIDE); }},
      {"destroy the focus window's parent", [](HWND, HWND parent) { DestroyWindow(parent); }},
  };
  for (const Case& c : cases) {
    // Every case needs a new tree, because its action disables, hides or destroys part of the old
    // one.
    HWND top = Create("top", WS_POPUP | WS_VISIBLE);
    HWND parent = Create("parent", WS_CHILD | WS_VISIBLE, top);
    HWND focus = Create("focus", WS_CHILD, parent);
    // Creating top visible already gave it the focus, which is why it is returned as the previous
    // holder.
    ASSERT_EQ(SetFocus(focus), top);
    SetCapture(focus);
    Quiet();
    c.act(top, parent);
    EXPECT_EQ(GetFocus(), nullptr) << c.what;
    const Seen lines = Lines();
    ASSERT_FALSE(lines.empty()) << c.what;
    // Only the first line is compared: the focus has to go before anything else happens, and what
    // follows depends on the action.
    EXPECT_EQ(lines.front(), "focus:KILLFOCUS null") << c.what;
    DestroyWindow(top);
    // Checked after top is destroyed, since hiding a window need not end its capture.
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
  }
}

TEST_F(WindowStateTest, DisablingTheFocusWindowTakesFocusThenCaptureThenSendsWmEnable) {
  HWND top = Create("top", WS_POPUP);
  HWND window = Create("w", WS_CHILD, top);
  SetFocus(window);
  EXPECT_EQ(SetCapture(window), nullptr);
  Quiet();
  EnableWindow(window, FALSE);
  // WM_ENABLE comes last, so a window procedure handling it finds focus and capture already gone.
  EXPECT_EQ(Lines(), (Seen{"w:KILLFOCUS null", "w:CAPTURECHANGED null", "w:ENABLE 0"}));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // Disabling a child takes its focus but leaves its top-level window active.
  EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(WindowStateTest, ShowingAndCreatingVisibleActivateAndTakeTheFocus) {
  HWND owner = Create("owner", WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  HWND popup = Create("popup", WS_POPUP, owner);
  Quiet();
  EXPECT_FALSE(ShowWindow(popup, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), popup);
  // Each side names the other window, as the focus passes straight from owner to popup.
  EXPECT_EQ(Lines(), (Seen{"owner:KILLFOCUS popup", "popup:SETFOCUS owner"}));
  EXPECT_EQ(GetLastActivePopup(owner), popup);
  EXPECT_EQ(GetLastActivePopup(popup), popup);

  // Destroying the active window activates its owner, which takes the focus.
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  // Here the focus is dropped first and the owner gets it afterwards, so both lines name null.
  // WM_DESTROY arrives when the focus has already moved on.
  EXPECT_EQ(Lines(), (Seen{"popup:KILLFOCUS null", "owner:SETFOCUS null", "popup:DESTROY"}));
  EXPECT_EQ(GetLastActivePopup(owner), owner);
}

TEST_F(WindowStateTest, ADisabledOwnerIsPassedOverWhenTheActiveWindowGoes) {
  HWND root = Create("root", WS_POPUP | WS_VISIBLE);
  HWND owner = Create("owner", WS_POPUP | WS_VISIBLE, root);
  HWND modal = Create("modal", WS_POPUP | WS_VISIBLE, owner);
  EnableWindow(owner, FALSE);  // as a modal loop does
  ShowWindow(modal, SW_HIDE);
  // The search goes up the chain of owners: the disabled owner is skipped and root is next.
  EXPECT_EQ(GetActiveWindow(), root);
  EXPECT_EQ(GetFocus(), root);

  // SetActiveWindow activates with the focus; SetActiveWindow(NULL) leaves none.
  EnableWindow(owner, TRUE);
  EXPECT_EQ(SetActiveWindow(owner), root);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(SetActiveWindow(nullptr), owner);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);

  // The window is still hidden from above; it can be brought to the foreground all the same.
  EXPECT_TRUE(SetForegroundWindow(modal));
  EXPECT_EQ(Win32TestDriver::ForegroundWindow(), modal);
  EXPECT_EQ(GetActiveWindow(), modal);
  // Destroying root takes modal and owner with it, so no window in the chain remains to be
  // activated.
  DestroyWindow(root);  // owned windows first: nobody is left to activate
  EXPECT_EQ(Win32TestDriver::ForegroundWindow(), nullptr);
}

TEST_F(WindowStateTest, CaptureChangesTellTheWindowThatLosesIt) {
  HWND a = Create("a", WS_POPUP);
  HWND b = Create("b", WS_POPUP);
  Quiet();
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // Only the loser gets a message, naming the new holder or null after a release.
  EXPECT_EQ(Lines(), (Seen{"a:CAPTURECHANGED b", "b:CAPTURECHANGED null"}));

  // Another thread neither sees nor releases this thread's capture.
  SetCapture(a);
  // Non-null to begin with, so that null can only be what the other thread read.
  HWND seen = reinterpret_cast<HWND>(1);
  std::thread other([&] {
    seen = GetCapture();
    ReleaseCapture();
  });
  other.join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(GetCapture(), a);
  DestroyWindow(a);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(KeyStateTest, KeysReadTheDriversTableAndModifiersEitherSide) {
  // The key table outlives a test, so it is emptied here and again at the end.
  Win32TestDriver::ReleaseAllKeys();
  EXPECT_EQ(GetKeyState('A'), 0);
  Win32TestDriver::SetKeyDown('A', true);
  EXPECT_EQ(GetKeyState('A') & 0x8000, 0x8000);
  EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0x8000);
  // The down bit is the top bit of a 16-bit signed result, so a pressed key also reads as
  // negative.
  EXPECT_LT(GetKeyState('A'), 0);

  const std::pair<int, int> sides[] = {
      {VK_SHIFT, VK_LSHIFT},     {VK_SHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL},
      {VK_CONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU},   {VK_MENU, VK_RMENU},
  };
  for (const auto& pair : sides) {
    // Emptied on every pass so that exactly one side is down when the generic key is read.
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::SetKeyDown(pair.second, true);
    EXPECT_NE(GetKeyState(pair.first) & 0x8000, 0) << pair.second;
  }
  Win32TestDriver::ReleaseAllKeys();
  Win32TestDriver::SetKeyDown(VK_SHIFT, true);
  EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);  // the generic key does not press a side
  EXPECT_EQ(GetKeyState(0), 0);
  // Codes outside the table, below 0 or as high as 300, read as not pressed.
  EXPECT_EQ(GetKeyState(-5), 0);
  EXPECT_EQ(GetKeyState(300), 0);
  Win32TestDriver::ReleaseAllKeys();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
