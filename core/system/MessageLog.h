// The sink that document builders write their problems to.
#pragma once

namespace Pollux {
namespace Core {

class IMessageLog {
 public:
  // Message types; any other value is a plain message.
  enum { kError = 0, kWarning = 1, kInfo = 2 };

  // type: kError, kWarning, kInfo or another value; level: the message's
  // detail level (lower is more important).
  virtual void AddMessage(int type, const char* text, unsigned int level) = 0;
  virtual ~IMessageLog() {}
};

}  // namespace Core
}  // namespace Pollux
