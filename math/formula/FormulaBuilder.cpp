/*
 * Compiles a formula text into a function object by parsing it to a tree and walking that tree
 * recursively. BuildNode picks a library function by node type and passes an owned clone to
 * BuildOperator or BuildApplication, which build the children and join them. Calls go by argument
 * count to a lookup by name, and bare names go to the virtual BuildParameter, the step that
 * differs between kinds. A null from any child makes its parents null too, so the result is a
 * whole formula or nothing.
 */
#include "math/formula/FormulaBuilder.h"

#include <cstring>

#include "math/formula/FormulaKind.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace Math {

namespace {

namespace FL = FunctionsLibrary;

const double kPi = 3.141592653589793;

template <double (*F)(double)>
const IFunction* Unary() {
  return &TFunction<F>::GetInstance();
}
// Unlike Unary, which returns the shared instance, this returns a clone that the caller must own.
template <double (*F)(double, double)>
IBinaryFunction* Binary() {
  return TBinaryFunction<F>::GetInstance().Clone();
}

// The node's only child's text, or null.
const char* ParameterName(const CFormulaNode& node) {
  if (node.GetChildCount() != 1) return nullptr;
  return node.GetChild(0).GetText();
}

// Counts the walker's depth for one node.
class CDepthGuard {
 public:
  explicit CDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
  ~CDepthGuard() { --m_depth; }

 private:
  int& m_depth;
};

}  // namespace

