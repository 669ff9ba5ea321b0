/*
 * Supplies the class ids of the four folding operations and instantiates their factories.
 */
#include "math/functions/FunctionsOperation.h"

#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Math {

// The template has no general ClassId body, so a fold over a further library function needs its
// own specialisation, declared in the header too.
template <>
const char* CFunctionsSum::ClassId() {
  return "{B8280134-87FF-44ae-809E-1B645160B214}";
}
template <>
const char* CFunctionsDifference::ClassId() {
  return "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
}
template <>
const char* CFunctionsProduct::ClassId() {
  return "{3D5E106B-C306-476c-8817-24E755168A5C}";
}
template <>
const char* CFunctionsDivision::ClassId() {
  return "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
}

}  // namespace Math

// Counterpart of the extern template declarations in the header, which keep including files from
// instantiating these factories themselves.
template class Runtime::TStaticFactory<Math::CFunctionsSum, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CFunctionsDifference, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CFunctionsProduct, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CFunctionsDivision, Math::IFunction>;

}  // namespace Pollux
