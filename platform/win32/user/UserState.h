// The window system's shared state: window classes, windows and the message
// queue of every thread that has used it. One mutex guards all of it; no
// window procedure, timer procedure or clock call runs while it is held.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Win32StandIn {

struct WindowClass {
  std::string name;
  WNDCLASSA data{};  // lpszClassName points at name
  ATOM atom = 0;
  int windows = 0;  // live windows of this class
};

struct MessageQueue;

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // set for child windows
  HWND owner = nullptr;   // set for top-level windows created with a parent
  std::vector<HWND> children;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;
  RECT rect{};  // in the parent's client coordinates; the client area is the whole window
  MessageQueue* queue = nullptr;
  bool destroying = false;
};

// A message sent from another thread, waiting for the owning thread to read
// its queue. The sender waits until done is set.
struct SentMessage {
  std::function<LRESULT()> call;
  MessageQueue* sender = nullptr;
  LRESULT result = 0;
  bool done = false;
};

struct WindowTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  uint64_t due = 0;  // on the stand-in's clock, in milliseconds
  TIMERPROC procedure = nullptr;
};

struct MessageQueue {
  DWORD threadId = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<WindowTimer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  std::condition_variable wake;  // new work for this thread, or its send completed
};

struct UserState {
  std::mutex mutex;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::unordered_map<DWORD, MessageQueue*> queues;
  uintptr_t nextSerial = 1;
  ATOM nextAtom = 0xC000;
};

using UserLock = std::unique_lock<std::mutex>;

// The one state of the process; it is never destroyed, so that windows and
// classes can still be released from static destructors.
UserState& User();

// The functions below expect the state's mutex to be held (lock).
Window* FindWindowLocked(HWND window);
// The window, when it exists and belongs to the calling thread; otherwise
// null, with ERROR_INVALID_WINDOW_HANDLE or ERROR_ACCESS_DENIED set.
Window* FindOwnWindowLocked(HWND window);
// The queue of the calling thread, created on first use.
MessageQueue& CurrentQueueLocked();
// Runs the oldest message sent to queue by another thread, releasing the lock
// while the window procedure runs. False when none was waiting.
bool ServeOneSentLocked(UserLock& lock, MessageQueue& queue);
// Hands call to the thread of target and waits, serving sends addressed to
// the calling thread meanwhile, until that thread has run it.
LRESULT SendToQueueLocked(UserLock& lock, MessageQueue& target, std::function<LRESULT()> call);
// Forgets the posted messages and timers of a window that is going away.
void PurgeWindowLocked(MessageQueue& queue, HWND window);

// Calls the window procedure of a window of the calling thread; 0 when the
// window no longer exists.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace Win32StandIn
