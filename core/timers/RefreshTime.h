// An object refreshed periodically, with its period in milliseconds.
#pragma once

namespace Pollux {
namespace Core {

class IRefreshTime {
 public:
  virtual void SetRefreshTime(int ms) = 0;
  virtual int GetRefreshTime() const = 0;
  virtual ~IRefreshTime() {}
};

}  // namespace Core
}  // namespace Pollux
