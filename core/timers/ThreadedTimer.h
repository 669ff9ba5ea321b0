// A timer provider with a loop thread of its own; commands run on a target thread.
#pragma once

#include <atomic>

#include "core/objects/Enable.h"
#include "core/threads/MessageLoop.h"
#include "core/events/MTEventProvider.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "core/timers/TimerWithThreadSynchronization.h"

namespace Pollux {
namespace System {

// Ticks come from its own loop's thread, only while it is enabled; each
// registered command runs on the target invoker's thread (with the
// back-pressure of the synchronised timer). SetEnabled(false) joins the loop
// thread, so it must not be called from a command running there.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable {
 public:
  CThreadedTimer(IThreadInvoker* target, bool startNow);
  ~CThreadedTimer() override;

  void AddTimer(int ms, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override;

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

 private:
  CThreadedTimer(const CThreadedTimer&) = delete;
  CThreadedTimer& operator=(const CThreadedTimer&) = delete;

  CMessageLoop m_loop;
  CTimerWithThreadSynchronization m_sync;
  std::atomic<bool> m_enabled;
  mutable CMTEventProvider m_enabledChanged;
};

}  // namespace System
}  // namespace Pollux
