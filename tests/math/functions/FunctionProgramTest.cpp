#include "math/functions/FunctionProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "math/formula/Formula.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsCombination.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/LibraryFunction.h"

using namespace Pollux::Math;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <double (*F)(double)>
IFunction* Library() {
  return TFunction<F>::GetInstance().Clone();
}
template <double (*F)(double, double)>
IBinaryFunction* BinaryLibrary() {
  return TBinaryFunction<F>::GetInstance().Clone();
}

}  // namespace

// Compiled formulas give, bit for bit, what the same expression written in
// C++ gives, over the operations the flattened program runs in place, calls
// to library functions, the other combine functions, nesting and
// compositions of combinations.
TEST(FunctionProgram, FormulasEvaluateAsTheExpressionsTheyWrite) {
  const struct {
    const char* text;
    double (*expected)(double);
  } cases[] = {
      {"sin(x) * 0.5 + x * x - abs(x - 1) / 3",
       [](double x) { return std::sin(x) * 0.5 + x * x - std::abs(x - 1) / 3; }},
      {"2 / x - (x + 1) * (x - 2)", [](double x) { return 2 / x - (x + 1) * (x - 2); }},
      {"max(x, 0.25) ^ 2 + min(1, x)", [](double x) { return FL::Power(FL::Max(x, 0.25), 2) + FL::Min(1, x); }},
      {"exp(sqrt(abs(x * 3 - 1)) / 2)", [](double x) { return FL::Exp(FL::SquareRoot(std::abs(x * 3 - 1)) / 2); }},
      {"-(x < 0.5) + pi", [](double x) { return -FL::LowerThan(x, 0.5) + 3.141592653589793; }},
      {"x", [](double x) { return x; }},
  };
  const double xs[] = {-2.0,
                       -0.5,
                       0.0,
                       0.25,
                       1.0,
                       3.5,
                       std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()};
  for (const auto& c : cases) {
    std::unique_ptr<IFunction> formula(ParseFunctionFormula(c.text, "x"));
    ASSERT_TRUE(formula) << c.text;
    std::unique_ptr<IFunction> clone(formula->Clone());
    for (double x : xs) {
      EXPECT_TRUE(SameBits(formula->Evaluate(x), c.expected(x))) << c.text << " at " << x;
      EXPECT_TRUE(SameBits(clone->Evaluate(x), c.expected(x))) << c.text << " at " << x;
    }
  }
}

// A step takes its operands from memory or straight from the step before:
// a, b or both, in a combination inside a composition whose identity members
// read the value the slot before made, for the operations the program runs
// in place, those with a constant, and a library function.
TEST(FunctionProgram, OperandsOfTheStepBeforeAreTakenWhereTheyAre) {
  const struct {
    IBinaryFunction* (*combine)();
    double (*expected)(double, double);
  } operations[] = {
      {&BinaryLibrary<&FL::Sum>, [](double a, double b) { return a + b; }},
      {&BinaryLibrary<&FL::Difference>, [](double a, double b) { return a - b; }},
      {&BinaryLibrary<&FL::Product>, [](double a, double b) { return a * b; }},
      {&BinaryLibrary<&FL::Division>, [](double a, double b) { return a / b; }},
      {&BinaryLibrary<&FL::Power>, &FL::Power},
  };
  for (const auto& operation : operations) {
    for (int shape = 0; shape < 3; ++shape) {
      // sin(x) then, on it, (it op it), (it op 0.75) or (0.75 op it).
      CFunctionsComposition root(2, true);
      root.SetFunction(0, Library<&FL::Sin>());
      IFunction* first = shape == 2 ? static_cast<IFunction*>(new CConstantFunction(0.75)) : Library<&FL::Identity>();
      IFunction* second = shape == 1 ? static_cast<IFunction*>(new CConstantFunction(0.75)) : Library<&FL::Identity>();
      root.SetFunction(1, new CFunctionsCombination(first, second, operation.combine(), true));
      for (double x : {-1.5, 0.0, 0.5, 2.0}) {
        const double s = std::sin(x);
        const double expected = shape == 0   ? operation.expected(s, s)
                                : shape == 1 ? operation.expected(s, 0.75)
                                             : operation.expected(0.75, s);
        EXPECT_TRUE(SameBits(root.Evaluate(x), expected)) << "shape " << shape << " at " << x;
      }
    }
  }
}

// Library functions that only forward to the C library are called there
// directly: each still gives its own value.
TEST(FunctionProgram, ForwardingLibraryFunctionsKeepTheirValues) {
  const struct {
    IFunction* (*make)();
    double (*f)(double);
  } functions[] = {
      {&Library<&FL::Exp>, &FL::Exp},   {&Library<&FL::Log>, &FL::Log},     {&Library<&FL::Sin>, &FL::Sin},
      {&Library<&FL::Cos>, &FL::Cos},   {&Library<&FL::Tan>, &FL::Tan},     {&Library<&FL::Sinh>, &FL::Sinh},
      {&Library<&FL::Cosh>, &FL::Cosh}, {&Library<&FL::Tanh>, &FL::Tanh},   {&Library<&FL::Floor>, &FL::Floor},
      {&Library<&FL::Ceil>, &FL::Ceil}, {&Library<&FL::Square>, &FL::Square},
  };
  for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i) {
    CFunctionsComposition root(1, true);
    root.SetFunction(0, functions[i].make());
    for (double x : {-2.5, -0.3, 0.0, 0.7, 1.5, 3.0})
      EXPECT_TRUE(SameBits(root.Evaluate(x), functions[i].f(x))) << "function " << i << " at " << x;
  }
}

