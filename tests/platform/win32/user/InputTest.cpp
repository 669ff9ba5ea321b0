// Injected pointer and key input, hover and leave tracking, TranslateMessage
// and the idle script.
#include <windows.h>

#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Win32TestDriver::MouseButton;

// The log of what the windows received. It is global because a window procedure is a plain
// function and cannot reach the fixture.
std::vector<std::string> lines;
std::map<HWND, std::string> names;
// Windows listed here answer WM_NCHITTEST with HTTRANSPARENT; tests add to it and TearDown clears
// it.
std::set<HWND> transparent;

std::string NameOf(HWND window) {
  auto found = names.find(window);
  return found == names.end() ? "?" : found->second;
}

// Client coordinates are signed 16-bit values. Without the casts, a point left of or above a
// window that has the capture would read as a number near 65535.
std::string Point(LPARAM lParam) {
  return std::to_string(static_cast<short>(LOWORD(lParam))) + "," + std::to_string(static_cast<short>(HIWORD(lParam)));
}

// Writes one line for each message of interest and then always goes on to the default, except for
// a transparent hit test. The line comes before the default runs, so a child's line stands ahead
// of those its default handling causes at the parent.
LRESULT CALLBACK InputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::string name = NameOf(window);
  static const std::map<UINT, std::string> kMouse = {
      {WM_MOUSEMOVE, "MOVE"},        {WM_LBUTTONDOWN, "LDOWN"},   {WM_LBUTTONUP, "LUP"},
      {WM_LBUTTONDBLCLK, "LDBL"},    {WM_RBUTTONDOWN, "RDOWN"},   {WM_RBUTTONUP, "RUP"},
      {WM_NCLBUTTONDOWN, "NCLDOWN"}, {WM_MOUSEHOVER, "HOVER"},    {WM_NCMOUSEMOVE, "NCMOVE"},
  };
  switch (message) {
    case WM_NCCREATE:
      // The window title serves as its name in the log. This message comes during creation, before
      // any input can arrive; a window not yet named shows up as a question mark.
      names[window] = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpszName;
      break;
    case WM_NCHITTEST:
      if (transparent.count(window)) return HTTRANSPARENT;
      break;
    case WM_SETCURSOR:
      // The default passes WM_SETCURSOR up to the parent with the same wParam. Logging it only at
      // the window under the pointer keeps it to one line.
      if (reinterpret_cast<HWND>(wParam) == window) {
        lines.push_back(name + ":SETCURSOR " + std::to_string(static_cast<short>(LOWORD(lParam))));
      }
      break;
    case WM_MOUSELEAVE:
      lines.push_back(name + ":LEAVE");
      break;
    case WM_MOUSEWHEEL:
      lines.push_back(name + ":WHEEL " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
      break;
    case WM_CHAR:
      lines.push_back(name + ":CHAR " + std::to_string(wParam));
      break;
    case WM_KEYDOWN:
      lines.push_back(name + ":KEYDOWN " + std::to_string(wParam));
      break;
    default: {
      auto found = kMouse.find(message);
      if (found != kMouse.end()) lines.push_back(name + ":" + found->second + " " + Point(lParam));
    }
  }
  // The default is needed for more than tidiness: it accepts WM_NCCREATE, without which no window
  // is made, and hands the wheel on to the parent.
  return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6100);

