// Objects that observe or drive a source and can be cut from it.
#pragma once

namespace Pollux {
namespace Core {

class IDisconnect {
 public:
  virtual void Disconnect() = 0;
  virtual ~IDisconnect() = default;
};

}  // namespace Core
}  // namespace Pollux
