/*
 * Gives the library function templates their class ids. The two list macros are expanded with a
 * macro that specializes ClassId() for the function named in an entry, so the ids come from the
 * lists, not from code here.
 */
#include "math/LibraryFunction.h"

namespace Pollux {
namespace Math {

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
}  // namespace Pollux
