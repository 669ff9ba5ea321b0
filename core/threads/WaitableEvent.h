// An auto-reset event: a successful wait consumes the signal, so one Set
// releases exactly one waiter.
#pragma once

#include <windows.h>

namespace Pollux {
namespace System {

class CWaitableEvent {
 public:
  explicit CWaitableEvent(bool initiallySignalled);
  virtual ~CWaitableEvent();
  CWaitableEvent(const CWaitableEvent&) = delete;
  CWaitableEvent& operator=(const CWaitableEvent&) = delete;

  // As CEvent::Wait.
  bool Wait(int milliseconds);
  bool Set();

 private:
  HANDLE m_handle;
};

}  // namespace System
}  // namespace Pollux
