#pragma once

// Value curves: the response of a parameter to a normalised position, as a
// pair of mappings of [0, 1] onto [0, 1] (a curve and its inverse). Codes k
// and 12 - k are each other's inverse; 6 is the identity.

#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

enum EParamValueCurve {
  kParamValueCurveLog3 = 0,
  kParamValueCurveLog2 = 1,
  kParamValueCurveLog1 = 2,
  kParamValueCurveLog0 = 3,
  kParamValueCurveSquareRoot = 4,
  kParamValueCurveLog = 5,
  kParamValueCurveLinear = 6,
  kParamValueCurveExp = 7,
  kParamValueCurveSquare = 8,
  kParamValueCurveExp0 = 9,
  kParamValueCurveExp1 = 10,
  kParamValueCurveExp2 = 11,
  kParamValueCurveExp3 = 12
};

// The texts of the codes 0 to 12, ';'-separated (enumeration labels).
extern const char* const kParamValueCurveLabels;

// The shared functions of a code (never owned by the caller); any code
// outside the table gives the identity pair.
void GetParamValueCurveFunctions(int code, const Math::IFunction*& function, const Math::IFunction*& inverse);

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
