/*
 * Checks that the function classes can be made by the object factory under their class id and
 * interface id. One test leaves the check of the registered classes to a shared helper; the other
 * builds a list of expected pairs and looks each of them up among the actual registrations.
 */
#include "core/serialization/ObjectFactory.h"
#include "math/functions/BinaryFunctionComposition.h"
#include "math/functions/Constant.h"
#include "math/functions/ConstantComposition.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionProxy.h"
#include "math/functions/FunctionsCombination.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/FunctionsOperation.h"
#include "math/tables/LUTFunction.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/RegistrationsWalk.h"

#include <gtest/gtest.h>

using namespace Pollux::Math;
using namespace Pollux::Runtime;

TEST(Registrations, EveryRegisteredClassAnswersWithAWorkingObject) { Tests::CheckEveryRegistration(); }

TEST(Registrations, FunctionClassesAreRegisteredAtStartUp) {
  Tests::CRegistrations expected;
  // Checks the factory's own flag at once, then keeps the pair for the lookup in the registrations
  // at the end.
  auto add = [&expected](const char* classId, const char* interfaceId, bool registered) {
    EXPECT_TRUE(registered) << classId;
    expected.emplace_back(classId, interfaceId);
  };
// Macros are expanded where they are used, so ADD has to stay defined until both library lists,
// whose macros rest on it, have been expanded.
#define ADD(Class, Interface) \
  add(Class::ClassId(), Interface::InterfaceId(), TStaticFactory<Class, Interface>::registered);
  ADD(CFloatNearestLUTFunction, IFunction)
  ADD(CFloatLinearLUTFunction, IFunction)
  ADD(CFloatSplineLUTFunction, IFunction)
  ADD(CDoubleNearestLUTFunction, IFunction)
  ADD(CDoubleLinearLUTFunction, IFunction)
  ADD(CDoubleSplineLUTFunction, IFunction)
  ADD(CFunctionsSum, IFunction)
  ADD(CFunctionsDifference, IFunction)
  ADD(CFunctionsProduct, IFunction)
  ADD(CFunctionsDivision, IFunction)
  ADD(CFunctionsComposition, IFunction)
  ADD(CConstantFunction, IFunction)
  ADD(CConstantBinaryFunction, IBinaryFunction)
  ADD(CConstant, IConstant)
  ADD(CConstantsCombination, IConstant)
  ADD(CFunctionsCombination, IFunction)
  ADD(CBinaryFunctionsCombination, IBinaryFunction)
  ADD(CConstantComposition, IConstant)
  ADD(CBinaryFunctionComposition, IBinaryFunction)
  ADD(CFunctionProxy, IFunction)
  ADD(CBinaryFunctionProxy, IBinaryFunction)
#define ADD_UNARY(name, id) ADD(TFunction<&FunctionsLibrary::name>, IFunction)
#define ADD_BINARY(name, id) ADD(TBinaryFunction<&FunctionsLibrary::name>, IBinaryFunction)
  POLLUX_UNARY_LIBRARY_FUNCTIONS(ADD_UNARY)
  POLLUX_BINARY_LIBRARY_FUNCTIONS(ADD_BINARY)
#undef ADD_UNARY
#undef ADD_BINARY
#undef ADD
  const Tests::CRegistrations registered = Tests::Registrations();
  // The search goes one way: registrations beyond the expected ones are accepted. A class
  // registered under another interface counts as missing, because both ids have to match.
  for (const auto& pair : expected) {
    bool found = false;
    for (const auto& r : registered) found = found || r == pair;
    EXPECT_TRUE(found) << pair.first << " as " << pair.second;
  }
}
