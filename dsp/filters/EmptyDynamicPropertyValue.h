#pragma once

#include "core/serialization/ObjectFactory.h"
#include "dsp/filters/DynamicPropertyValue.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The empty custom property value: no state, nothing saved. It answers the
// lookup of its own class id with itself, which is how another value is
// recognised as empty.
class CEmptyDynamicPropertyValue : public virtual IDynamicPropertyValue {
 public:
  static const char* ClassId() { return "{161949FE-1A10-44e5-80F6-0B946CA65F5B}"; }

  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

  const void* GetProperty(const char* id) const override;
  void* GetProperty(const char* id) override;

  IDynamicPropertyValue* Clone() const override { return new CEmptyDynamicPropertyValue(); }
  // True when the other value is empty too.
  bool Equals(const IDynamicPropertyValue& other) const override;
};

}  // namespace Objects
}  // namespace DataModel

extern template class Runtime::TStaticFactory<DataModel::Objects::CEmptyDynamicPropertyValue,
                                              DataModel::Objects::IDynamicPropertyValue>;

}  // namespace Pollux
