/*
 * Maps a curve code to two function objects, the curve and its inverse, and holds the matching
 * label list. Both come from the same per-function accessor, so mirrored codes hand out one pair
 * in swapped order.
 */
#include "datamodel/params/ParamValueCurve.h"

#include "math/functions/FunctionsLibrary.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// A text's position is its code, so the order must stay that of the enumeration: Square Root is
// the fifth text, code 4.
const char* const kParamValueCurveLabels = "Log3;Log2;Log1;Log0;Square Root;Log;Linear;Exp;Square;Exp0;Exp1;Exp2;Exp3";

namespace {

template <double (*F)(double)>
const Math::IFunction* Shared() {
  return &Math::TFunction<F>::GetInstance();
}

}  // namespace

void GetParamValueCurveFunctions(int code, const Math::IFunction*& function, const Math::IFunction*& inverse) {
  using namespace Math::FunctionsLibrary;
  // Code 4 gives SquareRoot with Square and code 8 the same two swapped; a change to one case
  // needs the same change in its mirror.
  switch (code) {
    case kParamValueCurveLog3:
      function = Shared<&NormLog3>(), inverse = Shared<&NormExp3>();
      return;
    case kParamValueCurveLog2:
      function = Shared<&NormLog2>(), inverse = Shared<&NormExp2>();
      return;
    case kParamValueCurveLog1:
      function = Shared<&NormLog1>(), inverse = Shared<&NormExp1>();
      return;
    case kParamValueCurveSquareRoot:
      function = Shared<&SquareRoot>(), inverse = Shared<&Square>();
      return;
    case kParamValueCurveLog:
      function = Shared<&NormLog>(), inverse = Shared<&NormExp>();
      return;
    case kParamValueCurveExp:
      function = Shared<&NormExp>(), inverse = Shared<&NormLog>();
      return;
    case kParamValueCurveSquare:
      function = Shared<&Square>(), inverse = Shared<&SquareRoot>();
      return;
    case kParamValueCurveExp1:
      function = Shared<&NormExp1>(), inverse = Shared<&NormLog1>();
      return;
    case kParamValueCurveExp2:
      function = Shared<&NormExp2>(), inverse = Shared<&NormLog2>();
      return;
    case kParamValueCurveExp3:
      function = Shared<&NormExp3>(), inverse = Shared<&NormLog3>();
      return;
    default:  // Log0, Linear, Exp0 and unknown codes
      // The identity is its own inverse, so one object serves both outputs. Codes 3 and 9 land
      // here together, and a code such as -1 or 13 still leaves both pointers set.
      function = inverse = Shared<&Identity>();
      return;
  }
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
