// A thread invoker that queues commands and runs them on the ticks of a timer.
#pragma once

#include "core/events/Command.h"
#include "core/threads/CriticalSection.h"
#include "core/objects/Ownership.h"
#include "core/timers/RefreshTime.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"

#include <atomic>
#include <deque>

namespace Pollux {
namespace System {

// InvokeAsync queues from any thread; each tick of the timer (on the thread
// that delivers the ticks) runs every queued command, oldest first, also those
// queued during the tick. InvokeSync goes to the wrapped invoker unchanged.
// Lock order: run lock, then queue lock.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
 public:
  CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider, int periodMs);
  ~CThreadInvokerSerializer() override;

  bool InvokeSync(Core::ICommand* command, bool owned) override;
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  // One tick.
  void Execute() override;

  // Registers with the timer provider; commands queued while stopped wait.
  void Start();
  void Stop();

  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_period; }

  // Deletes every queued command without running it; waits for a running tick.
  void Clear();

 private:
  CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
  CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

  std::deque<Core::TOwnership<Core::ICommand>*> m_queue;
  ITimerProvider* m_provider;
  IThreadInvoker* m_invoker;
  CCriticalSection m_queueLock;
  CCriticalSection m_runLock;
  int m_period;
  std::atomic<bool> m_registered;
};

}  // namespace System
}  // namespace Pollux
