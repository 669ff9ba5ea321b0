// The element count shared, as one virtual base, by every container interface.
#pragma once

namespace Pollux {
namespace Containers {

class IConstCount {
 public:
  virtual int GetCount() const = 0;
  virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
 public:
  virtual void SetCount(int count) = 0;
};

}  // namespace Containers
}  // namespace Pollux
