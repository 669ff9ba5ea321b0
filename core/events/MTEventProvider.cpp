/*
 * Puts the base provider's list changes and notifications behind one lock, m_lock, held until each
 * call returns, so that calls from different threads run one after another.
 */
#include "core/events/MTEventProvider.h"

#include "core/threads/AutoLock.h"

namespace Pollux {
namespace System {

CMTEventProvider::~CMTEventProvider() {
  // Waits for a notification still running on another thread.
  Core::CAutoLock lock(m_lock);
}

void CMTEventProvider::AddListener(Core::ICommand& command) {
  Core::CAutoLock lock(m_lock);
  IEventProvider& self = *this;
  // Dispatches to the virtual AppendListener, which takes m_lock a second time on this thread;
  // that works only because the lock is re-entrant.
  self.AppendListener(command);
}

void CMTEventProvider::AppendListener(Core::ICommand& command) {
  Core::CAutoLock lock(m_lock);
  CEventProvider::AppendListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand& command) {
  Core::CAutoLock lock(m_lock);
  CEventProvider::RemoveListener(command);
}

void CMTEventProvider::DetachListener(Core::ICommand*& command, bool deleteIt) {
  Core::CAutoLock lock(m_lock);
  CEventProvider::DetachListener(command, deleteIt);
}

void CMTEventProvider::Notify() {
  Core::CAutoLock lock(m_lock);
  CEventProvider::Notify();
}

}  // namespace System
}  // namespace Pollux
