// A scoped subscription: a command listens to an event provider for the
// lifetime of the helper.
#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace CoreUtilities {

class CCallbackHelper {
 public:
  // Appends command to provider; neither is owned, and the provider must
  // outlive the helper.
  CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& command)
      : m_provider(&provider), m_command(&command) {
    m_provider->AppendListener(*m_command);
  }
  CCallbackHelper(const CCallbackHelper&) = delete;
  CCallbackHelper& operator=(const CCallbackHelper&) = delete;
  // Removes every entry of the command from the provider (also entries added
  // elsewhere); the command is not deleted.
  virtual ~CCallbackHelper() { m_provider->RemoveListener(*m_command); }

 private:
  Core::IEventProvider* m_provider;
  Core::ICommand* m_command;
};

}  // namespace CoreUtilities
}  // namespace Pollux
