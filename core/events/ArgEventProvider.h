// Event providers whose notification carries an argument to every listener.
#pragma once

#include "core/events/Command.h"
#include "core/events/ListenerList.h"

namespace Pollux {
namespace Core {

template <class A>
class TIArgNotify {
 public:
  virtual void Notify(A argument) = 0;
  virtual ~TIArgNotify() = default;
};

template <class A>
class TIArgEventProvider {
 public:
  virtual void AddListener(TIArgCommand<A>& command) = 0;
  virtual void AppendListener(TIArgCommand<A>& command) = 0;
  virtual void RemoveListener(TIArgCommand<A>& command) = 0;
  // Removes every entry of command; with deleteIt, also deletes it and nulls
  // the caller's pointer. A null pointer does nothing.
  virtual void DetachListener(TIArgCommand<A>*& command, bool deleteIt) = 0;
  virtual ~TIArgEventProvider() = default;
};

// Single-threaded. Each notification walks the list on its own: a nested
// notification skips the listeners whose calls are still running, and the
// outer walk then goes on. Listeners may be added or removed at any time. A
// listener may destroy the provider: every walk on it then ends when that
// listener returns, and the listeners after it do not run.
template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A> {
 public:
  TArgEventProvider() = default;
  TArgEventProvider(const TArgEventProvider&) = delete;
  TArgEventProvider& operator=(const TArgEventProvider&) = delete;

  void AddListener(TIArgCommand<A>& command) override { this->AppendListener(command); }
  void AppendListener(TIArgCommand<A>& command) override { m_listeners.Append(&command); }
  void RemoveListener(TIArgCommand<A>& command) override { m_listeners.RemoveAll(&command); }
  void DetachListener(TIArgCommand<A>*& command, bool deleteIt) override {
    if (command == nullptr) return;
    this->RemoveListener(*command);
    if (deleteIt) {
      delete command;
      command = nullptr;
    }
  }

  void Notify(A argument) override { m_listeners.Walk(false, CCall{argument}); }

  int GetListenerCount() const { return m_listeners.GetCount(); }

 private:
  // The call of each listener, which holds the argument (a reference
  // argument as the reference): the walk keeps it where its loop finds it.
  struct CCall {
    A argument;
    void operator()(TIArgCommand<A>& command) const { command.Execute(argument); }
  };

  TListenerList<TIArgCommand<A>> m_listeners;
};

}  // namespace Core
}  // namespace Pollux