// Fixture that starts each test with a virtual clock, a reset pointer, no keys held and an empty
// log. A test creates windows, injects input and compares what Pump returns.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"InputTestWindow", "InputTestDoubleClicks"}) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &InputProc;
      wc.hInstance = kInstance;
      wc.lpszClassName = name;
      // Only this class turns a quick second press into a double-click message.
      if (std::string(name) == "InputTestDoubleClicks") wc.style = CS_DBLCLKS;
      ASSERT_NE(RegisterClassA(&wc), 0);
    }
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    lines.clear();
  }
  void TearDown() override {
    // Goes backwards so that children are destroyed before the parents created ahead of them.
    // Windows a test has already destroyed are skipped.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    // A class can be unregistered only once its windows are gone, hence after the loop.
    UnregisterClassA("InputTestWindow", kInstance);
    UnregisterClassA("InputTestDoubleClicks", kInstance);
    ReleaseCapture();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ClearIdleScripts();
    // A handler may capture locals of the test by reference, so it must not outlive the test.
    Win32TestDriver::SetEndlessWaitHandler(nullptr);
    Win32TestDriver::UseVirtualClock(false);
    // Window handles can be reused, and a stale entry would make a later window transparent.
    transparent.clear();
  }
  // A visible frameless window: top-level on the screen, else a child.
  HWND Create(const std::string& name, int x, int y, int width, int height, HWND parent = nullptr,
              bool doubleClicks = false) {
    const DWORD style = WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
    // For a child, x and y count from the parent's client area, not from the screen.
    HWND window = CreateWindowExA(0, doubleClicks ? "InputTestDoubleClicks" : "InputTestWindow", name.c_str(), style,
                                  x, y, width, height, parent, nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr);
    created_.push_back(window);
    return window;
  }
  // Dispatches everything queued and answers the lines written.
  std::vector<std::string> Pump() {
    // TranslateMessage posts WM_CHAR to the same queue, so characters are picked up by a later
    // round of this loop.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    std::vector<std::string> taken;
    // The swap empties the log, so each Pump returns only what has come since the last one.
    taken.swap(lines);
    return taken;
  }
  std::vector<HWND> created_;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, EachMouseMessageFollowsItsSetCursorInClientCoordinates) {
  HWND top = Create("top", 100, 100, 300, 200);
  Create("child", 50, 40, 100, 100, top);
  // Takes away the lines that creating the windows may have caused.
  Pump();
  // The child starts at (150, 140) on the screen, so (160, 150) is its point (10, 10). The release
  // at (300, 250) is beyond its 100 pixels and goes to the top window as (200, 150).
  Win32TestDriver::MovePointer(POINT{160, 150});
  Win32TestDriver::PressButton(MouseButton::Left, POINT{161, 151});
  Win32TestDriver::ReleaseButton(MouseButton::Left, POINT{300, 250});
  EXPECT_EQ(Pump(), (Lines{"child:SETCURSOR 1", "child:MOVE 10,10", "child:SETCURSOR 1", "child:LDOWN 11,11",
                           "top:SETCURSOR 1", "top:LUP 200,150"}));
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 300);
  EXPECT_EQ(cursor.y, 250);
}

TEST_F(InputTest, CaptureBeatsHitTesting) {
  HWND top = Create("top", 100, 100, 300, 200);
  HWND child = Create("child", 50, 40, 100, 100, top);
  Pump();
  SetCapture(child);
  Win32TestDriver::ReleaseButton(MouseButton::Left, POINT{300, 250});
  // The same release as in the test before, but the capture keeps it with the child: 300 - 150 and
  // 250 - 140 give (150, 110), outside its own area.
  EXPECT_EQ(Pump(), (Lines{"child:SETCURSOR 1", "child:LUP 150,110"}));
}

TEST_F(InputTest, DisabledAndTransparentChildrenPassThePointOnToTheWindowBeneath) {
  HWND top = Create("top", 100, 100, 300, 200);
  HWND lower = Create("lower", 0, 0, 200, 200, top);
  HWND upper = Create("upper", 0, 0, 100, 100, top);
  // Both children cover the point tested, so their order is set explicitly rather than left to the
  // order of creation.
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  Win32TestDriver::MovePointer(POINT{110, 110});
  EXPECT_EQ(Pump(), (Lines{"upper:SETCURSOR 1", "upper:MOVE 10,10"}));
  EnableWindow(upper, FALSE);
  Win32TestDriver::MovePointer(POINT{111, 110});
  EXPECT_EQ(Pump(), (Lines{"lower:SETCURSOR 1", "lower:MOVE 11,10"}));
  transparent.insert(lower);
  Win32TestDriver::MovePointer(POINT{112, 110});
  EXPECT_EQ(Pump(), (Lines{"top:SETCURSOR 1", "top:MOVE 12,10"}));
  EnableWindow(top, FALSE);
  Win32TestDriver::PressButton(MouseButton::Left, POINT{112, 110});
  // With the top-level window disabled no window is left to take the press, and not even a cursor
  // line appears.
  EXPECT_EQ(Pump(), Lines{});
}

TEST_F(InputTest, APressActivatesTheTopLevelWindow) {
  HWND first = Create("first", 100, 100, 100, 100);
  HWND second = Create("second", 400, 100, 100, 100);
  SetActiveWindow(second);
  Pump();
  Win32TestDriver::ClickButton(MouseButton::Right, POINT{150, 150});
  // Checked before Pump, so the activation does not wait for the press to be dispatched.
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(Pump(), (Lines{"first:SETCURSOR 1", "first:RDOWN 50,50", "first:SETCURSOR 1", "first:RUP 50,50"}));
}

