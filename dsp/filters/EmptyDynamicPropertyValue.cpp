/*
 * Implements the lookup and comparison of the empty property value and instantiates its factory.
 */
#include "dsp/filters/EmptyDynamicPropertyValue.h"

#include <cstring>

namespace Pollux {
namespace DataModel {
namespace Objects {

// The cast to IDynamicPropertyValue comes before the conversion to void, so a caller must cast the
// result back to exactly that type; other ids and null give null.
const void* CEmptyDynamicPropertyValue::GetProperty(const char* id) const {
  return id != nullptr && std::strcmp(id, ClassId()) == 0 ? static_cast<const IDynamicPropertyValue*>(this) : nullptr;
}

void* CEmptyDynamicPropertyValue::GetProperty(const char* id) {
  return id != nullptr && std::strcmp(id, ClassId()) == 0 ? static_cast<IDynamicPropertyValue*>(this) : nullptr;
}

bool CEmptyDynamicPropertyValue::Equals(const IDynamicPropertyValue& other) const {
  return other.GetProperty(ClassId()) != nullptr;
}

}  // namespace Objects
}  // namespace DataModel

template class Runtime::TStaticFactory<DataModel::Objects::CEmptyDynamicPropertyValue,
                                       DataModel::Objects::IDynamicPropertyValue>;

}  // namespace Pollux
