#include "math/functions/FunctionsCombination.h"

#include <typeinfo>

#include "core/serialization/ObjectFactory.h"
#include "math/functions/Constant.h"

namespace Pollux {
namespace Math {

namespace {

// The borrowed operand of factory-made constant combinations. Reading never
// writes into a borrowed operand, so one zero serves them all.
IConstant& SharedZero() {
  static CConstant zero(0.0);
  return zero;
}

IBinaryFunction& SharedAverage() { return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance(); }
IFunction& SharedIdentity() { return TFunction<&FunctionsLibrary::Identity>::GetInstance(); }

}  // namespace

CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination<IConstant>(&SharedZero(), &SharedZero(), &SharedAverage(), false) {}

IConstant* CConstantsCombination::CreateDefaultFunction() const { return new CConstant(0.0); }

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination<IFunction>(&SharedIdentity(), &SharedIdentity(), &SharedAverage(), false) {}

IFunction* CFunctionsCombination::CreateDefaultFunction() const { return SharedIdentity().Clone(); }

bool CFunctionsCombination::GetDirectCall(IDirectFunction::Call& call, const void*& object) const {
  if (typeid(*this) != typeid(CFunctionsCombination)) return false;
  call = &DirectCall;
  object = this;
  return true;
}

double CFunctionsCombination::EvaluateChecked(double x) const {
  return m_program.IsCurrent() ? m_program.Run(x) : EvaluateMembers(x);
}

double CFunctionsCombination::EvaluateMembers(double x) const {
  const double first = m_call1.Evaluate(x);
  return m_combineCall.Evaluate(first, m_call2.Evaluate(x));
}

double CFunctionsCombination::DirectCall(const void* object, double x) {
  return static_cast<const CFunctionsCombination*>(object)->Evaluate(x);
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(&SharedAverage(), &SharedAverage(), &SharedAverage(), false) {}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const { return SharedAverage().Clone(); }

bool CBinaryFunctionsCombination::GetDirectCall(IDirectBinaryFunction::Call& call, const void*& object) const {
  if (typeid(*this) != typeid(CBinaryFunctionsCombination)) return false;
  call = &DirectCall;
  object = this;
  return true;
}

double CBinaryFunctionsCombination::DirectCall(const void* object, double x, double y) {
  return static_cast<const CBinaryFunctionsCombination*>(object)->EvaluateMembers(x, y);
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstantsCombination, Math::IConstant>;
template class Runtime::TStaticFactory<Math::CFunctionsCombination, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>;

}  // namespace Pollux
