/*
 * Implements unnamed events as waitable objects behind handles. SetEvent and ResetEvent both go
 * through ChangeEvent, which changes the flag under WaitMutex, and a set event then wakes the
 * waiters to test it again.
 */
#include "KernelObjects.h"

#include <windows.h>

using namespace Win32Kernel;

namespace {

class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  bool IsSignalled() const override { return signalled_; }
  void OnWaitSatisfied() override {
    // The wait that succeeds uses up an auto-reset event, while a manual-reset one stays signalled
    // until ResetEvent.
    if (!manualReset_) signalled_ = false;
  }
  void SetState(bool signalled) { signalled_ = signalled; }

 private:
  const bool manualReset_;
  bool signalled_;  // guarded by WaitMutex()
};

BOOL ChangeEvent(HANDLE event, bool signalled) {
  std::shared_ptr<EventObject> object = LookupHandleAs<EventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    object->SetState(signalled);
  }
  // Comes after the block has released WaitMutex, because NotifyWaiters locks that same
  // non-recursive mutex.
  if (signalled) NotifyWaiters();
  return TRUE;
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, true); }

BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, false); }
