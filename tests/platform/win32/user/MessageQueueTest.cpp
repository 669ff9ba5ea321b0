/*
 * Exercises the per-thread message queue: order, filters and quit, then sends, waits and dispatch
 * across threads. The fixture's window belongs to the test's thread, and its procedure answers two
 * private messages and logs what it receives through a global pointer to the fixture's vector. A
 * posted message waits until the owning thread fetches it, while a send runs the procedure on the
 * owner's thread and hands its result back. A test whose worker sends must therefore read its
 * queue before joining that worker, or both would wait for good.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x5000);
const UINT kPing = WM_USER + 1;     // answers wParam + 1 and remembers the thread
const UINT kForward = WM_USER + 2;  // sends kPing to the window in lParam and answers its result

std::atomic<DWORD> pingThread{0};
// Set while a test runs, null otherwise. The vector has no lock: when two threads log in one test,
// a blocking send keeps their turns apart.
std::vector<UINT>* seen = nullptr;

LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (seen && message >= WM_USER) seen->push_back(message);
  switch (message) {
    case kPing:
      pingThread = GetWindowThreadProcessId(window, nullptr);
      return static_cast<LRESULT>(wParam + 1);
    case kForward:
      return SendMessageA(reinterpret_cast<HWND>(lParam), kPing, wParam, 0);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &QueueProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "QueueWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    window_ = NewWindow();
    seen = &seen_;
  }
  void TearDown() override {
    // The log is cut off before the window goes. The loop then empties the whole thread's queue, a
    // pending WM_QUIT included, so that nothing leaks into the next test on this thread.
    seen = nullptr;
    DestroyWindow(window_);
    MSG drained;
    while (PeekMessageA(&drained, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassA("QueueWindow", kInstance));
  }
  static HWND NewWindow() {
    return CreateWindowExA(0, "QueueWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
  }
  HWND window_ = nullptr;
  std::vector<UINT> seen_;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderThenQuit) {
  // Posted first but delivered last: WM_QUIT is held back until no posted message is left.
  PostQuitMessage(3);
  PostMessageA(window_, WM_USER + 10, 1, 2);
  PostMessageA(nullptr, WM_USER + 11, 0, 0);  // a thread message
  PostMessageA(window_, WM_USER + 12, 0, 0);

  MSG msg;
  // A range filter skips what lies outside it; PM_NOREMOVE leaves the message.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 12, WM_USER + 12, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 12u);
  // A window handle of -1 selects messages posted without a window, so WM_USER + 11 is found
  // although WM_USER + 10 stands before it.
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 11u);

  std::vector<UINT> order;
  // GetMessageA returns 0 for WM_QUIT, so the loop ends without adding it to order, and msg still
  // holds it with the exit code 3.
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 10, WM_USER + 11, WM_USER + 12}));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  // Only window messages reach a procedure.
  EXPECT_EQ(seen_, (std::vector<UINT>{WM_USER + 10, WM_USER + 12}));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsItsPostedMessages) {
  HWND other = NewWindow();
  PostMessageA(other, WM_USER + 20, 0, 0);
  PostMessageA(window_, WM_USER + 21, 0, 0);
  // WM_USER + 20 was posted first, so the next peek would return it if it had survived.
  DestroyWindow(other);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 21u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, SendOnTheOwningThreadCallsTheProcedureDirectly) {
  EXPECT_EQ(SendMessageA(window_, kPing, 41, 0), 42);
  EXPECT_EQ(pingThread.load(), GetWindowThreadProcessId(window_, nullptr));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A worker's send runs on the owning thread while that thread waits for
// messages, and the worker gets the procedure's result.
TEST_F(MessageQueueTest, SendFromAnotherThreadRunsWhenTheOwnerReadsItsQueue) {
  LRESULT result = 0;
  std::thread worker([&] {
    result = SendMessageA(window_, kPing, 9, 0);
    PostMessageA(window_, WM_USER + 30, 0, 0);  // lets the owner's GetMessage return
  });
  MSG msg;
  // The waiting send is served inside this call but does not make it return; the worker's later
  // post does.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 30u);
  worker.join();
  EXPECT_EQ(result, 10);
  EXPECT_EQ(pingThread.load(), GetWindowThreadProcessId(window_, nullptr));
}

// A thread blocked in a send still serves sends addressed to it.
TEST_F(MessageQueueTest, ThreadsBlockedInSendsServeEachOther) {
  std::atomic<HWND> workerWindow{nullptr};
  LRESULT result = 0;
  std::thread worker([&] {
    // A window belongs to the thread that creates it, so it has to be made here for kPing to come
    // back to the worker.
    workerWindow = NewWindow();
    // The owner answers kForward by sending kPing back to this thread's window.
    result = SendMessageA(window_, kForward, 5, reinterpret_cast<LPARAM>(workerWindow.load()));
    PostMessageA(window_, WM_USER + 31, 0, 0);
    DestroyWindow(workerWindow);
  });
  MSG msg;
  // Fetching is enough to serve kForward. The worker's 5 travels to the owner, returns as kPing to
  // the blocked worker, becomes 6 there and passes back through both sends.
  while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_USER + 31) {
  }
  worker.join();
  EXPECT_EQ(result, 6);
  EXPECT_NE(pingThread.load(), GetWindowThreadProcessId(window_, nullptr));
}

TEST_F(MessageQueueTest, WaitMessageReturnsOnceSomethingArrives) {
  std::thread worker([&] { PostMessageA(window_, WM_USER + 40, 0, 0); });
  // Waiting takes nothing out of the queue, so the peek below still finds the message.
  EXPECT_TRUE(WaitMessage());
  worker.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 40u);
}

TEST_F(MessageQueueTest, DispatchReachesOnlyTheCallersOwnWindows) {
  MSG msg{window_, kPing, 1, 0, 0, {0, 0}};
  // Starts at -1 so that the 0 of a dispatch that reached no procedure can be told from a result
  // never written. On the owning thread the same message gives 1 + 1 = 2.
  LRESULT fromWorker = -1;
  std::thread worker([&] { fromWorker = DispatchMessageA(&msg); });
  worker.join();
  EXPECT_EQ(fromWorker, 0);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(DispatchMessageA(&msg), 2);
}

}  // namespace
