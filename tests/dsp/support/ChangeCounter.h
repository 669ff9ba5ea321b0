#pragma once

// Counts the notifications of one event provider while it lives. Declare it
// after the object that owns the provider, so that it goes first.

#include "core/events/EventProvider.h"

namespace Tests {

class CChangeCounter : public Pollux::Core::ICommand {
 public:
  explicit CChangeCounter(Pollux::Core::IEventProvider& provider) : m_provider(provider) {
    m_provider.AppendListener(*this);
  }
  ~CChangeCounter() override { m_provider.RemoveListener(*this); }

  void Execute() override { ++m_count; }
  int Count() const { return m_count; }
  void Reset() { m_count = 0; }

 private:
  Pollux::Core::IEventProvider& m_provider;
  int m_count = 0;
};

}  // namespace Tests
