// The destroy-only interface: owners delete, through it, objects whose
// concrete type they do not know.
#pragma once

namespace Pollux {
namespace Core {

class IDestroy {
 public:
  virtual ~IDestroy() = default;
};

}  // namespace Core
}  // namespace Pollux
