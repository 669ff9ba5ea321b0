// Runs each timer command on another thread, with back-pressure.
#pragma once

#include "core/events/Command.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"

#include <memory>
#include <unordered_map>

namespace Pollux {
namespace System {

// Ticks arrive on the underlying provider's thread; each one posts the
// command to the target invoker, unless the previous post has not started
// yet: then up to 16 ticks in a row are dropped before posting again.
//
// The owner registers and removes timers on its thread; the target thread
// looks a command up before running it, so a timer removed meanwhile runs
// nothing. The table of adapters is shared with the posts in flight and
// guarded by its own lock, because the owner's thread and the target thread
// may differ; a post that outlives this object runs nothing either.
//
// A command runs on the target thread with the table's lock held, so the
// owner's AddTimer and RemoveTimer on another thread wait until it has
// finished: such a command must not wait for the owner's thread.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
 public:
  CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* target);
  // Deletes every adapter; the owner stops the underlying ticks first.
  ~CTimerWithThreadSynchronization() override;

  void AddTimer(int ms, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override;

  class CThreadSyncCommandAdapter;

 private:
  struct CTable;

  CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
  CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

  ITimerProvider* m_provider;
  IThreadInvoker* m_target;
  std::shared_ptr<CTable> m_table;
};

}  // namespace System
}  // namespace Pollux
