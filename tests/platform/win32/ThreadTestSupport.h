// Runs a lambda on a thread made by CreateThread, for the kernel tests.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

// The thread works on this object through a plain pointer, so the object has to stay at its
// address and outlive the thread. That is why it cannot be copied.
class StandInThread {
 public:
  explicit StandInThread(std::function<DWORD()> body) : body_(std::move(body)) {
    handle_ = CreateThread(nullptr, 0, &StandInThread::Run, this, 0, &id_);
  }
  // Joining comes first because the thread runs body_, which is destroyed together with this
  // object.
  ~StandInThread() {
    Join();
    CloseHandle(handle_);
  }
  StandInThread(const StandInThread&) = delete;
  StandInThread& operator=(const StandInThread&) = delete;

  // May be called again, as the destructor does: an ended thread stays signalled and the handle
  // stays open. The result is what the lambda returned.
  DWORD Join() {
    WaitForSingleObject(handle_, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(handle_, &code);
    return code;
  }
  HANDLE Handle() const { return handle_; }
  DWORD Id() const { return id_; }

 private:
  static DWORD Run(LPVOID self) { return static_cast<StandInThread*>(self)->body_(); }

  std::function<DWORD()> body_;
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// A manual-reset event that closes itself.
class ScopedEvent {
 public:
  // Passing false for manualReset gives an event that resets itself after releasing one waiter.
  explicit ScopedEvent(bool manualReset = true, bool signalled = false)
      : handle_(CreateEventA(nullptr, manualReset, signalled, nullptr)) {}
  ~ScopedEvent() { CloseHandle(handle_); }
  ScopedEvent(const ScopedEvent&) = delete;
  ScopedEvent& operator=(const ScopedEvent&) = delete;
  // Lends the handle to Win32 calls; the object still owns and closes it.
  operator HANDLE() const { return handle_; }

 private:
  HANDLE handle_;
};
