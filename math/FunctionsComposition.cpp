/*
 * Explicitly instantiates the static factory that pairs CFunctionsComposition with IFunction.
 */
#include "math/FunctionsComposition.h"

#include "core/ObjectFactory.h"

namespace Pollux {

template class Runtime::TStaticFactory<Math::CFunctionsComposition, Math::IFunction>;

}  // namespace Pollux