TEST_F(InputTest, MovingOntoAChildEndsTheParentsLeaveTracking) {
  HWND top = Create("top", 100, 100, 300, 200);
  Create("child", 50, 40, 100, 100, top);
  Win32TestDriver::MovePointer(POINT{110, 110});
  Pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, top, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  Win32TestDriver::MovePointer(POINT{120, 110});
  // Moving within the window does not end the tracking; only reaching the child does, although the
  // child lies inside the parent.
  EXPECT_EQ(Pump(), (Lines{"top:SETCURSOR 1", "top:MOVE 20,10"}));
  Win32TestDriver::MovePointer(POINT{160, 150});
  EXPECT_EQ(Pump(), (Lines{"top:LEAVE", "child:SETCURSOR 1", "child:MOVE 10,10"}));
  // Tracking asked for while the pointer is elsewhere leaves at once.
  ASSERT_TRUE(TrackMouseEvent(&track));
  // Leaving used up the first request, so this is a new one. The pointer is still over the child,
  // and no further move is needed.
  EXPECT_EQ(Pump(), (Lines{"top:LEAVE"}));
}

TEST_F(InputTest, HoverComesAfterTheHoverTimeOnTheClock) {
  HWND top = Create("top", 100, 100, 300, 200);
  Win32TestDriver::MovePointer(POINT{110, 110});
  Pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, top, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  // The default hover time is 400 ms: nothing at 399, the message at 400.
  Win32TestDriver::AdvanceVirtualClock(399);
  EXPECT_EQ(Pump(), Lines{});
  Win32TestDriver::AdvanceVirtualClock(1);
  EXPECT_EQ(Pump(), (Lines{"top:HOVER 10,10"}));
  // One request gives one hover; without a new one, further waiting brings nothing.
  Win32TestDriver::AdvanceVirtualClock(1000);
  EXPECT_EQ(Pump(), Lines{});
  // A move of more than 4 px starts the wait again.
  ASSERT_TRUE(TrackMouseEvent(&track));
  Win32TestDriver::AdvanceVirtualClock(300);
  Win32TestDriver::MovePointer(POINT{120, 110});
  // 600 ms have passed since the request but only 300 since the move, so there is no hover yet.
  // The last 100 ms complete the 400.
  Win32TestDriver::AdvanceVirtualClock(300);
  EXPECT_EQ(Pump(), (Lines{"top:SETCURSOR 1", "top:MOVE 20,10"}));
  Win32TestDriver::AdvanceVirtualClock(100);
  EXPECT_EQ(Pump(), (Lines{"top:HOVER 20,10"}));
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndComeWithin500Ms) {
  HWND plain = Create("plain", 100, 100, 100, 100);
  HWND clicks = Create("clicks", 300, 100, 100, 100, nullptr, true);
  (void)plain;
  (void)clicks;
  struct Case {
    POINT first;
    POINT second;
    uint32_t gap;
    std::string secondPress;
  };
  // The limits are 500 ms and 4 pixels in each direction: (354, 146) still counts and (355, 150)
  // does not. The last case keeps within both, but its class lacks CS_DBLCLKS.
  const Case cases[] = {
      {{350, 150}, {350, 150}, 499, "clicks:LDBL 50,50"},
      {{350, 150}, {350, 150}, 501, "clicks:LDOWN 50,50"},
      {{350, 150}, {354, 146}, 100, "clicks:LDBL 54,46"},
      {{350, 150}, {355, 150}, 100, "clicks:LDOWN 55,50"},
      {{150, 150}, {150, 150}, 100, "plain:LDOWN 50,50"},
  };
  for (const Case& c : cases) {
    Win32TestDriver::ClickButton(MouseButton::Left, c.first);
    // The clock moves only when told to, so this gap is the time between the two presses.
    Win32TestDriver::AdvanceVirtualClock(c.gap);
    Pump();
    Win32TestDriver::PressButton(MouseButton::Left, c.second);
    const Lines got = Pump();
    // The cursor line comes first and the press second, which is why the entry at index 1 is
    // compared.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], c.secondPress) << c.gap;
    Win32TestDriver::ReleaseButton(MouseButton::Left, c.second);
    // Moves well past the double-click time, so the first press of the next case cannot pair with
    // this one.
    Win32TestDriver::AdvanceVirtualClock(1000);
    Pump();
  }
}

TEST_F(InputTest, TheWheelGoesToTheFocusAndUpToTheParent) {
  HWND top = Create("top", 100, 100, 300, 200);
  HWND child = Create("child", 50, 40, 100, 100, top);
  SetFocus(child);
  Pump();
  // The point is outside both windows, which shows that the focus and not the pointer decides. The
  // child's default then passes the message to the parent, giving the second line.
  Win32TestDriver::TurnWheel(-WHEEL_DELTA, POINT{500, 500});
  EXPECT_EQ(Pump(), (Lines{"child:WHEEL -120", "top:WHEEL -120"}));
}

