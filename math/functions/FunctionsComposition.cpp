#include "math/functions/FunctionsComposition.h"

#include "core/serialization/ObjectFactory.h"

namespace Pollux {

template class Runtime::TStaticFactory<Math::CFunctionsComposition, Math::IFunction>;

}  // namespace Pollux
