#pragma once

// The formula builders: they parse a formula text and walk its tree, turning
// operators and named functions into clones of the shared library functions
// joined by combinations and compositions, and numbers into constants. A
// builder lives for one compilation. The plain builders know only the
// language's built-in names and the formula's own variables.

#include <memory>

#include "core/text/CharString.h"
#include "math/formula/FormulaTree.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

template <class I>
class TLocalFormulaBuilder {
 public:
  TLocalFormulaBuilder() = default;
  TLocalFormulaBuilder(const TLocalFormulaBuilder&) = delete;
  TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = delete;
  virtual ~TLocalFormulaBuilder() = default;

  // The compiled formula, owned by the caller; null for a null text, a
  // syntax error, a formula nested too deep or any node that builds nothing.
  I* ParseFormula(const char* text);

 protected:
  // A PARAM node: "pi", or what the kind's variables make of the name.
  virtual I* BuildParameter(const CFormulaNode& node) = 0;
  // function applied to the node's only child; takes over function.
  virtual I* BuildApplication(const CFormulaNode& node, IFunction* function);
  // A call of a built-in function of one argument.
  virtual I* BuildUnaryCall(const CFormulaNode& node);
  // A call of "min" or "max".
  virtual I* BuildBinaryCall(const CFormulaNode& node);

  I* BuildNode(const CFormulaNode& node);
  // The node's two children combined; takes over combineFunction.
  I* BuildOperator(const CFormulaNode& node, IBinaryFunction* combineFunction);
  I* BuildCall(const CFormulaNode& node);

  I* MakeConstant(double value) const;
  // The library function of a built-in one-argument call, or null.
  static const IFunction* FindUnaryFunction(const char* name);
  // The library function of a built-in two-argument call, or null.
  static const IBinaryFunction* FindBinaryFunction(const char* name);

 private:
  int m_depth = 0;
};

// Formulas without variables.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant> {
 protected:
  IConstant* BuildParameter(const CFormulaNode& node) override;
};

// Formulas of one variable, named by the caller.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction> {
 public:
  explicit CFunctionFormulaBuilder(const char* variable) : m_variable(variable) {}

 protected:
  IFunction* BuildParameter(const CFormulaNode& node) override;

 private:
  Core::CCharString m_variable;
};

// Formulas of two variables, x and y, named by the caller.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction> {
 public:
  CBinaryFunctionFormulaBuilder(const char* x, const char* y) : m_x(x), m_y(y) {}

 protected:
  IBinaryFunction* BuildParameter(const CFormulaNode& node) override;

 private:
  Core::CCharString m_x;
  Core::CCharString m_y;
};

extern template class TLocalFormulaBuilder<IConstant>;
extern template class TLocalFormulaBuilder<IFunction>;
extern template class TLocalFormulaBuilder<IBinaryFunction>;

}  // namespace Math
}  // namespace Pollux
