/*
 * Keeps the table that turns handles into shared objects, the one mutex and condition variable on
 * which waits sleep, and each thread's last error. A wait tests its predicate under WaitMutex and
 * sleeps; code that changes a waited-for state does so under that mutex, releases it and calls
 * NotifyWaiters, which wakes all waiters to test again. Timed waits follow the test driver's
 * clock, whose advances notify them too.
 */
#include "KernelObjects.h"

#include <windows.h>

#include "testdriver/Clock.h"
#include "testdriver/Kernel.h"

#include <cerrno>
#include <chrono>
#include <map>
#include <sched.h>
#include <thread>

namespace Win32Kernel {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::map<uintptr_t, std::pair<HandleKind, std::shared_ptr<KernelObject>>> objects;
  // Starts high so that handles never look like small integers or -1.
  uintptr_t next = 0x10000;
};

// The kernel's state is never destroyed: detached threads may still signal
// their end while the process exits.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

struct WaitState {
  std::mutex mutex;
  std::condition_variable changed;
  int virtualClockWaiters = 0;
  // Every notification starts a new round; the waiters that went back to
  // their wait since the last one are counted apart, so that a driver can
  // tell when every thread it woke has had its turn.
  uint64_t round = 0;
  int waitersThisRound = 0;
};

WaitState& Waits() {
  static WaitState* state = new WaitState;
  return *state;
}

void ListenToTheClock() {
  // Registers at the first timed wait, with WaitMutex held while the clock's mutex is taken.
  // AdvanceVirtualClock releases the clock's mutex before it calls listeners, so the two cannot
  // deadlock by being taken in opposite order.
  static std::once_flag once;
  std::call_once(once, [] { Win32TestDriver::AddClockListener([] { NotifyWaiters(); }); });
}

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object, HandleKind kind) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const uintptr_t value = table.next;
  // Values are handed out in steps of 4 (0x10000, 0x10004) and not given back on removal, so a
  // closed handle does not come to name a newer object.
  table.next += 4;
  table.objects.emplace(value, std::make_pair(kind, std::move(object)));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, HandleKind kind) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end() || it->second.first != kind) return nullptr;
  // The caller shares ownership, so the object stays alive for it even if another thread closes
  // the handle meanwhile.
  return it->second.second;
}

bool RemoveHandle(HANDLE handle, HandleKind kind) {
  std::shared_ptr<KernelObject> released;  // destroyed outside the table's lock
  HandleTable& table = Table();
  // Locals are destroyed in reverse order, so this lock must be declared after released: the mutex
  // is then free when the object's destructor runs.
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end() || it->second.first != kind) return false;
  released = std::move(it->second.second);
  table.objects.erase(it);
  return true;
}

std::mutex& WaitMutex() { return Waits().mutex; }

void NotifyWaiters() {
  WaitState& state = Waits();
  // Taking the lock orders this notification after any waiter's last check.
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.round;
    state.waitersThisRound = 0;
  }
  state.changed.notify_all();
}

// The caller passes a held lock on WaitMutex and holds it again on return, so the state just
// tested cannot change before the caller acts on it. The predicate is tested before any timeout,
// so 0 ms is a plain poll.
bool WaitUntilImpl(std::unique_lock<std::mutex>& lock, DWORD milliseconds, bool (*predicate)(void*), void* context) {
  WaitState& state = Waits();
  if (predicate(context)) return true;
  if (milliseconds == 0) return false;
  if (milliseconds == INFINITE) {
    while (!predicate(context)) state.changed.wait(lock);
    return true;
  }
  ListenToTheClock();
  // The deadline is fixed once, so wakeups that do not satisfy the predicate cannot stretch the
  // wait. For 100 ms from 5000 it is 5100, and after a wakeup at 5040 at most 60 ms remain.
  const uint64_t deadline = Win32TestDriver::NowMilliseconds() + milliseconds;
  while (!predicate(context)) {
    const uint64_t now = Win32TestDriver::NowMilliseconds();
    if (now >= deadline) return false;
    if (Win32TestDriver::IsVirtualClock()) {
      // Woken by the clock listener on every advance. The bounded wait only
      // guards against a test switching back to the real clock meanwhile.
      const uint64_t round = state.round;
      ++state.virtualClockWaiters;
      ++state.waitersThisRound;
      state.changed.wait_for(lock, std::chrono::milliseconds(50));
      --state.virtualClockWaiters;
      // A notification during the wait has already set the count to 0 for its new round. Only a
      // waiter whose round still runs takes itself off, or the count would drop below 0.
      if (state.round == round) --state.waitersThisRound;
    } else {
      state.changed.wait_for(lock, std::chrono::milliseconds(deadline - now));
    }
  }
  return true;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace Win32Kernel

using namespace Win32Kernel;

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

BOOL CloseHandle(HANDLE object) {
  if (!RemoveHandle(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  std::shared_ptr<Waitable> waitable = LookupHandleAs<Waitable>(object);
  if (!waitable) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!waitable->CanWait()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> lock(WaitMutex());
  if (!WaitUntil(lock, milliseconds, [&] { return waitable->IsSignalled(); })) return WAIT_TIMEOUT;
  // Runs under the same lock that saw the signal, so two waiters cannot both take one auto-reset
  // event.
  waitable->OnWaitSatisfied();
  return WAIT_OBJECT_0;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (!Win32TestDriver::IsVirtualClock() && milliseconds != INFINITE) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  // The predicate is never true, so the sleep ends only when the clock reaches the deadline, and
  // with INFINITE it does not end.
  std::unique_lock<std::mutex> lock(WaitMutex());
  WaitUntil(lock, milliseconds, [] { return false; });
}

namespace Win32TestDriver {

int CountVirtualClockWaiters() {
  std::lock_guard<std::mutex> lock(WaitMutex());
  return Win32Kernel::Waits().virtualClockWaiters;
}

// The count starts again at 0 with every NotifyWaiters, so a SetEvent resets it just as an advance
// does.
int CountVirtualClockWaitersSinceAdvance() {
  std::lock_guard<std::mutex> lock(WaitMutex());
  return Win32Kernel::Waits().waitersThisRound;
}

}  // namespace Win32TestDriver
