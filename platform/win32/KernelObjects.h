// The stand-in's kernel objects and their handle table, shared by the kernel's
// source files. Handle values are never reused, so a stale handle fails
// cleanly with ERROR_INVALID_HANDLE instead of reaching another object.
#pragma once

#include <windef.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Win32Kernel {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// An object a thread can wait for. Its state is read and changed only under
// WaitMutex(); whoever changes it calls NotifyWaiters() afterwards.
class Waitable : public KernelObject {
 public:
  // False when the object cannot be waited for at all (the wait fails).
  virtual bool CanWait() const { return true; }
  virtual bool IsSignalled() const = 0;
  // Called when a wait on this object succeeds (an auto-reset event clears itself).
  virtual void OnWaitSatisfied() {}
};

enum class HandleKind { Kernel, FindSearch };

HANDLE AddHandle(std::shared_ptr<KernelObject> object, HandleKind kind = HandleKind::Kernel);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, HandleKind kind = HandleKind::Kernel);
bool RemoveHandle(HANDLE handle, HandleKind kind = HandleKind::Kernel);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle, HandleKind kind = HandleKind::Kernel) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle, kind));
}

// One lock and one condition for the state of every waitable object.
std::mutex& WaitMutex();
void NotifyWaiters();

// Waits until the predicate holds (checked under WaitMutex()) or the time has
// passed on the stand-in's clock (INFINITE: no limit). True when the predicate held.
bool WaitUntilImpl(std::unique_lock<std::mutex>& lock, DWORD milliseconds, bool (*predicate)(void*), void* context);

template <class Predicate>
bool WaitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Predicate predicate) {
  return WaitUntilImpl(
      lock, milliseconds, [](void* context) { return (*static_cast<Predicate*>(context))(); }, &predicate);
}

// Maps an errno value onto the closest Win32 error code.
DWORD ErrorFromErrno(int error);

}  // namespace Win32Kernel
