#pragma once

namespace Pollux {
namespace DataModel {

// An object that follows values either absolutely (normal mode) or by their
// differences (diff mode).
class IDiffMode {
 public:
  virtual void SetDiffMode(bool diff) = 0;
  virtual bool IsDiffMode() const = 0;
  virtual ~IDiffMode() = default;
};

}  // namespace DataModel
}  // namespace Pollux
