/*
 * Checks the life of windows and window classes: the messages of creation and destruction,
 * refusals, the window quota, stale handles, class registration, subclassing and thread ownership.
 * The fixture registers a class whose procedure is Recorder::Proc, and that procedure writes one
 * "label:MESSAGE" line for each lifetime message into a shared log. Tests steer it through static
 * result values, clear the log before the step of interest and compare it as a whole afterwards.
 * The recorder's state is static because a window procedure gets no object, so SetUp resets it for
 * every test.
 */
#include <windows.h>

#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records the lifetime messages of every window of the class, naming windows
// by the label stored in their creation parameter.
struct Recorder {
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static std::map<HWND, std::string>& Names() {
    static std::map<HWND, std::string> names;
    return names;
  }
  // What Proc answers to WM_NCCREATE and WM_CREATE; a test sets FALSE or -1 here to make the
  // window refuse its own creation.
  static LRESULT nccreateResult;
  static LRESULT createResult;
  // Falls to false when a handle is found dead during WM_NCDESTROY and stays there until the next
  // SetUp.
  static bool aliveInNcDestroy;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = nullptr;
    switch (message) {
      case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The label is stored with the first message, because later ones carry just the handle. It
        // must be a non-null string, as it is copied into a std::string.
        Names()[window] = static_cast<const char*>(create->lpCreateParams);
        text = "NCCREATE";
        Log().push_back(Names()[window] + ":" + text);
        return nccreateResult;
      }
      case WM_CREATE:
        text = "CREATE";
        break;
      case WM_SIZE:
        text = "SIZE";
        break;
      case WM_MOVE:
        text = "MOVE";
        break;
      case WM_DESTROY:
        text = "DESTROY";
        break;
      case WM_NCDESTROY:
        text = "NCDESTROY";
        aliveInNcDestroy = aliveInNcDestroy && IsWindow(window);
        break;
    }
    // Messages without a text, such as WM_USER, pass unrecorded, so the log holds lifetime
    // messages only.
    if (text) Log().push_back(Names()[window] + ":" + text);
    // Answered here because -1 has to reach the creating call; the default procedure would replace
    // it with its own result.
    if (message == WM_CREATE) return createResult;
    return DefWindowProcA(window, message, wParam, lParam);
  }
};
LRESULT Recorder::nccreateResult = TRUE;
LRESULT Recorder::createResult = 0;
bool Recorder::aliveInNcDestroy = true;

// Classes are looked up by name and instance, so registering, creating and unregistering must all
// pass this same value.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x4000);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::Log().clear();
    Recorder::Names().clear();
    Recorder::nccreateResult = TRUE;
    Recorder::createResult = 0;
    Recorder::aliveInNcDestroy = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Recorder::Proc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "RecorderWindow";
    atom_ = RegisterClassA(&wc);
    ASSERT_NE(atom_, 0);
  }
  // Windows have to go before the class, which can't be unregistered while one exists. Those
  // already destroyed, by the test or along with a parent, are skipped. A test must therefore
  // leave the class registered when it ends.
  void TearDown() override {
    for (HWND window : created_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    EXPECT_TRUE(UnregisterClassA("RecorderWindow", kInstance));
  }
  // Passes the label as the creation parameter and keeps the handle for TearDown; a refused
  // creation returns null and is not kept.
  HWND Create(const char* name, HWND parent = nullptr, DWORD style = 0) {
    HWND window = CreateWindowExA(0, "RecorderWindow", "", style, 3, 4, 50, 60, parent, nullptr, kInstance,
                                  const_cast<char*>(name));
    if (window) created_.push_back(window);
    return window;
  }
  ATOM atom_ = 0;
  std::vector<HWND> created_;
};

TEST_F(WindowTest, CreationSendsItsMessagesInOrderAndKeepsPointerSizedData) {
  HWND window = Create("w");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"w:NCCREATE", "w:CREATE", "w:SIZE", "w:MOVE"}));

  // Uses the upper 32 bits too, so a slot that kept only a LONG would fail the comparison.
  const LONG_PTR wide = static_cast<LONG_PTR>(0x123456789ABCDEF0LL);
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, wide), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), wide);
  // The setter returns the value it replaces: 0 in a new window, then the wide one.
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 7), wide);
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetWindowThreadProcessId(window, nullptr));

  // Creating by atom finds the same class.
  HWND byAtom =
      CreateWindowExA(0, MAKEINTATOM(atom_), "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, const_cast<char*>("a"));
  ASSERT_NE(byAtom, nullptr);
  // Created without the fixture's Create, so TearDown doesn't know it; left alive, it would block
  // unregistering the class.
  EXPECT_TRUE(DestroyWindow(byAtom));
}

