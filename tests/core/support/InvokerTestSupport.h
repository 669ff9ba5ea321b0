// Commands for the thread invoker, timer and message loop tests.
#pragma once

#include "core/events/Command.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "tests/support/ManualTimerProvider.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace Pollux {
namespace Testing {

// Records every run (its label and the running thread) into a shared log and
// counts its own destruction.
class CRecordingCommand : public virtual Core::ICommand {
 public:
  struct CLog {
    std::mutex mutex;
    std::vector<int> labels;
    std::vector<DWORD> threads;
    std::atomic<int> destroyed{0};
    std::vector<int> Labels() {
      std::lock_guard<std::mutex> lock(mutex);
      return labels;
    }
  };

  CRecordingCommand(CLog& log, int label, std::function<void()> action = nullptr)
      : m_log(log), m_label(label), m_action(std::move(action)) {}
  ~CRecordingCommand() override { ++m_log.destroyed; }

  void Execute() override {
    {
      std::lock_guard<std::mutex> lock(m_log.mutex);
      m_log.labels.push_back(m_label);
      m_log.threads.push_back(GetCurrentThreadId());
    }
    if (m_action) m_action();
  }

 private:
  CLog& m_log;
  int m_label;
  std::function<void()> m_action;
};

// A one-shot signal between test threads.
class CGate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

// An invoker that keeps what it is handed until the test runs it.
class CHoldingInvoker : public virtual System::IThreadInvoker {
 public:
  ~CHoldingInvoker() override {
    for (auto& held : m_held) {
      if (held.second) delete held.first;
    }
  }
  bool InvokeSync(Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(Core::ICommand* command, bool owned) override {
    m_held.emplace_back(command, owned);
    ++m_posted;
    return true;
  }
  void RunAll() {
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& entry : held) {
      entry.first->Execute();
      if (entry.second) delete entry.first;
    }
  }
  int Posted() const { return m_posted; }

 private:
  std::vector<std::pair<Core::ICommand*, bool>> m_held;
  int m_posted = 0;
};

// Waits until count threads sleep in timed waits on the virtual clock, so
// that advancing the clock cannot race them taking their deadlines.
void WaitForClockWaiters(int count);

}  // namespace Testing
}  // namespace Pollux
