/*
 * Runs Windows-style threads on detached pthreads and keeps their id, exit code and end in a
 * ThreadObject that handles refer to. CreateThread passes the object to ThreadMain in a StartBlock
 * and waits until the new thread has published its id; ThreadMain later stores the exit code and
 * wakes the waiters. The object's state is guarded by WaitMutex() and the id registry by its own
 * mutex; ThreadMain takes them one after the other, not nested. OpenThread goes from an id back to
 * the object.
 */
#include "KernelObjects.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace Win32Kernel;

namespace {

class ThreadObject;

// Threads made by CreateThread, by id, while any handle or the thread itself
// keeps their object alive; OpenThread finds them here.
struct ThreadRegistry {
  std::mutex mutex;
  std::map<DWORD, std::weak_ptr<ThreadObject>> threads;
};

// Never destroyed, like the rest of the kernel's state: a detached thread may
// end while the process exits.
ThreadRegistry& Registry() {
  static ThreadRegistry* registry = new ThreadRegistry;
  return *registry;
}

class ThreadObject : public Waitable {
 public:
  // A thread the stand-in did not start (the main thread, say): it has an id
  // and takes priorities, but its end cannot be waited for.
  static std::shared_ptr<ThreadObject> Foreign(DWORD id) {
    auto object = std::make_shared<ThreadObject>();
    object->id = id;
    object->foreign = true;
    return object;
  }

  ~ThreadObject() override {
    // Foreign objects were never registered, and an id of 0 means the thread never started.
    if (foreign || id == 0) return;
    ThreadRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.threads.find(id);
    // Linux may reuse the id of an ended thread, so the entry can already belong to a newer
    // object; only an expired one is removed.
    if (it != registry.threads.end() && it->second.expired()) registry.threads.erase(it);
  }

  bool CanWait() const override { return !foreign; }
  bool IsSignalled() const override { return ended; }

  // Guarded by WaitMutex().
  DWORD id = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  bool foreign = false;
};

struct StartBlock {
  // Keeps the object alive while the thread runs, even with no handle left.
  std::shared_ptr<ThreadObject> object;
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
};

void* ThreadMain(void* argument) {
  // The thread owns the block from here on; CreateThread deletes it only if no thread was started.
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(argument));
  const DWORD id = GetCurrentThreadId();
  {
    // Registered before the id is published, so that once CreateThread returns the id, OpenThread
    // can find the object.
    ThreadRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.threads[id] = block->object;
  }
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    block->object->id = id;
  }
  NotifyWaiters();

  const DWORD exitCode = block->start(block->parameter);

  {
    // Set under one lock, so nobody who sees the thread ended reads a stale exit code.
    std::lock_guard<std::mutex> lock(WaitMutex());
    block->object->exitCode = exitCode;
    block->object->ended = true;
  }
  NotifyWaiters();
  return nullptr;
}

// A higher Windows priority means a lower nice value. Linux by default refuses to lower it for a
// thread without privilege, so SetThreadPriority can fail for the upper levels.
bool NiceFromPriority(int priority, int* nice) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
      *nice = 19;
      return true;
    case THREAD_PRIORITY_LOWEST:
      *nice = 10;
      return true;
    case THREAD_PRIORITY_BELOW_NORMAL:
      *nice = 5;
      return true;
    case THREAD_PRIORITY_NORMAL:
      *nice = 0;
      return true;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      *nice = -5;
      return true;
    case THREAD_PRIORITY_HIGHEST:
      *nice = -10;
      return true;
    case THREAD_PRIORITY_TIME_CRITICAL:
      *nice = -20;
      return true;
    default:
      return false;
  }
}

}  // namespace

DWORD GetCurrentThreadId() {
  static thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetCurrentProcessId() {
  static const DWORD id = static_cast<DWORD>(getpid());
  return id;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (creationFlags != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>();
  auto* block = new StartBlock{object, start, parameter};

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // As on Windows, a smaller stack request still gets the default reservation.
  const size_t minimumStack = 1u << 20;
  // A request of 65536 bytes becomes 1048576, while one of 4 MiB is kept.
  pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, minimumStack));
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, ThreadMain, block);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete block;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }

  DWORD id;
  {
    std::unique_lock<std::mutex> lock(WaitMutex());
    // The new thread sets the id in ThreadMain; the local object keeps it readable here even if
    // the thread has already ended.
    WaitUntil(lock, INFINITE, [&] { return object->id != 0; });
    id = object->id;
  }
  if (threadId != nullptr) *threadId = id;
  return AddHandle(object);
}

HANDLE OpenThread(DWORD, BOOL, DWORD threadId) {
  std::shared_ptr<ThreadObject> object;
  {
    ThreadRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.threads.find(threadId);
    if (it != registry.threads.end()) object = it->second.lock();
  }
  // /proc/self/task lists this process's threads only, so an id from another process is refused.
  if (!object && threadId != 0 && access(("/proc/self/task/" + std::to_string(threadId)).c_str(), F_OK) == 0) {
    object = ThreadObject::Foreign(threadId);
  }
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AddHandle(object);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  std::shared_ptr<ThreadObject> object = LookupHandleAs<ThreadObject>(thread);
  if (!object || exitCode == nullptr) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  *exitCode = object->exitCode;
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  std::shared_ptr<ThreadObject> object = LookupHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int nice;
  if (!NiceFromPriority(priority, &nice)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD id;
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    // Leaving early also matters because the id may by now belong to another thread.
    if (object->ended) return TRUE;  // nothing left to change
    id = object->id;
  }
  // On Linux the nice value of a thread id belongs to that thread alone.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) != 0) {
    SetLastError(errno == ESRCH ? ERROR_INVALID_HANDLE : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD) {
  // The call fails either way; the handle only decides which error is set.
  SetLastError(LookupHandleAs<ThreadObject>(thread) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE);
  return FALSE;
}
