#pragma once

// Function objects whose evaluation a composite object can call without
// going through the virtual Evaluate: they hand out a plain function and the
// object to pass it. Composite objects (combinations, compositions) look for
// this when they take a new member and then call the member directly; see
// FunctionCall.h. An object answers false when its class is not exactly the
// one that knows the call (a derived class may evaluate differently).

namespace Pollux {
namespace Math {

class IDirectFunction {
 public:
  typedef double (*Call)(const void* object, double x);
  virtual bool GetDirectCall(Call& call, const void*& object) const = 0;

 protected:
  ~IDirectFunction() = default;
};

class IDirectBinaryFunction {
 public:
  typedef double (*Call)(const void* object, double x, double y);
  virtual bool GetDirectCall(Call& call, const void*& object) const = 0;

 protected:
  ~IDirectBinaryFunction() = default;
};

}  // namespace Math
}  // namespace Pollux
