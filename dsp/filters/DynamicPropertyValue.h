#pragma once

#include "core/objects/DynamicObject.h"
#include "core/serialization/Serializable.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The value of a custom property: an object that offers further interfaces
// by identifier, serialises itself and is re-created from its class id.
class IDynamicPropertyValue : public virtual Runtime::IDynamicObject, public virtual Serialization::ITypeSerializable {
 public:
  static const char* InterfaceId() { return "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"; }

  // A new value equal to this one, owned by the caller.
  virtual IDynamicPropertyValue* Clone() const = 0;
  virtual bool Equals(const IDynamicPropertyValue& other) const = 0;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
