// Where an instance reports what it could not do for the host (a damaged
// chunk, for example): each message goes to the standard error stream and
// the latest ones are kept for whoever asks.
#pragma once

#include <deque>
#include <string>

#include "core/system/MessageLog.h"

namespace PolluxExt {
namespace RTASPlugin {

class CInstanceMessageLog : public Pollux::Core::IMessageLog {
 public:
  static constexpr size_t kKeptMessages = 64;

  // A null text is kept empty; the oldest message goes once kKeptMessages
  // are held.
  void AddMessage(int type, const char* text, unsigned int level) override;

  const std::deque<std::string>& GetMessages() const { return messages_; }
  // Whether some kept message contains the text.
  bool Contains(const std::string& text) const;

 private:
  std::deque<std::string> messages_;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
