// A command whose execution hands its inner command to a thread invoker.
#pragma once

#include "core/events/Command.h"
#include "core/threads/ThreadInvoker.h"

namespace Pollux {
namespace System {

// Execute returns at once; the invoker runs the bound member function later
// on its own thread. The async command must outlive every run it started.
template <class T>
class TAsyncCommand : public virtual Core::ICommand {
 public:
  template <class U>
  TAsyncCommand(T* object, void (U::*member)(), IThreadInvoker* invoker)
      : m_command(object, member), m_invoker(invoker) {}

  void Execute() override {
    if (m_invoker) m_invoker->InvokeAsync(&m_command, false);
  }

  void SetInvoker(IThreadInvoker* invoker) { m_invoker = invoker; }
  IThreadInvoker* GetInvoker() const { return m_invoker; }

 private:
  Core::TCommand<T> m_command;
  IThreadInvoker* m_invoker;
};

}  // namespace System
}  // namespace Pollux
