/*
 * Collects commands in a queue and registers itself as a timer command, so that each tick calls
 * Execute to drain it. The run lock spans a whole tick, which is why Clear waits for one, while
 * the queue lock is held only to take or add a record.
 */
#include "core/threads/ThreadInvokerSerializer.h"

#include "core/threads/AutoLock.h"

namespace Pollux {
namespace System {

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider, int periodMs)
    : m_provider(provider), m_invoker(invoker), m_period(periodMs), m_registered(false) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
  // Never leave the provider holding a destroyed command.
  if (m_registered) Stop();
  Clear();
}

bool CThreadInvokerSerializer::InvokeSync(Core::ICommand* command, bool owned) {
  if (!m_invoker) {
    if (owned) delete command;
    return false;
  }
  return m_invoker->InvokeSync(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool owned) {
  if (!command) return false;
  Core::CAutoLock lock(m_queueLock);
  m_queue.push_back(new Core::TOwnership<Core::ICommand>(command, owned));
  return true;
}

void CThreadInvokerSerializer::Execute() {
  Core::CAutoLock run(m_runLock);
  for (;;) {
    Core::TOwnership<Core::ICommand>* record = nullptr;
    {
      Core::CAutoLock lock(m_queueLock);
      // Checked before each command, so a Stop during the tick leaves the rest queued for the next
      // Start.
      if (m_queue.empty() || !m_registered) break;
      record = m_queue.front();
      m_queue.pop_front();
    }
    // Runs without the queue lock, so other threads can go on queuing meanwhile.
    record->Get()->Execute();
    delete record;
  }
}

void CThreadInvokerSerializer::Start() {
  // Set before registering; a tick that found it false would leave the queue untouched.
  m_registered = true;
  if (m_provider) m_provider->AddTimer(m_period, this);
}

void CThreadInvokerSerializer::Stop() {
  // Cleared first, so a running tick ends after its current command and RemoveTimer need not wait
  // for the whole queue.
  m_registered = false;
  if (m_provider) m_provider->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::SetRefreshTime(int ms) {
  if (ms == m_period) return;
  m_period = ms;
  if (m_registered && m_provider) {
    m_provider->RemoveTimer(this, false);
    m_provider->AddTimer(m_period, this);
  }
}

void CThreadInvokerSerializer::Clear() {
  Core::CAutoLock run(m_runLock);
  Core::CAutoLock lock(m_queueLock);
  for (auto* record : m_queue) delete record;
  m_queue.clear();
}

}  // namespace System
}  // namespace Pollux
