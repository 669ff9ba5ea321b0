// A listener that counts its notifications, from any thread.
#pragma once

#include <atomic>

#include "core/events/Command.h"

namespace Tests {

class CCountingCommand : public Pollux::Core::ICommand {
 public:
  void Execute() override { count.fetch_add(1); }
  int Count() const { return count.load(); }
  std::atomic<int> count{0};
};

}  // namespace Tests
