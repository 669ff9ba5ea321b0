// The lock interface.
#pragma once

namespace Pollux {
namespace Core {

class ILock {
 public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~ILock() {}
};

}  // namespace Core
}  // namespace Pollux
