// What a window and the process are told when a window moves, is restacked,
// gets another parent or is created: WM_WINDOWPOSCHANGED for the window, on
// its own thread, and the in-context event hooks.
#include "tests/platform/win32/user/UserTestSupport.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using UserTest::WindowFixture;
using Seen = std::vector<std::string>;

// Every WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE of the windows of the class,
// with the thread it came on.
struct Notices {
  static Notices& Get() {
    static Notices notices;
    return notices;
  }
  std::vector<std::string> lines;
  std::vector<DWORD> threads;
};

std::string Named(HWND window) { return UserTest::Log::Get().NameOf(window); }

LRESULT CALLBACK NoticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Notices& notices = Notices::Get();
  if (message == WM_WINDOWPOSCHANGED) {
    const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
    std::string line = Named(window) + ":POS " + std::to_string(pos.x) + "," + std::to_string(pos.y) + " " +
                       std::to_string(pos.cx) + "x" + std::to_string(pos.cy) + " after " +
                       (pos.hwndInsertAfter == HWND_TOP ? std::string("top") : Named(pos.hwndInsertAfter));
    if (pos.flags & SWP_NOMOVE) line += " nomove";
    if (pos.flags & SWP_NOSIZE) line += " nosize";
    if (pos.flags & SWP_NOZORDER) line += " nozorder";
    EXPECT_EQ(pos.hwnd, window);
    notices.lines.push_back(line);
    notices.threads.push_back(GetCurrentThreadId());
  } else if (message == WM_MOVE) {
    notices.lines.push_back(Named(window) + ":MOVE");
  } else if (message == WM_SIZE) {
    notices.lines.push_back(Named(window) + ":SIZE");
  }
  return UserTest::RecordingProc(window, message, wParam, lParam);
}

class WindowChangeNoticesTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &NoticeProc;
    wc.hInstance = UserTest::kInstance;
    wc.lpszClassName = kNoticeClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    Taken();
  }
  void TearDown() override {
    for (auto it = mine_.rbegin(); it != mine_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    EXPECT_TRUE(UnregisterClassA(kNoticeClass, UserTest::kInstance));
    WindowFixture::TearDown();
  }
  HWND Make(const std::string& name, DWORD style, HWND parent, int x, int y, int width, int height) {
    HWND window = CreateWindowExA(0, kNoticeClass, name.c_str(), style, x, y, width, height, parent, nullptr,
                                  UserTest::kInstance, nullptr);
    EXPECT_NE(window, nullptr) << name;
    mine_.push_back(window);
    return window;
  }
  Seen Taken() {
    Seen lines;
    lines.swap(Notices::Get().lines);
    Notices::Get().threads.clear();
    return lines;
  }
  static constexpr char kNoticeClass[] = "NoticeWindow";
  std::vector<HWND> mine_;
};

