/*
 * Entry points that compile a formula text into a function object. The plain ones run a temporary
 * builder of the matching kind and return its result directly. The parametrized ones share one
 * template, which creates the parametrized function first, lets the builder register parameters in
 * it during parsing, and attaches the finished formula last.
 */
#include "math/formula/Formula.h"

#include <memory>

#include "math/formula/FormulaBuilder.h"
#include "math/formula/ParametrizedFormulaBuilder.h"

namespace Pollux {
namespace Math {

namespace {

template <class I, class... Variables>
TIParametrizedFunction<I>* ParseParametrized(const char* text, Variables... variables) {
  if (!text) return nullptr;
  try {
    // Held by a smart pointer so that a failed parse or an exception also discards the parameters
    // registered so far.
    std::unique_ptr<TParametrizedFunction<I>> function(new TParametrizedFunction<I>);
    TParametrizedFunctionFormulaBuilder<I> builder(function.get(), variables...);
    // Calls of unknown names add parameters to function while this runs.
    I* formula = builder.ParseFormula(text);
    if (!formula) return nullptr;
    function->SetFunction(formula);
    return function.release();
  } catch (...) {
    // Callers see an exception as the same null that an invalid formula gives.
    return nullptr;
  }
}

}  // namespace

IConstant* ParseConstantFormula(const char* text) { return CConstantFormulaBuilder().ParseFormula(text); }

IFunction* ParseFunctionFormula(const char* text, const char* variable) {
  return CFunctionFormulaBuilder(variable).ParseFormula(text);
}

IBinaryFunction* ParseBinaryFunctionFormula(const char* text, const char* x, const char* y) {
  return CBinaryFunctionFormulaBuilder(x, y).ParseFormula(text);
}

TIParametrizedFunction<IConstant>* ParseParametrizedConstantFormula(const char* text) {
  return ParseParametrized<IConstant>(text);
}

TIParametrizedFunction<IFunction>* ParseParametrizedFunctionFormula(const char* text, const char* variable) {
  return ParseParametrized<IFunction>(text, variable);
}

TIParametrizedFunction<IBinaryFunction>* ParseParametrizedBinaryFunctionFormula(const char* text, const char* x,
                                                                                const char* y) {
  return ParseParametrized<IBinaryFunction>(text, x, y);
}

}  // namespace Math
}  // namespace Pollux
