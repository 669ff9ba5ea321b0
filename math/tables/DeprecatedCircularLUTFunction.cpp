/*
 * Supplies the older float table's own class id and its factory.
 */
#include "math/tables/DeprecatedCircularLUTFunction.h"

namespace Pollux {
namespace Math {

template <>
const char* CDeprecatedCircularLUTFunction::ClassId() {
  return "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";
}

}  // namespace Math

// Pairs with the header's extern declaration.
template class Runtime::TStaticFactory<Math::CDeprecatedCircularLUTFunction, Math::IFunction>;

}  // namespace Pollux
