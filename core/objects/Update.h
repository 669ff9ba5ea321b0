// Objects that bring themselves up to date on request.
#pragma once

namespace Pollux {
namespace Core {

class IUpdate {
 public:
  virtual void Update() = 0;
  virtual ~IUpdate() = default;
};

}  // namespace Core
}  // namespace Pollux
