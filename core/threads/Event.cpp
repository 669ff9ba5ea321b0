/*
 * Passes waiting, setting and resetting to one Win32 event, whose handle lives as long as the
 * object.
 */
#include "core/threads/Event.h"

namespace Pollux {
namespace System {
namespace {

bool WaitOn(HANDLE event, int milliseconds) {
  const DWORD limit = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
  // WAIT_OBJECT_0 and WAIT_TIMEOUT both differ from WAIT_FAILED, so the result does not tell them
  // apart.
  return WaitForSingleObject(event, limit) != WAIT_FAILED;
}

}  // namespace

CEvent::CEvent(bool initiallySignalled) : m_handle(CreateEventA(nullptr, TRUE, initiallySignalled, nullptr)) {}
CEvent::~CEvent() { CloseHandle(m_handle); }
bool CEvent::Wait(int milliseconds) { return WaitOn(m_handle, milliseconds); }
bool CEvent::Set() { return SetEvent(m_handle) != FALSE; }
bool CEvent::Reset() { return ResetEvent(m_handle) != FALSE; }

}  // namespace System
}  // namespace Pollux
