/*
 * Gives the float and double circular tables distinct class ids and instantiates the factory for
 * each.
 */
#include "math/tables/CircularLUTFunction.h"

namespace Pollux {
namespace Math {

template <>
const char* CFloatCircularLUTFunction::ClassId() {
  return "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";
}
template <>
const char* CDoubleCircularLUTFunction::ClassId() {
  return "{F659F5AF-E3E2-455d-82B7-F07A47473B31}";
}

}  // namespace Math

// The header declares both instantiations extern, so their code has to be generated here.
template class Runtime::TStaticFactory<Math::CFloatCircularLUTFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CDoubleCircularLUTFunction, Math::IFunction>;

}  // namespace Pollux
