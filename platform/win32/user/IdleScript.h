// The message queue's side of the idle script (testdriver/IdleScript.h).
#pragma once

#include "platform/win32/user/UserState.h"

namespace Win32StandIn {

enum class IdleTurn {
  Ran,   // a step ran: look at the queue again
  Wait,  // no step and the thread may block: wait
  Fail,  // the thread must never block: the waiting call fails
};
// Called with the lock held when the calling thread would block in call
// (a name for the message); releases the lock while a step or the endless
// wait handler runs.
IdleTurn TakeIdleTurn(UserLock& lock, const char* call);

}  // namespace Win32StandIn
