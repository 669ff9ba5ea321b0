#include "core/threads/Win32ThreadInvoker.h"
#include "core/threads/Win32WindowClassManager.h"

#include "tests/core/support/InvokerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using Pollux::GUI::CWin32ThreadInvoker;
using Pollux::GUI::CWin32ThreadInvokerBase;
using Pollux::Testing::CRecordingCommand;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x7000);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A GUI thread (the test's thread) with a parent window and an invoker on it.
class Win32ThreadInvokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "InvokerParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "InvokerParent", "", 0, 0, 0, 10, 10, nullptr, nullptr, kInstance, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Dispatches what is queued now; returns how many messages it dispatched.
  static int Pump() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
      ++count;
    }
    return count;
  }
  HWND parent_ = nullptr;
  CRecordingCommand::CLog log_;
};

TEST_F(Win32ThreadInvokerTest, WithoutTargetWindowNothingRunsAndOwnedCommandsAreDeleted) {
  CWin32ThreadInvokerBase invoker(nullptr);
  EXPECT_FALSE(invoker.InvokeAsync(new CRecordingCommand(log_, 1), true));
  EXPECT_FALSE(invoker.InvokeSync(new CRecordingCommand(log_, 2), true));
  HWND gone = CreateWindowExA(0, "InvokerParent", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
  DestroyWindow(gone);
  invoker.SetWindow(gone);  // a stale handle is no target either
  EXPECT_FALSE(invoker.InvokeAsync(new CRecordingCommand(log_, 3), true));
  EXPECT_EQ(log_.destroyed.load(), 3);
  EXPECT_TRUE(log_.Labels().empty());
}

TEST_F(Win32ThreadInvokerTest, AsyncCommandsRunInOrderWhenTheGuiThreadDispatches) {
  CWin32ThreadInvoker invoker(parent_);
  CRecordingCommand notOwned(log_, 2);
  EXPECT_TRUE(invoker.InvokeAsync(new CRecordingCommand(log_, 1), true));
  EXPECT_TRUE(invoker.InvokeAsync(&notOwned, false));
  EXPECT_TRUE(log_.Labels().empty());
  Pump();
  EXPECT_EQ(log_.Labels(), (std::vector<int>{1, 2}));
  EXPECT_EQ(log_.destroyed.load(), 1);
}

TEST_F(Win32ThreadInvokerTest, DiscardedCommandsNeverRunAndStaleMessagesDoNothing) {
  CWin32ThreadInvoker invoker(parent_);
  invoker.InvokeAsync(new CRecordingCommand(log_, 1), true);
  invoker.DiscardPending();
  EXPECT_EQ(log_.destroyed.load(), 1);
  // The next record may well reuse the discarded one's address; the stale
  // message must still not run it.
  invoker.InvokeAsync(new CRecordingCommand(log_, 2), true);
  MSG stale;
  ASSERT_TRUE(PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(invoker.RunPosted(stale.wParam, stale.lParam));
  EXPECT_TRUE(log_.Labels().empty());

  MSG fresh;
  ASSERT_TRUE(PeekMessageA(&fresh, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(fresh.message, CWin32ThreadInvokerBase::kInvokeMessage);
  // A message without the invoker's tag is ignored even for a pending record.
  EXPECT_FALSE(invoker.RunPosted(fresh.wParam, fresh.lParam ^ 1));
  EXPECT_FALSE(invoker.RunPosted(fresh.wParam, CWin32ThreadInvokerBase::kTag));
  EXPECT_TRUE(log_.Labels().empty());
  DispatchMessageA(&fresh);
  EXPECT_EQ(log_.Labels(), (std::vector<int>{2}));
}

TEST_F(Win32ThreadInvokerTest, SyncOnTheGuiThreadRunsAtOnceAlsoInsideARunningCommand) {
  CWin32ThreadInvoker invoker(parent_);
  bool innerResult = false;
  invoker.InvokeAsync(new CRecordingCommand(log_, 1,
                                            [&] {
                                              innerResult = invoker.InvokeSync(new CRecordingCommand(log_, 2), true);
                                              log_.labels.push_back(3);
                                            }),
                      true);
  Pump();
  EXPECT_TRUE(innerResult);
  EXPECT_EQ(log_.Labels(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(log_.destroyed.load(), 2);
}

// The message reached a window whose procedure does not hand it to the
// invoker: the call reports that the command did not run, and deletes it.
TEST_F(Win32ThreadInvokerTest, SyncReportsSuccessOnlyWhenTheCommandRan) {
  CWin32ThreadInvokerBase invoker(parent_);
  EXPECT_FALSE(invoker.InvokeSync(new CRecordingCommand(log_, 1), true));
  EXPECT_TRUE(log_.Labels().empty());
  EXPECT_EQ(log_.destroyed.load(), 1);
  invoker.DiscardPending();
  EXPECT_EQ(log_.destroyed.load(), 1);
}

// A worker's InvokeSync completes while the GUI thread waits for messages.
TEST_F(Win32ThreadInvokerTest, WorkerSyncRunsOnTheGuiThreadWhileItWaitsForMessages) {
  CWin32ThreadInvoker invoker(parent_);
  const DWORD guiThread = GetCurrentThreadId();
  bool result = false;
  std::thread worker([&] {
    result = invoker.InvokeSync(new CRecordingCommand(log_, 1), true);
    PostMessageA(parent_, WM_USER, 0, 0);  // wakes the GUI thread's GetMessage
  });
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_USER) DispatchMessageA(&msg);
  worker.join();
  EXPECT_TRUE(result);
  ASSERT_EQ(log_.Labels(), (std::vector<int>{1}));
  EXPECT_EQ(log_.threads[0], guiThread);
  EXPECT_EQ(log_.destroyed.load(), 1);

  // Once the GUI thread has gone with its windows, a worker's call fails at once.
  CWin32ThreadInvoker* stranded = nullptr;
  std::thread gui([&] {
    HWND parent = CreateWindowExA(0, "InvokerParent", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
    stranded = new CWin32ThreadInvoker(parent);
  });
  gui.join();
  EXPECT_FALSE(stranded->InvokeSync(new CRecordingCommand(log_, 2), true));
  EXPECT_EQ(log_.destroyed.load(), 2);
  delete stranded;
}

// A command that runs a nested message loop (as a modal dialog does) serves a
// worker's InvokeSync and then waits for that worker to go on: the worker's
// call must return although the outer command still runs on the GUI thread.
TEST_F(Win32ThreadInvokerTest, WorkerSyncServedInANestedLoopReturnsWhileTheOuterCommandRuns) {
  const UINT kWorkerDone = WM_USER + 1, kGiveUp = WM_USER + 2;
  CWin32ThreadInvoker invoker(parent_);
  HANDLE workerReturned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  bool workerResult = false;
  UINT nestedLoopEnd = 0;
  std::thread worker, watchdog;
  invoker.InvokeAsync(new CRecordingCommand(log_, 1,
                                            [&] {
                                              worker = std::thread([&] {
                                                workerResult = invoker.InvokeSync(new CRecordingCommand(log_, 2), true);
                                                SetEvent(workerReturned);
                                                PostMessageA(parent_, kWorkerDone, 0, 0);
                                              });
                                              // Only a guard against a hang: success never waits for it.
                                              watchdog = std::thread([&] {
                                                if (WaitForSingleObject(workerReturned, 30000) != WAIT_OBJECT_0) {
                                                  PostMessageA(parent_, kGiveUp, 0, 0);
                                                }
                                              });
                                              MSG msg;
                                              while (GetMessageA(&msg, nullptr, 0, 0)) {
                                                if (msg.message == kWorkerDone || msg.message == kGiveUp) break;
                                                DispatchMessageA(&msg);
                                              }
                                              nestedLoopEnd = msg.message;
                                            }),
                      true);
  Pump();
  worker.join();
  watchdog.join();
  CloseHandle(workerReturned);
  EXPECT_EQ(nestedLoopEnd, kWorkerDone) << "the worker stayed blocked after its command had run";
  EXPECT_TRUE(workerResult);
  EXPECT_EQ(log_.Labels(), (std::vector<int>{1, 2}));
  EXPECT_EQ(log_.destroyed.load(), 2);
}

TEST_F(Win32ThreadInvokerTest, HiddenWindowFollowsItsParent) {
  CWin32ThreadInvoker invoker(parent_);
  HWND hidden = invoker.GetHiddenWindow();
  ASSERT_TRUE(IsWindow(hidden));
  EXPECT_EQ(invoker.GetWindow(), hidden);
  EXPECT_TRUE(GetWindowLongPtrA(hidden, GWL_STYLE) & WS_DISABLED);

  char className[96];
  CWin32ThreadInvoker::GetWindowClassName(className, sizeof(className));
  const char* suffix = "::_Pollux_GUI_ThreadInvokerWindow64_";
  ASSERT_GT(strlen(className), strlen(suffix));
  EXPECT_STREQ(className + strlen(className) - strlen(suffix), suffix);

  invoker.EnsureWindow(parent_);
  EXPECT_EQ(invoker.GetHiddenWindow(), hidden);
  invoker.EnsureWindow(nullptr);
  EXPECT_FALSE(IsWindow(hidden));
  EXPECT_FALSE(invoker.InvokeAsync(new CRecordingCommand(log_, 1), true));

  // Destroying the parent takes the hidden window with it.
  invoker.EnsureWindow(parent_);
  ASSERT_TRUE(IsWindow(invoker.GetHiddenWindow()));
  DestroyWindow(parent_);
  EXPECT_FALSE(IsWindow(invoker.GetHiddenWindow()));
  EXPECT_FALSE(invoker.InvokeAsync(new CRecordingCommand(log_, 2), true));
  EXPECT_EQ(log_.destroyed.load(), 2);
}

TEST(Win32WindowClassManager, RegistersOnceAndUnregisters) {
  Pollux::GUI::CWin32WindowClassManager manager;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PlainProc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "ManagedClass";
  EXPECT_TRUE(manager.RegisterWindowClass(wc));
  EXPECT_FALSE(manager.RegisterWindowClass(wc));
  manager.UnregisterWindowClass("ManagedClass");
  EXPECT_NE(RegisterClassA(&wc), 0);  // the name is free again
  EXPECT_TRUE(UnregisterClassA("ManagedClass", kInstance));

  {
    Pollux::GUI::CWin32WindowClassManager scoped;
    EXPECT_TRUE(scoped.RegisterWindowClass(wc));
  }
  EXPECT_FALSE(UnregisterClassA("ManagedClass", kInstance));  // gone with the manager
}

}  // namespace
