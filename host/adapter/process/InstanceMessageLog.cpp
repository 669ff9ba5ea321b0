/*
 * Prints each message with its kind but keeps only the bare text, so a search sees just the
 * caller's words.
 */
#include "host/adapter/process/InstanceMessageLog.h"

#include <algorithm>
#include <cstdio>

namespace PolluxExt {
namespace RTASPlugin {

void CInstanceMessageLog::AddMessage(int type, const char* text, unsigned int /*level*/) {
  const char* kind = type == kError ? "error" : type == kWarning ? "warning" : "note";
  std::fprintf(stderr, "Tracewell %s: %s\n", kind, text != nullptr ? text : "");
  // Dropping first caps the queue at 64: message 65 pushes out message 1.
  if (messages_.size() >= kKeptMessages) messages_.pop_front();
  messages_.emplace_back(text != nullptr ? text : "");
}

bool CInstanceMessageLog::Contains(const std::string& text) const {
  // An empty text matches any kept message, but finds nothing in an empty log.
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