TEST_F(WindowTest, RefusedCreationReturnsNullAndCleansUp) {
  struct Case {
    LRESULT nccreate;
    LRESULT create;
    std::vector<std::string> log;
  };
  // A window refused at WM_NCCREATE never got WM_CREATE and so gets no WM_DESTROY, just
  // WM_NCDESTROY. One refused at WM_CREATE gets both.
  const Case cases[] = {
      {FALSE, 0, {"w:NCCREATE", "w:NCDESTROY"}},
      {TRUE, -1, {"w:NCCREATE", "w:CREATE", "w:DESTROY", "w:NCDESTROY"}},
  };
  for (const Case& c : cases) {
    Recorder::Log().clear();
    Recorder::nccreateResult = c.nccreate;
    Recorder::createResult = c.create;
    EXPECT_EQ(Create("w"), nullptr);
    EXPECT_EQ(Recorder::Log(), c.log);
  }
  // No window of the class is left behind.
  EXPECT_TRUE(UnregisterClassA("RecorderWindow", kInstance));
  // The class is registered again because TearDown expects to unregister it.
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Recorder::Proc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "RecorderWindow";
  ASSERT_NE(RegisterClassA(&wc), 0);
}

// Past the process's quota a window is refused before any message, as on
// Windows; one that goes makes room again.
TEST_F(WindowTest, WindowsPastTheQuotaAreRefused) {
  HWND parent = Create("p");
  ASSERT_NE(parent, nullptr);
  // The limit is set relative to what exists already, so exactly two more windows fit.
  const int held = Win32TestDriver::CountWindows();
  // The quota comes back however the test ends, for the tests after it.
  struct QuotaRestored {
    // A failed ASSERT returns from the test early; a destructor still runs then, which a call at
    // the end would not.
    ~QuotaRestored() { Win32TestDriver::SetWindowQuota(Win32TestDriver::kDefaultWindowQuota); }
  } restored;
  Win32TestDriver::SetWindowQuota(held + 2);
  HWND first = Create("c1", parent, WS_CHILD);
  HWND second = Create("c2", parent, WS_CHILD);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Emptied after the two permitted windows, so that any line seen later would come from a refused
  // one.
  Recorder::Log().clear();
  SetLastError(0);
  EXPECT_EQ(Create("c3", parent, WS_CHILD), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_USER_HANDLES));
  EXPECT_EQ(CreateWindowExA(0, "RecorderWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance,
                            const_cast<char*>("top")),
            nullptr);
  EXPECT_TRUE(Recorder::Log().empty());
  EXPECT_EQ(Win32TestDriver::CountWindows(), held + 2);
  // Brings the count down to held + 1, which leaves room for exactly one more.
  EXPECT_TRUE(DestroyWindow(first));
  EXPECT_NE(Create("c4", parent, WS_CHILD), nullptr);
}

// Owned windows go first; WM_DESTROY reaches parents before children and
// WM_NCDESTROY children before parents; every handle is dead afterwards.
TEST_F(WindowTest, DestroyingATreeFollowsWindowsOrder) {
  HWND parent = Create("p");
  HWND first = Create("c1", parent, WS_CHILD);
  HWND grandchild = Create("g", first, WS_CHILD);
  HWND second = Create("c2", parent, WS_CHILD);
  HWND owned = Create("o", parent, WS_POPUP);
  ASSERT_TRUE(parent && first && grandchild && second && owned);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_EQ(GetParent(grandchild), first);
  EXPECT_EQ(GetParent(owned), parent);  // a pop-up answers its owner
  EXPECT_EQ(GetParent(parent), nullptr);

  Recorder::Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // WM_DESTROY runs down the tree, finishing c1's branch with g before it turns to c2.
  // WM_NCDESTROY runs back up, so g precedes c1 and p is last.
  EXPECT_EQ(Recorder::Log(),
            (std::vector<std::string>{"o:DESTROY", "o:NCDESTROY", "p:DESTROY", "c1:DESTROY", "g:DESTROY", "c2:DESTROY",
                                      "g:NCDESTROY", "c1:NCDESTROY", "c2:NCDESTROY", "p:NCDESTROY"}));
  // Every window was still valid inside its own WM_NCDESTROY; the handles die after that message.
  EXPECT_TRUE(Recorder::aliveInNcDestroy);
  for (HWND window : {parent, first, grandchild, second, owned}) EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, StaleHandlesAreNeverWindows) {
  HWND old = Create("old");
  ASSERT_TRUE(DestroyWindow(old));
  HWND fresh = Create("new");
  ASSERT_NE(fresh, nullptr);
  // Created right after the old one went, when a simple scheme would hand out the same handle
  // again and make the stale one valid.
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_FALSE(DestroyWindow(old));
  EXPECT_FALSE(PostMessageA(old, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageA(old, WM_USER, 0, 0), 0);
  EXPECT_EQ(SetWindowLongPtrA(old, GWLP_USERDATA, 5), 0);
  // The write of 5 through the old handle must not have landed in the new window.
  EXPECT_EQ(GetWindowLongPtrA(fresh, GWLP_USERDATA), 0);
  EXPECT_EQ(SetTimer(old, 1, 10, nullptr), 0u);
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(WindowTest, ClassesAreKeyedByNameWithoutCaseAndInstance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Recorder::Proc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "recorderWINDOW";
  EXPECT_EQ(RegisterClassA(&wc), 0);  // same name, same instance
  wc.hInstance = reinterpret_cast<HINSTANCE>(0x8000);
  EXPECT_NE(RegisterClassA(&wc), 0);  // another module may use the name
  EXPECT_TRUE(UnregisterClassA("RECORDERwindow", wc.hInstance));
  // The class registered under the other instance has just gone, and the one under kInstance must
  // not be found in its place.
  EXPECT_FALSE(UnregisterClassA("RecorderWindow", wc.hInstance));

  HWND window = Create("w");
  EXPECT_FALSE(UnregisterClassA("RecorderWindow", kInstance));  // still has a window
  DestroyWindow(window);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr), nullptr);
  EXPECT_EQ(Create("orphan", nullptr, WS_CHILD), nullptr);  // a child needs a parent
}

