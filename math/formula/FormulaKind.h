#pragma once

// What the formula builders make for each kind of formula: a constant
// (IConstant), a curve of one variable (IFunction) or a surface of two
// (IBinaryFunction).

#include <memory>

#include "math/functions/BinaryFunctionComposition.h"
#include "math/functions/Constant.h"
#include "math/functions/ConstantComposition.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/functions/FunctionsCombination.h"
#include "math/functions/FunctionsComposition.h"

namespace Pollux {
namespace Math {

template <class I>
struct TFormulaKind;

template <>
struct TFormulaKind<IConstant> {
  typedef CConstant Constant;
  typedef CConstantsCombination Combination;
  // function(child), owning both.
  static IConstant* Apply(std::unique_ptr<IFunction> function, std::unique_ptr<IConstant> child) {
    IConstant* result = new CConstantComposition(function.get(), child.get(), true);
    function.release();
    child.release();
    return result;
  }
};

template <>
struct TFormulaKind<IFunction> {
  typedef CConstantFunction Constant;
  typedef CFunctionsCombination Combination;
  // The child first, then the function: a two-slot composition.
  static IFunction* Apply(std::unique_ptr<IFunction> function, std::unique_ptr<IFunction> child) {
    CFunctionsComposition* result = new CFunctionsComposition(2, true);
    result->SetFunction(0, child.release());
    result->SetFunction(1, function.release());
    return result;
  }
};

template <>
struct TFormulaKind<IBinaryFunction> {
  typedef CConstantBinaryFunction Constant;
  typedef CBinaryFunctionsCombination Combination;
  static IBinaryFunction* Apply(std::unique_ptr<IFunction> function, std::unique_ptr<IBinaryFunction> child) {
    IBinaryFunction* result = new CBinaryFunctionComposition(function.get(), child.get(), true);
    function.release();
    child.release();
    return result;
  }
};

}  // namespace Math
}  // namespace Pollux
