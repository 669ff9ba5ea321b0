#pragma once

// The parametrized builders: besides what the plain builder of their kind
// knows, a bare name becomes a value parameter, a one-argument call of any
// other name a function parameter and a two-argument call of any other name a
// two-variable function parameter, each registered in the parametrized
// function being filled. Built-in names and the variables win over
// parameters.

#include <memory>

#include "math/formula/FormulaBuilder.h"
#include "math/functions/FunctionProxy.h"
#include "math/formula/ParametrizedFunction.h"

namespace Pollux {
namespace Math {

template <class I>
struct TPlainFormulaBuilder;
template <>
struct TPlainFormulaBuilder<IConstant> {
  typedef CConstantFormulaBuilder Type;
};
template <>
struct TPlainFormulaBuilder<IFunction> {
  typedef CFunctionFormulaBuilder Type;
};
template <>
struct TPlainFormulaBuilder<IBinaryFunction> {
  typedef CBinaryFunctionFormulaBuilder Type;
};

template <class I>
class TParametrizedFunctionFormulaBuilder : public TPlainFormulaBuilder<I>::Type {
  typedef typename TPlainFormulaBuilder<I>::Type Base;

 public:
  // target, not owned, is filled with the parameters; variables are the
  // names of the kind's variables.
  template <class... Variables>
  explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, Variables... variables)
      : Base(variables...), m_target(target) {}

 protected:
  I* BuildParameter(const CFormulaNode& node) override {
    I* built = Base::BuildParameter(node);
    if (built || !m_target || node.GetChildCount() != 1) return built;
    const char* name = node.GetChild(0).GetText();
    if (!*name) return nullptr;
    std::unique_ptr<typename TParametrizedFunction<I>::Constant> constant(
        new typename TParametrizedFunction<I>::Constant(0.0));
    m_target->AddParam(name, constant.get());
    return constant.release();
  }

  // A built-in name is never a parameter, also when its argument fails to
  // build (the formula then fails).
  I* BuildUnaryCall(const CFormulaNode& node) override {
    const char* name = node.GetText();
    if (!m_target || node.GetChildCount() != 1 || !*name || this->FindUnaryFunction(name))
      return Base::BuildUnaryCall(node);
    CFunctionProxy* proxy = new CFunctionProxy();
    std::unique_ptr<I> built(this->BuildApplication(node, proxy));
    if (built) m_target->AddFunctionParam(name, proxy);
    return built.release();
  }

  I* BuildBinaryCall(const CFormulaNode& node) override {
    const char* name = node.GetText();
    if (!m_target || node.GetChildCount() != 2 || !*name || this->FindBinaryFunction(name))
      return Base::BuildBinaryCall(node);
    CBinaryFunctionProxy* proxy = new CBinaryFunctionProxy();
    std::unique_ptr<I> built(this->BuildOperator(node, proxy));
    if (built) m_target->AddBinaryFunctionParam(name, proxy);
    return built.release();
  }

 private:
  TParametrizedFunction<I>* m_target;
};

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IFunction> {
 public:
  CParametrizedFunctionFormulaBuilder(TParametrizedFunction<IFunction>* target, const char* variable)
      : TParametrizedFunctionFormulaBuilder<IFunction>(target, variable) {}
};

class CParametrizedBinaryFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IBinaryFunction> {
 public:
  CParametrizedBinaryFunctionFormulaBuilder(TParametrizedFunction<IBinaryFunction>* target, const char* x,
                                            const char* y)
      : TParametrizedFunctionFormulaBuilder<IBinaryFunction>(target, x, y) {}
};

}  // namespace Math
}  // namespace Pollux