template <class I>
I* TLocalFormulaBuilder<I>::ParseFormula(const char* text) {
  if (!text) return nullptr;
  try {
    // Nodes are views into this tree, so it has to live until BuildNode returns.
    CFormulaTree tree(text);
    if (!tree.IsValid()) return nullptr;
    m_depth = 0;
    return BuildNode(tree.GetRoot());
  } catch (...) {
    // Partly built children are held by smart pointers and have already been freed by the
    // unwinding.
    return nullptr;
  }
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildNode(const CFormulaNode& node) {
  // The root is checked at depth 0, so with a limit of 200 the 200th level still builds and the
  // 201st gives null, failing the whole formula. The tree's own limit counts only brackets, hence
  // this second check.
  if (node.IsNull() || m_depth >= kMaxFormulaDepth) return nullptr;
  CDepthGuard guard(m_depth);
  switch (node.GetType()) {
    case eFormulaParam:
      return BuildParameter(node);
    case eFormulaNegate:
      return BuildApplication(node, TFunction<&FL::Negate>::GetInstance().Clone());
    case eFormulaNot:
      return BuildApplication(node, TFunction<&FL::Not>::GetInstance().Clone());
    case eFormulaOr:
      return BuildOperator(node, Binary<&FL::Or>());
    case eFormulaAnd:
      return BuildOperator(node, Binary<&FL::And>());
    case eFormulaEquals:
      return BuildOperator(node, Binary<&FL::Equality>());
    case eFormulaNotEquals:
      return BuildOperator(node, Binary<&FL::NotEqual>());
    case eFormulaLth:
      return BuildOperator(node, Binary<&FL::LowerThan>());
    case eFormulaLtEq:
      return BuildOperator(node, Binary<&FL::LowerThanEqual>());
    case eFormulaGt:
      return BuildOperator(node, Binary<&FL::GreaterThan>());
    case eFormulaGtEq:
      return BuildOperator(node, Binary<&FL::GreaterThanEqual>());
    case eFormulaPlus:
      return BuildOperator(node, Binary<&FL::Sum>());
    case eFormulaMinus:
      return BuildOperator(node, Binary<&FL::Difference>());
    case eFormulaMult:
      return BuildOperator(node, Binary<&FL::Product>());
    case eFormulaDiv:
      return BuildOperator(node, Binary<&FL::Division>());
    case eFormulaPow:
      return BuildOperator(node, Binary<&FL::Power>());
    case eFormulaInteger:
    case eFormulaFloat: {
      double value = 0.0;
      if (!Core::CCharString(node.GetText()).ToDouble(&value)) return nullptr;
      return MakeConstant(value);
    }
    case eFormulaBoolean:
      // Truth values are plain numbers here, 1.0 and 0.0, so they can be operands like any other
      // constant.
      if (std::strcmp(node.GetText(), "true") == 0) return MakeConstant(1.0);
      if (std::strcmp(node.GetText(), "false") == 0) return MakeConstant(0.0);
      return nullptr;
    case eFormulaIdent:
      return BuildCall(node);
    default:  // "%", strings and dates are parsed but never evaluated
      return nullptr;
  }
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildOperator(const CFormulaNode& node, IBinaryFunction* combineFunction) {
  // Owned before the first check, so each early return frees the clone passed in.
  std::unique_ptr<IBinaryFunction> combine(combineFunction);
  if (node.GetChildCount() != 2) return nullptr;
  std::unique_ptr<I> first(BuildNode(node.GetChild(0)));
  if (!first) return nullptr;
  std::unique_ptr<I> second(BuildNode(node.GetChild(1)));
  if (!second) return nullptr;
  // The smart pointers let go only after the constructor has succeeded; if the allocation throws,
  // they still free all three parts.
  I* result = new typename TFormulaKind<I>::Combination(first.get(), second.get(), combine.get(), true);
  first.release();
  second.release();
  combine.release();
  return result;
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCall(const CFormulaNode& node) {
  // An identifier with no arguments or more than two builds nothing.
  switch (node.GetChildCount()) {
    case 1:
      return BuildUnaryCall(node);
    case 2:
      return BuildBinaryCall(node);
    default:
      return nullptr;
  }
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildApplication(const CFormulaNode& node, IFunction* function) {
  // Owned at once, so function is deleted when the child count is wrong or the child fails;
  // callers must not use their pointer after a null result.
  std::unique_ptr<IFunction> applied(function);
  if (node.GetChildCount() != 1) return nullptr;
  std::unique_ptr<I> child(BuildNode(node.GetChild(0)));
  if (!child) return nullptr;
  return TFormulaKind<I>::Apply(std::move(applied), std::move(child));
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildUnaryCall(const CFormulaNode& node) {
  if (node.GetChildCount() != 1) return nullptr;
  const IFunction* function = FindUnaryFunction(node.GetText());
  // The lookup returns a shared instance, while BuildApplication takes ownership, so it must get a
  // clone.
  return function ? BuildApplication(node, function->Clone()) : nullptr;
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildBinaryCall(const CFormulaNode& node) {
  if (node.GetChildCount() != 2) return nullptr;
  const IBinaryFunction* function = FindBinaryFunction(node.GetText());
  // For "min(a, b)" the lookup finds Min, and BuildOperator then treats the call just like an
  // infix operator with two operands.
  return function ? BuildOperator(node, function->Clone()) : nullptr;
}

template <class I>
I* TLocalFormulaBuilder<I>::MakeConstant(double value) const {
  return new typename TFormulaKind<I>::Constant(value);
}

template <class I>
const IFunction* TLocalFormulaBuilder<I>::FindUnaryFunction(const char* name) {
  static const struct {
    const char* name;
    const IFunction* (*function)();
  } functions[] = {
      {"exp", &Unary<&FL::Exp>},     {"log", &Unary<&FL::Log>},   {"cosh", &Unary<&FL::Cosh>},
      {"sinh", &Unary<&FL::Sinh>},   {"tanh", &Unary<&FL::Tanh>}, {"sqrt", &Unary<&FL::SquareRoot>},
      {"cos", &Unary<&FL::Cos>},     {"sin", &Unary<&FL::Sin>},   {"tan", &Unary<&FL::Tan>},
      {"floor", &Unary<&FL::Floor>}, {"ceil", &Unary<&FL::Ceil>}, {"round", &Unary<&FL::Round>},
      {"abs", &Unary<&FL::Abs>},
  };
  if (!name) return nullptr;
  // Names must match exactly, case included: "sin" is found, "Sin" is not. The parametrized
  // builder relies on the null to tell a function parameter from a built-in.
  for (const auto& entry : functions)
    if (std::strcmp(name, entry.name) == 0) return entry.function();
  return nullptr;
}

template <class I>
const IBinaryFunction* TLocalFormulaBuilder<I>::FindBinaryFunction(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "min") == 0) return &TBinaryFunction<&FL::Min>::GetInstance();
  if (std::strcmp(name, "max") == 0) return &TBinaryFunction<&FL::Max>::GetInstance();
  return nullptr;
}

// The member definitions are visible only in this file and the header declares these
// instantiations extern, so a new kind of formula needs a line in both places.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

IConstant* CConstantFormulaBuilder::BuildParameter(const CFormulaNode& node) {
  const char* name = ParameterName(node);
  if (name && std::strcmp(name, "pi") == 0) return MakeConstant(kPi);
  return nullptr;
}

IFunction* CFunctionFormulaBuilder::BuildParameter(const CFormulaNode& node) {
  const char* name = ParameterName(node);
  if (!name) return nullptr;
  // Tested before the variable, so a variable named "pi" is hidden by the constant.
  if (std::strcmp(name, "pi") == 0) return MakeConstant(kPi);
  // The variable becomes the identity function. With variable "t", "sin(t)" is a composition with
  // Identity in slot 0 and Sin in slot 1.
  if (m_variable.EqualsText(name)) return TFunction<&FL::Identity>::GetInstance().Clone();
  return nullptr;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildParameter(const CFormulaNode& node) {
  const char* name = ParameterName(node);
  if (!name) return nullptr;
  if (std::strcmp(name, "pi") == 0) return MakeConstant(kPi);
  // If both variables have the same name, this test wins and Y is never chosen.
  if (m_x.EqualsText(name)) return TBinaryFunction<&FL::X>::GetInstance().Clone();
  if (m_y.EqualsText(name)) return TBinaryFunction<&FL::Y>::GetInstance().Clone();
  return nullptr;
}

}  // namespace Math
}  // namespace Pollux
