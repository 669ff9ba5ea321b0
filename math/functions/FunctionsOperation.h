#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionsAggregate.h"
#include "math/functions/FunctionsLibrary.h"

namespace Pollux {
namespace Math {

// Evaluates every slot at the same x and folds the results with the
// two-variable library function Op, from the first slot on: a difference of
// three slots is f0 - f1 - f2. An empty first slot starts the fold at 0; empty
// slots after it are skipped; no slot gives 0.
template <double (*Op)(double, double)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
 public:
  // Defined for Sum, Difference, Product and Division.
  static const char* ClassId();

  explicit TFunctionsOperation(int count = 0, bool owned = false) : TNFunctionsAggregate<IFunction>(count, owned) {}
  TFunctionsOperation(const TFunctionsOperation& other) : TNFunctionsAggregate<IFunction>(other) {}

  TNFunctionsAggregate<IFunction>* CloneAggregate() const override { return new TFunctionsOperation(*this); }
  const char* GetClassId() const override { return ClassId(); }

  double Evaluate(double x) const override {
    const int count = m_functions.size;
    if (count == 0) return 0.0;
    double result = m_functions[0] ? m_functions[0]->Evaluate(x) : 0.0;
    for (int i = 1; i < count; ++i)
      if (m_functions[i]) result = Op(result, m_functions[i]->Evaluate(x));
    return result;
  }
};

typedef TFunctionsOperation<&FunctionsLibrary::Sum> CFunctionsSum;
typedef TFunctionsOperation<&FunctionsLibrary::Difference> CFunctionsDifference;
typedef TFunctionsOperation<&FunctionsLibrary::Product> CFunctionsProduct;
typedef TFunctionsOperation<&FunctionsLibrary::Division> CFunctionsDivision;

template <>
const char* CFunctionsSum::ClassId();
template <>
const char* CFunctionsDifference::ClassId();
template <>
const char* CFunctionsProduct::ClassId();
template <>
const char* CFunctionsDivision::ClassId();

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFunctionsSum, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CFunctionsDifference, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CFunctionsProduct, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CFunctionsDivision, Math::IFunction>;

}  // namespace Pollux
