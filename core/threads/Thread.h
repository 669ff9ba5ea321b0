// One native thread running an entry function, and free thread helpers.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

namespace Pollux {
namespace System {

class CThread {
 public:
  // The thread's work; its result becomes the exit code (1 or 0).
  typedef bool (*EntryFunction)(void* user);

  CThread(EntryFunction entry, void* user, bool startNow);
  // Closes the handle; neither stops the thread nor waits for it.
  virtual ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Closes the handle of an earlier thread (which runs on unwaited) and
  // starts a new one. Returns its handle, null when it could not be created.
  virtual HANDLE Start();
  // A thread cannot be killed safely here: always false.
  virtual bool Terminate();
  // Waits until the thread ended or the time passed (INFINITE: no limit);
  // the native wait status.
  virtual DWORD Wait(DWORD milliseconds);
  // 0 before the first start.
  virtual DWORD GetThreadId();
  // True when the calling thread is this object's thread; safe at any time.
  virtual bool IsCurrentThread();

  HANDLE GetHandle() const { return m_handle; }

 private:
  struct StartBlock;
  static DWORD ThreadStartRoutine(LPVOID block);

  HANDLE m_handle = nullptr;
  void* m_user;
  EntryFunction m_entry;
  // Shared with the running thread, which stores its own id first thing, so
  // that IsCurrentThread holds from its first instruction and the thread never
  // touches this object (which may be destroyed while it runs).
  std::shared_ptr<std::atomic<DWORD>> m_threadId;
};

// Waits without limit until the thread with that id has ended. Returns at once
// for an id that names no running thread.
void WaitForThreadEnd(DWORD threadId);
bool AreThreadIdsEqual(DWORD a, DWORD b);
// The native priority for a value in [0, 1]: the value is clamped, times 6
// and truncated, 0 idle ... 3 normal ... 6 time critical; NaN is normal.
int NormalizedThreadPriority(float priority);
// Sets that priority on the thread with that id; true when the system accepted it.
bool SetThreadPriorityNormalized(DWORD threadId, float priority);

}  // namespace System
}  // namespace Pollux
