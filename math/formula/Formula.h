#pragma once

// Compiling skin formulas into function objects. Each entry returns a new
// object owned by the caller, or null when the text is null or not a valid
// formula of its kind. The plain entries know only the language's built-in
// names ("pi", the functions, "min", "max") and the formula's variables; the
// parametrized entries turn every other name into a parameter to bind.

#include "math/functions/FunctionInterfaces.h"
#include "math/formula/ParametrizedFunction.h"

namespace Pollux {
namespace Math {

IConstant* ParseConstantFormula(const char* text);
IFunction* ParseFunctionFormula(const char* text, const char* variable);
IBinaryFunction* ParseBinaryFunctionFormula(const char* text, const char* x, const char* y);

TIParametrizedFunction<IConstant>* ParseParametrizedConstantFormula(const char* text);
TIParametrizedFunction<IFunction>* ParseParametrizedFunctionFormula(const char* text, const char* variable);
TIParametrizedFunction<IBinaryFunction>* ParseParametrizedBinaryFunctionFormula(const char* text, const char* x,
                                                                                const char* y);

}  // namespace Math
}  // namespace Pollux
