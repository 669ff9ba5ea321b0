#include "gui/timers/Win32WindowThreadInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Pollux::GUI::CWin32ThreadInvokerBase;
using Pollux::GUI::CWin32WindowThreadInvoker;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9100);

// Writes its number into a shared order, remembers the thread it ran on and
// counts its deletion.
class CRecording : public Pollux::Core::ICommand {
 public:
  CRecording(std::vector<int>* order, int number, int* deleted = nullptr)
      : m_order(order), m_number(number), m_deleted(deleted) {}
  ~CRecording() override {
    if (m_deleted) ++*m_deleted;
  }
  void Execute() override {
    m_order->push_back(m_number);
    thread = GetCurrentThreadId();
  }
  std::atomic<DWORD> thread{0};

 private:
  std::vector<int>* m_order;
  int m_number;
  int* m_deleted;
};

// A window owner as windows and widgets are: its invoker targets its own
// window, its filter hands the private message to the invoker, and it
// detaches at WM_NCDESTROY.
class CInvokerOwner {
 public:
  CInvokerOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "InvokerOwner";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "InvokerOwner", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, kInstance, this);
  }
  ~CInvokerOwner() {
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassA("InvokerOwner", kInstance);
  }
  CWin32ThreadInvokerBase* GetThreadInvoker() { return &invoker; }
  void Attach() { invoker.SetWindow(window); }
  void Detach() {
    invoker.SetWindow(nullptr);
    invoker.DiscardPending();
  }
  // Reads the queue until it is empty.
  void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<CInvokerOwner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (owner && message == CWin32ThreadInvokerBase::kInvokeMessage) {
      if (owner->GetThreadInvoker() == &owner->invoker && owner->invoker.RunPosted(wParam, lParam)) return 0;
      ++owner->normalHandling;
    }
    if (owner && message == WM_NCDESTROY) owner->Detach();
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  CWin32WindowThreadInvoker invoker;
  HWND window = nullptr;
  int normalHandling = 0;
};

TEST(Win32WindowThreadInvokerTest, WithoutAWindowCommandsAreRefused) {
  CWin32WindowThreadInvoker invoker;
  EXPECT_EQ(invoker.GetWindow(), nullptr);
  std::vector<int> order;
  int deleted = 0;
  EXPECT_FALSE(invoker.InvokeAsync(new CRecording(&order, 1, &deleted), true));
  EXPECT_EQ(deleted, 1);
  CRecording kept(&order, 2, &deleted);
  EXPECT_FALSE(invoker.InvokeAsync(&kept, false));
  EXPECT_FALSE(invoker.InvokeSync(&kept, false));
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(order.empty());
}

TEST(Win32WindowThreadInvokerTest, PostedCommandsRunInOrderInsideTheOwnersMessageHandling) {
  CInvokerOwner owner;
  owner.Attach();
  std::vector<int> order;
  int deleted = 0;
  for (int number = 1; number <= 3; ++number) {
    EXPECT_TRUE(owner.invoker.InvokeAsync(new CRecording(&order, number, &deleted), true));
  }
  EXPECT_TRUE(order.empty());
  owner.Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(owner.normalHandling, 0);

  // On the window's own thread a synchronous command runs at once.
  CRecording now(&order, 4);
  EXPECT_TRUE(owner.invoker.InvokeSync(&now, false));
  EXPECT_EQ(order.back(), 4);
}

TEST(Win32WindowThreadInvokerTest, RecordsDiscardedAtDetachNeverRun) {
  CInvokerOwner owner;
  owner.Attach();
  std::vector<int> order;
  int deleted = 0;
  ASSERT_TRUE(owner.invoker.InvokeAsync(new CRecording(&order, 1, &deleted), true));
  ASSERT_TRUE(owner.invoker.InvokeAsync(new CRecording(&order, 2, &deleted), true));
  owner.Detach();
  EXPECT_EQ(deleted, 2);  // deleted without running
  EXPECT_FALSE(owner.invoker.InvokeAsync(new CRecording(&order, 3, &deleted), true));
  owner.Pump();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(owner.normalHandling, 2);  // their messages took normal handling

  // Destroying the window detaches as well: a record pending then never runs.
  owner.Attach();
  ASSERT_TRUE(owner.invoker.InvokeAsync(new CRecording(&order, 4, &deleted), true));
  DestroyWindow(owner.window);
  EXPECT_EQ(owner.invoker.GetWindow(), nullptr);
  EXPECT_EQ(deleted, 4);
  owner.Pump();
  EXPECT_TRUE(order.empty());
}

TEST(Win32WindowThreadInvokerTest, AWorkersInvokeSyncReturnsOnceTheCommandRanOnTheWindowsThread) {
  CInvokerOwner owner;
  owner.Attach();
  std::vector<int> order;
  CRecording command(&order, 1);
  std::atomic<bool> done{false};
  bool result = false;
  std::thread worker([&] {
    result = owner.invoker.InvokeSync(&command, false);
    done = true;
    PostMessageA(owner.window, WM_NULL, 0, 0);  // wakes the owner's loop
  });
  MSG message;
  while (!done && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_EQ(command.thread, GetCurrentThreadId());
  owner.Pump();
}

// A synchronous call whose message the owner does not hand on (here: the
// owner's invoker is another one) reports false and runs nothing.
TEST(Win32WindowThreadInvokerTest, InvokeSyncIsTrueOnlyWhenTheCommandRan) {
  CInvokerOwner owner;
  CWin32WindowThreadInvoker stranger;
  stranger.SetWindow(owner.window);
  std::vector<int> order;
  int deleted = 0;
  EXPECT_FALSE(stranger.InvokeSync(new CRecording(&order, 1, &deleted), true));
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(owner.normalHandling, 1);
}

}  // namespace