TEST_F(WindowChangeNoticesTest, SetWindowPosTellsWhatChangedBeforeMoveAndSize) {
  HWND parent = Make("p", WS_POPUP, nullptr, 0, 0, 300, 300);
  HWND a = Make("a", WS_CHILD, parent, 0, 0, 50, 50);
  HWND b = Make("b", WS_CHILD, parent, 10, 10, 50, 50);
  // A framed child whose client area stays empty: only its frame changes.
  HWND framed = Make("f", WS_CHILD | WS_BORDER, parent, 5, 5, 2, 2);
  Taken();

  // Topmost first: a, b, f.
  ASSERT_TRUE(MoveWindow(a, 20, 30, 50, 50, TRUE));
  EXPECT_EQ(Taken(), (Seen{"a:POS 20,30 50x50 after top nosize nozorder", "a:MOVE"}));
  ASSERT_TRUE(SetWindowPos(a, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Taken(), (Seen{"a:POS 20,30 60x50 after top nomove nozorder", "a:SIZE"}));
  // Nothing changes: nothing is said.
  ASSERT_TRUE(SetWindowPos(a, nullptr, 20, 30, 60, 50, SWP_NOZORDER));
  ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Taken(), Seen{});
  // Restacked only.
  ASSERT_TRUE(SetWindowPos(framed, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Taken(), (Seen{"f:POS 5,5 2x2 after top nomove nosize"}));
  ASSERT_TRUE(BringWindowToTop(b));
  EXPECT_EQ(Taken(), (Seen{"b:POS 10,10 50x50 after top nomove nosize"}));
  ASSERT_TRUE(BringWindowToTop(b));  // already there
  EXPECT_EQ(Taken(), Seen{});
  ASSERT_TRUE(SetWindowPos(b, framed, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Taken(), (Seen{"b:POS 10,10 50x50 after f nomove nosize"}));
  // The frame narrows; the client area stays 0 x 0 at the same place, so
  // neither WM_MOVE nor WM_SIZE comes.
  ASSERT_TRUE(SetWindowPos(framed, nullptr, 0, 0, 1, 2, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Taken(), (Seen{"f:POS 5,5 1x2 after top nomove nozorder"}));
}

TEST_F(WindowChangeNoticesTest, ScrollingTellsEachChildItMoved) {
  HWND parent = Make("p", WS_POPUP, nullptr, 0, 0, 300, 300);
  Make("a", WS_CHILD, parent, 0, 0, 50, 50);
  Make("b", WS_CHILD, parent, 10, 10, 50, 50);
  Taken();
  ASSERT_TRUE(ScrollWindow(parent, 5, -3, nullptr, nullptr));
  EXPECT_EQ(Taken(), (Seen{"a:POS 5,-3 50x50 after top nosize nozorder", "a:MOVE",
                           "b:POS 15,7 50x50 after a nosize nozorder", "b:MOVE"}));
}

TEST_F(WindowChangeNoticesTest, SetParentRestacksOnTheWindowsOwnThreadAndSaysSo) {
  HWND p1 = Make("p1", WS_POPUP, nullptr, 0, 0, 300, 300);
  HWND p2 = Make("p2", WS_POPUP, nullptr, 0, 0, 300, 300);
  Make("x", WS_CHILD, p2, 0, 0, 10, 10);
  HWND moved = Make("m", WS_CHILD, p1, 7, 8, 20, 30);
  Taken();
  EXPECT_EQ(SetParent(moved, p2), p1);
  EXPECT_EQ(Taken(), (Seen{"m:POS 7,8 20x30 after top nomove nosize"}));
  EXPECT_EQ(GetWindow(p2, GW_CHILD), moved);
  EXPECT_EQ(SetParent(moved, p2), p2);  // no change, nothing said
  EXPECT_EQ(Taken(), Seen{});

  // Asked from another thread, the window's own thread carries it out.
  std::atomic<HWND> remote{nullptr};
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    remote = Make("r", WS_CHILD, p1, 0, 0, 5, 5);
    MSG message;
    while (!stop) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      std::this_thread::yield();
    }
    DestroyWindow(remote);
  });
  while (!remote) std::this_thread::yield();
  const DWORD ownerThread = GetWindowThreadProcessId(remote, nullptr);
  Taken();
  EXPECT_EQ(SetParent(remote, p2), p1);
  ASSERT_EQ(Notices::Get().threads.size(), 1u);
  EXPECT_EQ(Notices::Get().threads[0], ownerThread);
  EXPECT_EQ(Taken(), (Seen{"r:POS 0,0 5x5 after top nomove nosize"}));

  // Refused there, the caller hears why, as on the window's own thread; a
  // success leaves its last error alone.
  const struct {
    HWND parent;
    DWORD error;
  } refusals[] = {{remote, ERROR_INVALID_PARAMETER},  // below itself
                  {reinterpret_cast<HWND>(uintptr_t{0x7FFFFFF2}), ERROR_INVALID_WINDOW_HANDLE}};
  for (const auto& refusal : refusals) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SetParent(remote, refusal.parent), nullptr);
    EXPECT_EQ(GetLastError(), refusal.error);
  }
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetParent(remote, p1), p2);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  stop = true;
  owner.join();
}

// The events a hook is given, with the thread they were raised on.
struct Raised {
  static Raised& Get() {
    static Raised raised;
    return raised;
  }
  std::vector<std::string> lines;
  std::vector<DWORD> threads;
};

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD thread, DWORD) {
  EXPECT_EQ(object, OBJID_WINDOW);
  EXPECT_EQ(child, CHILDID_SELF);
  const char* kind = event == EVENT_OBJECT_CREATE ? "create " : event == EVENT_OBJECT_PARENTCHANGE ? "parent " : "? ";
  // The change is done when the hook runs.
  HWND parent = GetParent(window);
  Raised::Get().lines.push_back(kind + Named(window) + " under " + (parent ? Named(parent) : "none"));
  Raised::Get().threads.push_back(thread);
  EXPECT_EQ(thread, GetCurrentThreadId());
}

