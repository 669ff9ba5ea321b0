#pragma once

// Function objects: curves y = f(x), surfaces z = f(x, y) and constants. They
// are values: evaluated, cloned (deep copies the caller owns), serialised, and
// re-created from their class id through the object factory. Evaluating and
// cloning never change the object. Each concrete class names its id with a
// static ClassId() and returns it from GetClassId.

#include "core/serialization/Serializable.h"

namespace Pollux {
namespace Math {

class IFunction : public virtual Serialization::ITypeSerializable {
 public:
  static const char* InterfaceId() { return "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"; }

  virtual double Evaluate(double x) const = 0;
  virtual IFunction* Clone() const = 0;
};

class IBinaryFunction : public virtual Serialization::ITypeSerializable {
 public:
  static const char* InterfaceId() { return "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"; }

  virtual double Evaluate(double x, double y) const = 0;
  virtual IBinaryFunction* Clone() const = 0;
};

class IConstant : public virtual Serialization::ITypeSerializable {
 public:
  static const char* InterfaceId() { return "{EAD44198-7EE3-4880-BC12-476597EF40AA}"; }

  virtual double GetValue() const = 0;
  virtual IConstant* Clone() const = 0;
};

}  // namespace Math
}  // namespace Pollux