// A long-running process registers and unregisters classes many more times
// than there are class atoms: each registration still gets a class atom, and
// only while all of them are taken does one fail.
TEST_F(WindowTest, ClassAtomsAreReusedOnceTheirClassIsGone) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Recorder::Proc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "Passing";
  // Class atoms run from 0xC000 to 0xFFFF, which is 0x4000 values. Ten rounds more than that can't
  // succeed unless freed atoms are used again.
  for (int round = 0; round < 0x4000 + 10; ++round) {
    const ATOM atom = RegisterClassA(&wc);
    ASSERT_GE(atom, 0xC000) << "round " << round;
    // The fixture's own class is still registered, so its atom must not be given out a second
    // time.
    ASSERT_NE(atom, atom_) << "round " << round;
    ASSERT_TRUE(UnregisterClassA("Passing", kInstance)) << "round " << round;
  }

  std::vector<std::string> names;
  ATOM atom = 0;
  // Runs until a registration fails. The size limit ends the loop even if none ever does, and the
  // check on atom then reports it.
  do {
    names.push_back("Filler" + std::to_string(names.size()));
    wc.lpszClassName = names.back().c_str();
    atom = RegisterClassA(&wc);
  } while (atom != 0 && names.size() <= 0x4000);
  EXPECT_EQ(atom, 0) << "every class atom is taken";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  // The last name is the one that was refused; left in the list, its unregistration would fail.
  names.pop_back();
  for (const std::string& name : names) EXPECT_TRUE(UnregisterClassA(name.c_str(), kInstance)) << name;
  wc.lpszClassName = "Passing";
  // With the fillers gone, the same kind of registration works again.
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_TRUE(UnregisterClassA("Passing", kInstance));
}

// Answers WM_USER itself and hands everything else to the procedure it replaced, which it finds in
// the window's user data.
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 42;
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndChainsToTheOldOne) {
  HWND window = Create("w");
  const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass));
  EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(&Recorder::Proc));
  // Has to be in place before any message other than WM_USER arrives, because Subclass calls
  // whatever it finds here.
  SetWindowLongPtrA(window, GWLP_USERDATA, previous);
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 42);
  Recorder::Log().clear();
  DestroyWindow(window);
  // The recorder still sees the destruction, so Subclass did pass the messages on.
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"w:DESTROY", "w:NCDESTROY"}));
}

TEST_F(WindowTest, WindowsBelongToTheirThread) {
  HWND window = Create("w");
  // Starts as TRUE so that FALSE must come from the worker's attempt.
  BOOL destroyedElsewhere = TRUE;
  HWND workerWindow = nullptr;
  std::thread worker([&] {
    destroyedElsewhere = DestroyWindow(window);
    // Neither destroyed by the worker nor kept for TearDown: the end of the thread alone has to
    // remove it.
    workerWindow = CreateWindowExA(0, "RecorderWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance,
                                   const_cast<char*>("worker"));
  });
  // The worker writes to locals by reference, so they may be read only once it has finished.
  worker.join();
  EXPECT_FALSE(destroyedElsewhere);
  EXPECT_TRUE(IsWindow(window));
  // The worker's window went away with its thread.
  ASSERT_NE(workerWindow, nullptr);
  EXPECT_FALSE(IsWindow(workerWindow));
}

}  // namespace
