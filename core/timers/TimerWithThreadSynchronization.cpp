/*
 * Puts an adapter between each command and the underlying provider. A tick enters the adapter's
 * Execute, which posts a CRunSynced to the target invoker; there RunSynced looks the command up in
 * the shared table, marks the adapter as started and runs the command. The table's lock orders
 * this against AddTimer and RemoveTimer, while each adapter's own lock guards its m_done flag.
 */
#include "core/timers/TimerWithThreadSynchronization.h"

#include "core/threads/AutoLock.h"

namespace Pollux {
namespace System {

struct CTimerWithThreadSynchronization::CTable {
  CCriticalSection lock;
  std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> adapters;

  // On the target thread: runs the command while its timer is registered.
  void RunSynced(Core::ICommand* command);
};

class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter : public virtual Core::ICommand {
 public:
  CThreadSyncCommandAdapter(Core::ICommand* command, std::shared_ptr<CTable> table, IThreadInvoker* target)
      : m_command(command), m_table(std::move(table)), m_target(target), m_done(true), m_skipped(0) {}

  // One tick, on the ticking thread.
  void Execute() override;

  void MarkStarted() {
    Core::CAutoLock lock(m_lock);
    m_done = true;
  }

 private:
  // The post to the target thread: holds the table, so that it stays valid
  // however long the post waits.
  class CRunSynced : public virtual Core::ICommand {
   public:
    CRunSynced(std::shared_ptr<CTable> table, Core::ICommand* command)
        : m_table(std::move(table)), m_command(command) {}
    void Execute() override { m_table->RunSynced(m_command); }

   private:
    std::shared_ptr<CTable> m_table;
    Core::ICommand* m_command;
  };

  Core::ICommand* m_command;
  std::shared_ptr<CTable> m_table;
  IThreadInvoker* m_target;
  bool m_done;  // no post is waiting to start
  CCriticalSection m_lock;
  int m_skipped;
};

namespace {
const int kMaxSkippedTicks = 16;
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
  {
    Core::CAutoLock lock(m_lock);
    // With a post still waiting, 16 ticks are dropped and the 17th posts again: at 50 ms per tick,
    // that is 850 ms after the last post.
    if (!m_done && m_skipped < kMaxSkippedTicks) {
      ++m_skipped;
      return;
    }
    m_done = false;
  }
  // Needs no lock, because only the ticking thread uses this counter.
  m_skipped = 0;
  m_target->InvokeAsync(new CRunSynced(m_table, m_command), true);
}

void CTimerWithThreadSynchronization::CTable::RunSynced(Core::ICommand* command) {
  if (!command) return;
  Core::CAutoLock tableLock(lock);
  // Until the lookup succeeds the pointer serves only as a key, since RemoveTimer may already have
  // deleted the command.
  auto found = adapters.find(command);
  if (found == adapters.end()) return;
  // Marked before the run, so a tick that arrives during a long command can already post the next
  // one.
  found->second->MarkStarted();
  command->Execute();
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* target)
    : m_provider(provider), m_target(target), m_table(std::make_shared<CTable>()) {}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
  Core::CAutoLock lock(m_table->lock);
  // Each adapter holds a reference to the table, so the table could not be freed while they exist.
  // Posts in flight keep it alive a little longer and find it empty.
  for (auto& entry : m_table->adapters) delete entry.second;
  m_table->adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int ms, Core::ICommand* command) {
  if (!command) return;
  CThreadSyncCommandAdapter* adapter = nullptr;
  {
    Core::CAutoLock lock(m_table->lock);
    CThreadSyncCommandAdapter*& entry = m_table->adapters[command];
    // A command added again keeps its adapter, so the provider sees the same pointer and only
    // changes the interval.
    if (!entry) entry = new CThreadSyncCommandAdapter(command, m_table, m_target);
    adapter = entry;
  }
  m_provider->AddTimer(ms, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand* command, bool deleteIt) {
  CThreadSyncCommandAdapter* adapter = nullptr;
  {
    Core::CAutoLock lock(m_table->lock);
    auto found = m_table->adapters.find(command);
    if (found != m_table->adapters.end()) {
      adapter = found->second;
      // The entry leaves the table before the provider deletes the adapter, so a post arriving in
      // between finds nothing and never touches a deleted adapter.
      m_table->adapters.erase(found);
    }
  }
  if (adapter) m_provider->RemoveTimer(adapter, true);
  if (deleteIt && command) delete command;
}

}  // namespace System
}  // namespace Pollux
