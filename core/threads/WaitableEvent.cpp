/*
 * Wraps a Win32 auto-reset event handle that is created in the constructor and closed in the
 * destructor.
 */
#include "core/threads/WaitableEvent.h"

namespace Pollux {
namespace System {

CWaitableEvent::CWaitableEvent(bool initiallySignalled)
    : m_handle(CreateEventA(nullptr, FALSE, initiallySignalled, nullptr)) {}
CWaitableEvent::~CWaitableEvent() { CloseHandle(m_handle); }
bool CWaitableEvent::Wait(int milliseconds) {
  // Only WAIT_FAILED gives false, so a timeout also returns true; a negative time waits without
  // limit.
  return WaitForSingleObject(m_handle, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds)) != WAIT_FAILED;
}
bool CWaitableEvent::Set() { return SetEvent(m_handle) != FALSE; }

}  // namespace System
}  // namespace Pollux