TEST_F(WindowChangeNoticesTest, InContextHooksHearOfCreationAndNewParentsOnTheThreadThatMadeThem) {
  const HMODULE module = reinterpret_cast<HMODULE>(0x7000);
  // Only in-context hooks, with a module, for this process.
  EXPECT_EQ(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_PARENTCHANGE, module, &RecordEvent, 0, 0,
                            WINEVENT_OUTOFCONTEXT),
            nullptr);
  EXPECT_EQ(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_PARENTCHANGE, nullptr, &RecordEvent, 0, 0,
                            WINEVENT_INCONTEXT),
            nullptr);
  EXPECT_EQ(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_PARENTCHANGE, module, &RecordEvent,
                            GetCurrentProcessId() + 1, 0, WINEVENT_INCONTEXT),
            nullptr);
  HWINEVENTHOOK all = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_PARENTCHANGE, module, &RecordEvent,
                                      GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
  ASSERT_NE(all, nullptr);
  HWINEVENTHOOK parentsOnly =
      SetWinEventHook(EVENT_OBJECT_PARENTCHANGE, EVENT_OBJECT_PARENTCHANGE, module, &RecordEvent, 0, 0,
                      WINEVENT_INCONTEXT);
  ASSERT_NE(parentsOnly, nullptr);

  HWND p1 = Make("p1", WS_POPUP, nullptr, 0, 0, 100, 100);
  HWND child = Make("c", WS_CHILD | WS_VISIBLE, p1, 0, 0, 10, 10);
  HWND p2 = Make("p2", WS_POPUP, nullptr, 0, 0, 100, 100);
  SetParent(child, p2);
  EXPECT_EQ(Raised::Get().lines, (Seen{"create p1 under none", "create c under p1", "create p2 under none",
                                       "parent c under p2", "parent c under p2"}));

  // A window made on another thread is told of on that thread; a hook for
  // one thread hears of that thread's changes alone.
  Raised::Get().lines.clear();
  Raised::Get().threads.clear();
  ASSERT_TRUE(UnhookWinEvent(parentsOnly));
  EXPECT_FALSE(UnhookWinEvent(parentsOnly));
  HWINEVENTHOOK mineOnly = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, module, &RecordEvent, 0,
                                           GetCurrentThreadId(), WINEVENT_INCONTEXT);
  ASSERT_NE(mineOnly, nullptr);
  DWORD otherThread = 0;
  std::thread other([&] {
    otherThread = GetCurrentThreadId();
    DestroyWindow(Make("o", WS_CHILD, p1, 0, 0, 1, 1));
  });
  other.join();
  EXPECT_EQ(Raised::Get().lines, Seen{"create o under p1"});
  EXPECT_EQ(Raised::Get().threads, std::vector<DWORD>{otherThread});

  ASSERT_TRUE(UnhookWinEvent(all));
  ASSERT_TRUE(UnhookWinEvent(mineOnly));
  Raised::Get().lines.clear();
  Make("late", WS_POPUP, nullptr, 0, 0, 1, 1);
  EXPECT_TRUE(Raised::Get().lines.empty());
}

// A hook procedure running on one thread while another removes the hook:
// UnhookWinEvent returns only once the procedure has, serving what the
// procedure sends it meanwhile, so that the module holding the procedure
// may go as soon as it returns.
struct Unhooking {
  static Unhooking& Get() {
    static Unhooking unhooking;
    return unhooking;
  }
  std::atomic<bool> entered{false}, procedureReturned{false}, unhooked{false}, servedWhileWaiting{false};
  std::atomic<HWND> unhooker{nullptr};
};

void CALLBACK SlowEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  Unhooking& state = Unhooking::Get();
  state.entered = true;
  // Blocks until the unhooking thread serves it, which it does only while
  // it waits inside UnhookWinEvent.
  SendMessageA(state.unhooker, WM_USER, 0, 0);
  state.procedureReturned = true;
}

LRESULT CALLBACK UnhookerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    Unhooking::Get().servedWhileWaiting = !Unhooking::Get().unhooked;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowChangeNoticesTest, UnhookingWaitsForTheProcedureRunningOnAnotherThread) {
  Unhooking& state = Unhooking::Get();
  std::atomic<HWINEVENTHOOK> hook{nullptr};
  std::thread unhooker([&] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &UnhookerProc;
    wc.hInstance = UserTest::kInstance;
    wc.lpszClassName = "Unhooker";
    RegisterClassA(&wc);
    // Made before the hook is set: no procedure runs on this thread.
    state.unhooker = CreateWindowExA(0, "Unhooker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, UserTest::kInstance,
                                     nullptr);
    while (!state.entered) std::this_thread::yield();
    EXPECT_TRUE(UnhookWinEvent(hook));
    state.unhooked = true;
    EXPECT_TRUE(state.procedureReturned);
    DestroyWindow(state.unhooker);
    UnregisterClassA("Unhooker", UserTest::kInstance);
  });
  while (!state.unhooker) std::this_thread::yield();
  hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, reinterpret_cast<HMODULE>(0x7000), &SlowEvent, 0,
                         0, WINEVENT_INCONTEXT);
  EXPECT_NE(hook.load(), nullptr);
  if (!hook) state.entered = true;  // nothing will run: the unhooker goes on
  std::thread raiser([&] { DestroyWindow(Make("raised", WS_POPUP, nullptr, 0, 0, 1, 1)); });
  raiser.join();
  unhooker.join();
  EXPECT_TRUE(state.servedWhileWaiting);
  EXPECT_TRUE(state.procedureReturned);
}

}  // namespace
