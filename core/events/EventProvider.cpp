#include "core/events/EventProvider.h"

namespace Pollux {
namespace Core {

void CEventProvider::AppendListener(ICommand& command) { m_listeners.Append(&command); }

void CEventProvider::RemoveListener(ICommand& command) { m_listeners.RemoveAll(&command); }

void CEventProvider::DetachListener(ICommand*& command, bool deleteIt) {
  if (command == nullptr) return;
  m_listeners.RemoveFirst(command);
  if (deleteIt) {
    delete command;
    command = nullptr;
  }
}

// Aligned to a cache line, so that the walk's loop for the outermost walk,
// which follows the short entry, lies in one line rather than across two:
// where it fell across, each listener cost about a cycle more.
[[gnu::aligned(64)]] void CEventProvider::Notify() {
  if (!m_enabled) return;
  m_listeners.Walk(true, [](ICommand& command) { command.Execute(); });
}

}  // namespace Core
}  // namespace Pollux
