// The event provider for values that several threads touch.
#pragma once

#include "core/threads/CriticalSection.h"
#include "core/events/EventProvider.h"

namespace Pollux {
namespace System {

// Every list operation and every notification runs under the provider's own
// critical section: a listener added or removed from another thread while a
// notification runs waits until it has finished, and listeners run on the
// notifying thread with the lock held. A listener may call back into the same
// provider on its own thread (the lock is re-entrant).
//
// A listener must never wait for another thread that needs this provider
// (to notify it, or to add or remove a listener): that thread waits for the
// lock the listener holds, and neither goes on.
//
// Unlike the single-threaded provider, this one must not be destroyed by one
// of its own listeners: the notification holds the provider's lock until its
// walk ends, and a lock may not be destroyed while it is held, nor while
// another thread waits for it. A listener that would end the provider's
// owner hands that to a later moment (a command posted to its thread).
class CMTEventProvider : public Core::CEventProvider {
 public:
  CMTEventProvider() = default;
  ~CMTEventProvider() override;

  void AddListener(Core::ICommand& command) override;
  void AppendListener(Core::ICommand& command) override;
  void RemoveListener(Core::ICommand& command) override;
  void DetachListener(Core::ICommand*& command, bool deleteIt) override;
  void Notify() override;

 private:
  CCriticalSection m_lock;
};

}  // namespace System
}  // namespace Pollux