TEST_F(InputTest, TranslateMessageMakesUsLayoutCharacters) {
  HWND top = Create("top", 100, 100, 300, 200);
  SetFocus(top);
  Pump();
  struct Case {
    int key;
    std::vector<int> modifiers;
    int character;  // 0: none
  };
  // Control with a letter gives its place in the alphabet, so C gives 3. The arrow key has no
  // character and must produce the key line alone.
  const Case cases[] = {
      {'A', {}, 'a'},          {'A', {VK_SHIFT}, 'A'},  {'C', {VK_CONTROL}, 3}, {'2', {}, '2'},
      {'2', {VK_SHIFT}, '@'},  {VK_OEM_2, {VK_SHIFT}, '?'}, {VK_SPACE, {}, ' '}, {VK_RETURN, {}, 13},
      {VK_TAB, {}, 9},         {VK_ESCAPE, {}, 27},     {VK_BACK, {}, 8},       {VK_LEFT, {}, 0},
  };
  for (const Case& c : cases) {
    // Sets only the key state; a queued message would add a KEYDOWN line for the modifier that is
    // not expected below.
    for (int modifier : c.modifiers) Win32TestDriver::SetKeyDown(modifier, true);
    Win32TestDriver::PressKey(c.key);
    Lines expected{"top:KEYDOWN " + std::to_string(c.key)};
    if (c.character) expected.push_back("top:CHAR " + std::to_string(c.character));
    EXPECT_EQ(Pump(), expected) << c.key;
    Win32TestDriver::ReleaseKey(c.key);
    Win32TestDriver::ReleaseAllKeys();
    Pump();
  }
}

TEST_F(InputTest, KeyMessagesCarryRepeatCountScanCodeAndPreviousState) {
  HWND top = Create("top", 100, 100, 300, 200);
  SetFocus(top);
  Pump();
  Win32TestDriver::PressKey('A');
  Win32TestDriver::PressKey('A', 3);
  Win32TestDriver::ReleaseKey('A');
  MSG message;
  // Reads key messages only and does not translate them, so no WM_CHAR is made.
  std::vector<LPARAM> params;
  while (PeekMessageA(&message, top, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) params.push_back(message.lParam);
  // The low word is the repeat count and 0x1E the scan code of A. Bit 30 says the key was down
  // before, and bit 31 marks a release: 0x401E0003 is a repeat of three, 0xC01E0001 the release.
  EXPECT_EQ(params, (std::vector<LPARAM>{0x001E0001, 0x401E0003, static_cast<LPARAM>(0xC01E0001u)}));
  EXPECT_FALSE(GetKeyState('A') & 0x8000);
}

TEST_F(InputTest, TheIdleScriptRunsOneStepPerWaitAndEndsALoop) {
  HWND top = Create("top", 100, 100, 300, 200);
  Pump();
  SetFocus(top);
  Pump();
  // Each wait on an empty queue runs one of these steps, in the order they were queued.
  Win32TestDriver::QueueIdleAdvance(10);
  Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TypeText("q"); });
  Win32TestDriver::QueueIdleStep([] { PostQuitMessage(7); });
  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 2u);  // the clock step ran, which wakes the wait as a message would
  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 1u);  // the typed text is there to read
  MSG message;
  int chars = 0;
  // Once the typed text is used up, the next wait inside GetMessageA runs the last step. Its quit
  // message makes the call return 0 and end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_CHAR) ++chars;
    DispatchMessageA(&message);
  }
  EXPECT_EQ(message.wParam, 7u);
  // The loop does not call TranslateMessage, so this one character was queued by TypeText itself.
  EXPECT_EQ(chars, 1);
  EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
}

TEST_F(InputTest, ANeverBlockingThreadFailsAtOnceInsteadOfWaiting) {
  std::vector<std::string> reports;
  Win32TestDriver::SetEndlessWaitHandler([&](const std::string& text) { reports.push_back(text); });
  Win32TestDriver::SetNeverBlocking(true);
  // Empties the queue, as a pending message would let GetMessageA return normally.
  Pump();
  MSG message;
  // The failure is -1, not 0, so a loop that tests only for zero would not stop on it.
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_FALSE(WaitMessage());
  // One report for each refused wait; both calls return to the caller because a handler is set.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("GetMessageA would wait for ever"), std::string::npos);
  EXPECT_NE(reports[1].find("WaitMessage"), std::string::npos);
}

TEST(InputDeathTest, ANeverBlockingThreadWithoutHandlerAborts) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The statement runs in a child process, so neither the abort nor the never-blocking setting
  // reaches this one. The text must match what the child writes to its error output.
  EXPECT_DEATH(
      {
        Win32TestDriver::SetNeverBlocking(true);
        WaitMessage();
      },
      "would wait for ever");
}

}  // namespace
