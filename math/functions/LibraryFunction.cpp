/*
 * Expands the two function lists of the header twice, first into ClassId definitions and then into
 * factory instantiations, so a function added to a list gets both without an edit here.
 */
#include "math/functions/LibraryFunction.h"

#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Math {

// Has to be expanded inside namespace Math, since it names TFunction and FunctionsLibrary without
// a qualifier.
#define POLLUX_DEFINE_UNARY_CLASS_ID(name, id)                \
  template <>                                                 \
  const char* TFunction<&FunctionsLibrary::name>::ClassId() { \
    return id;                                                \
  }
#define POLLUX_DEFINE_BINARY_CLASS_ID(name, id)                     \
  template <>                                                       \
  const char* TBinaryFunction<&FunctionsLibrary::name>::ClassId() { \
    return id;                                                      \
  }
POLLUX_UNARY_LIBRARY_FUNCTIONS(POLLUX_DEFINE_UNARY_CLASS_ID)
POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_DEFINE_BINARY_CLASS_ID)

}  // namespace Math

// Start-up registration of every library class.
#define POLLUX_REGISTER_UNARY(name, id) \
  template class Runtime::TStaticFactory<Math::TFunction<&Math::FunctionsLibrary::name>, Math::IFunction>;
// Expanded outside Math, because an explicit instantiation must stand in a namespace that encloses
// its template; hence the Math:: qualifiers.
#define POLLUX_REGISTER_BINARY(name, id) \
  template class Runtime::TStaticFactory<Math::TBinaryFunction<&Math::FunctionsLibrary::name>, Math::IBinaryFunction>;
POLLUX_UNARY_LIBRARY_FUNCTIONS(POLLUX_REGISTER_UNARY)
POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_REGISTER_BINARY)

}  // namespace Pollux
