/*
 * Gives each of the six table-backed function types its own class id string and generates the
 * factory code that goes with it. The ids reach callers through GetClassId in the header, and each
 * explicit instantiation below answers an extern template declaration there.
 */
#include "math/tables/LUTFunction.h"

#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Math {

template <>
const char* CFloatNearestLUTFunction::ClassId() {
  return "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
}
template <>
const char* CFloatLinearLUTFunction::ClassId() {
  return "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
}
template <>
const char* CFloatSplineLUTFunction::ClassId() {
  return "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
}
template <>
const char* CDoubleNearestLUTFunction::ClassId() {
  return "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}";
}
template <>
const char* CDoubleLinearLUTFunction::ClassId() {
  return "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}";
}
template <>
const char* CDoubleSplineLUTFunction::ClassId() {
  return "{629B2D7F-DC01-4b8f-807A-404F3C396155}";
}

}  // namespace Math

// The header tells other translation units not to instantiate these factories themselves, so
// dropping a line here can leave them with unresolved symbols at link time.
template class Runtime::TStaticFactory<Math::CFloatNearestLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CFloatLinearLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CFloatSplineLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CDoubleNearestLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CDoubleLinearLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CDoubleSplineLUTFunction, Math::IFunction>;

}  // namespace Pollux
