// Two threads for the cross-thread proxy tests: the source objects live on a
// message loop's own thread; the test's thread is the target thread, whose
// invoker queues posted commands until the test delivers a tick.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Disconnect.h"
#include "core/threads/MessageLoop.h"
#include "core/threads/ThreadInvoker.h"
#include "datamodel/proxies/MTProxyBase.h"

namespace Pollux {
namespace Testing {

class CTickInvoker : public virtual System::IThreadInvoker {
 public:
  ~CTickInvoker() override {
    for (auto& entry : m_queue) {
      if (entry.second) delete entry.first;
    }
  }
  bool InvokeSync(Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(Core::ICommand* command, bool owned) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.emplace_back(command, owned);
    ++m_posted;
    return true;
  }
  // Runs every queued command, oldest first, also those queued meanwhile.
  void Tick() {
    for (;;) {
      std::pair<Core::ICommand*, bool> entry;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty()) return;
        entry = m_queue.front();
        m_queue.erase(m_queue.begin());
      }
      entry.first->Execute();
      if (entry.second) delete entry.first;
    }
  }
  int Queued() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_queue.size());
  }
  int Posted() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posted;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<Core::ICommand*, bool>> m_queue;
  int m_posted = 0;
};

// The source thread, started for the test.
class CSourceThread {
 public:
  CSourceThread() { m_loop.Start(); }
  ~CSourceThread() { m_loop.Stop(); }
  System::CMessageLoop& Loop() { return m_loop; }
  // Runs call on the source thread and waits for it.
  template <class F>
  void Run(F call) {
    m_loop.InvokeSync(Core::MakeCallCommand(std::move(call)), true);
  }

 private:
  System::CMessageLoop m_loop;
};

// The source's entry in its model, for a proxy given one: it holds the
// source or not, notes the thread it is asked on, and hands out one watch at
// a time, whose leave Leave runs (on the source thread, as the model would).
class CSourceEntryFake : public DataModel::IMTProxySourceEntry {
 public:
  explicit CSourceEntryFake(bool holds) : m_holds(holds) {}
  bool HoldsSource() const override {
    askedOn = std::this_thread::get_id();
    return m_holds;
  }
  Core::IDisconnect* Watch(Core::ICommand* leave) const override {
    watchedOn = std::this_thread::get_id();
    return new CWatch(*this, leave);
  }
  // The source leaves the entry: the watch, while it is on, runs its leave.
  void Leave() {
    std::unique_ptr<Core::ICommand> leave(std::move(m_leave));
    if (leave) leave->Execute();
  }

  mutable std::thread::id askedOn;
  mutable std::thread::id watchedOn;
  mutable int watches = 0;  // handed out and not yet destroyed

 private:
  class CWatch : public Core::IDisconnect {
   public:
    CWatch(const CSourceEntryFake& entry, Core::ICommand* leave) : m_entry(entry) {
      ++m_entry.watches;
      m_entry.m_leave.reset(leave);
    }
    ~CWatch() override {
      Disconnect();
      --m_entry.watches;
    }
    void Disconnect() override { m_entry.m_leave.reset(); }

   private:
    const CSourceEntryFake& m_entry;
  };

  bool m_holds;
  mutable std::unique_ptr<Core::ICommand> m_leave;
};

inline int ListenerCount(Core::IEventProvider& provider) {
  return dynamic_cast<Core::CEventProvider&>(provider).GetListenerCount();
}

}  // namespace Testing
}  // namespace Pollux