// A value the next step takes from where it was made and a later step reads
// again is still there: sin(x) taken at once by a step with a constant, a
// library function or a nested combination, then read again as operand a or
// b of the step that combines the two.
TEST(FunctionProgram, ValuesHandedOnAndReadAgainLaterAreKept) {
  const struct {
    IFunction* (*used)();
    double (*use)(double);
  } cases[] = {
      {[]() -> IFunction* {
         return new CFunctionsCombination(Library<&FL::Identity>(), new CConstantFunction(2.0),
                                          BinaryLibrary<&FL::Product>(), true);
       },
       [](double s) { return s * 2.0; }},
      {[]() -> IFunction* { return Library<&FL::Cos>(); }, [](double s) { return std::cos(s); }},
      {[]() -> IFunction* {
         return new CFunctionsCombination(Library<&FL::Square>(), Library<&FL::Abs>(), BinaryLibrary<&FL::Max>(),
                                          true);
       },
       [](double s) { return FL::Max(s * s, std::fabs(s)); }},
  };
  for (const auto& c : cases) {
    for (bool first : {true, false}) {  // sin(x) as operand a, then b
      CFunctionsComposition root(2, true);
      root.SetFunction(0, Library<&FL::Sin>());
      IFunction* used = c.used();
      root.SetFunction(1, first ? new CFunctionsCombination(Library<&FL::Identity>(), used,
                                                            BinaryLibrary<&FL::Difference>(), true)
                                : new CFunctionsCombination(used, Library<&FL::Identity>(),
                                                            BinaryLibrary<&FL::Difference>(), true));
      for (double x : {-1.5, 0.0, 0.5, 2.0}) {
        const double s = std::sin(x);
        const double expected = first ? s - c.use(s) : c.use(s) - s;
        EXPECT_TRUE(SameBits(root.Evaluate(x), expected)) << "first " << first << " at " << x;
      }
    }
  }
}

// A change anywhere in the tree shows at once: a constant's value, a slot of
// a nested composition, the count of its slots, and members replaced by a
// nested combination's read.
TEST(FunctionProgram, ChangesInsideTheTreeShowAtOnce) {
  // (sin(x) composed with nothing else) * k + x
  CConstantFunction* k = new CConstantFunction(2.0);
  CFunctionsComposition* inner = new CFunctionsComposition(2, true);
  inner->SetFunction(0, Library<&FL::Identity>());
  inner->SetFunction(1, Library<&FL::Sin>());
  CFunctionsCombination* product = new CFunctionsCombination(inner, k, BinaryLibrary<&FL::Product>(), true);
  CFunctionsCombination root(product, Library<&FL::Identity>(), BinaryLibrary<&FL::Sum>(), true);
  EXPECT_EQ(root.Evaluate(0.5), std::sin(0.5) * 2.0 + 0.5);

  k->SetValue(3.0);
  EXPECT_EQ(root.Evaluate(0.5), std::sin(0.5) * 3.0 + 0.5);

  inner->SetFunction(1, Library<&FL::Cos>());
  EXPECT_EQ(root.Evaluate(0.5), std::cos(0.5) * 3.0 + 0.5);

  inner->SetFunction(0, Library<&FL::Square>());
  EXPECT_EQ(root.Evaluate(0.5), std::cos(0.25) * 3.0 + 0.5);

  inner->SetCount(1);  // only the square is left
  EXPECT_EQ(root.Evaluate(0.5), 0.25 * 3.0 + 0.5);
  inner->SetCount(0);  // no slot: the argument itself
  EXPECT_EQ(root.Evaluate(0.5), 0.5 * 3.0 + 0.5);

  // A copy made now follows its own tree only.
  std::unique_ptr<IFunction> copy(root.Clone());
  k->SetValue(10.0);
  EXPECT_EQ(root.Evaluate(0.5), 0.5 * 10.0 + 0.5);
  EXPECT_EQ(copy->Evaluate(0.5), 0.5 * 3.0 + 0.5);
}

// A nested member of a class the program does not flatten, and a subclass of
// a combination, are still evaluated through their own Evaluate.
TEST(FunctionProgram, OtherMembersAreCalledThroughTheirOwnEvaluate) {
  struct CDoubled : CFunctionsCombination {
    CDoubled()
        : CFunctionsCombination(TFunction<&FL::Identity>::GetInstance().Clone(), new CConstantFunction(1.0),
                                TBinaryFunction<&FL::Sum>::GetInstance().Clone(), true) {}
    double Evaluate(double x) const override { return 2.0 * CFunctionsCombination::Evaluate(x); }
  };
  CFunctionsCombination root(new CDoubled, Library<&FL::Identity>(), BinaryLibrary<&FL::Product>(), true);
  EXPECT_EQ(root.Evaluate(3.0), 2.0 * (3.0 + 1.0) * 3.0);

  CFunctionsCombination average(Library<&FL::Identity>(), new CConstantFunction(4.0), BinaryLibrary<&FL::Average>(),
                                true);
  EXPECT_EQ(average.Evaluate(2.0), FL::Average(2.0, 4.0));

  // Surfaces as combine functions: a combination of surfaces (called
  // directly) and a constant surface (through its Evaluate).
  CFunctionsCombination surface(Library<&FL::Square>(), Library<&FL::Identity>(),
                                new CBinaryFunctionsCombination(BinaryLibrary<&FL::X>(), BinaryLibrary<&FL::Y>(),
                                                                BinaryLibrary<&FL::Difference>(), true),
                                true);
  EXPECT_EQ(surface.Evaluate(3.0), 9.0 - 3.0);
  CFunctionsCombination flat(Library<&FL::Square>(), Library<&FL::Identity>(), new CConstantBinaryFunction(7.0), true);
  EXPECT_EQ(flat.Evaluate(3.0), 7.0);
}
