// Event providers: ordered lists of listener commands notified synchronously
// in registration order. A provider never owns its listeners, except that
// DetachListener deletes one when asked.
#pragma once

#include "core/events/Command.h"
#include "core/events/ListenerList.h"

namespace Pollux {
namespace Core {

class INotify {
 public:
  virtual void Notify() = 0;
  virtual ~INotify() = default;
};

class IEventProvider {
 public:
  // Same as AppendListener.
  virtual void AddListener(ICommand& command) = 0;
  // Adds an entry at the end; the same command may be added several times.
  virtual void AppendListener(ICommand& command) = 0;
  // Removes every entry of command (not deleting it).
  virtual void RemoveListener(ICommand& command) = 0;
  // Removes the first entry of command; with deleteIt, also deletes the
  // command (registered or not) and nulls the caller's pointer. A null
  // pointer does nothing.
  virtual void DetachListener(ICommand*& command, bool deleteIt) = 0;
  virtual ~IEventProvider() = default;
};

// The single-threaded provider. A nested Notify (from a listener) runs every
// listener whose call is not still running and ends the outer walk with it.
// Listeners may be added or removed at any time, also during a notification;
// a removed listener is not called afterwards. A listener may destroy the
// provider (with the object that holds it): the notification, and every
// walk nested in it, ends when that listener returns, and the listeners
// after it do not run. A disabled provider notifies nobody, and enabling it
// again replays nothing.
class CEventProvider : public virtual IEventProvider, public virtual INotify {
 public:
  CEventProvider() = default;
  CEventProvider(const CEventProvider&) = delete;
  CEventProvider& operator=(const CEventProvider&) = delete;

  void AddListener(ICommand& command) override { AppendListener(command); }
  void AppendListener(ICommand& command) override;
  void RemoveListener(ICommand& command) override;
  void DetachListener(ICommand*& command, bool deleteIt) override;
  void Notify() override;

  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  int GetListenerCount() const { return m_listeners.GetCount(); }

 private:
  // Each notification keeps its own position; a nested one that reaches the
  // end ends the notifications around it too (they walk together).
  TListenerList<ICommand> m_listeners;
  bool m_enabled = true;
};

}  // namespace Core
}  // namespace Pollux
