/*
 * Parses formula texts into constants, curves and surfaces, then checks accepted ones by the
 * numbers they compute and refused ones by a null result. The parametrized parsers also accept
 * unknown names, which iterators list and setters bind by name before evaluation. The caller owns
 * what a parser returns, so results go into a unique_ptr and are asserted non-null before use.
 * Compiled formulas are also sent through a stream and compared with their originals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/TypeSerializer.h"
#include "math/formula/Formula.h"
#include "math/formula/FormulaTree.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

using namespace Pollux::Math;
using Pollux::Containers::IConstValueIterator;
using Tests::CTestDataStream;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {

const double kPi = 3.141592653589793;

// Takes ownership of the iterator, so a freshly created one can be passed straight in. Each name
// is copied into a std::string and so outlives the iterator.
std::vector<std::string> Names(IConstValueIterator<const char*>* iterator) {
  std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
  std::vector<std::string> names;
  for (owned->Reset(); !owned->IsDone(); owned->Next()) names.push_back(owned->GetValue());
  return names;
}

// Repeats open and close around inner: ("sin(", 2, "x", ")") gives "sin(sin(x))".
std::string Nested(const char* open, int depth, const char* inner, const char* close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

}  // namespace

// Powers group from the left: "2^3^2" is 8^2 = 64, not 2^9 = 512. Unary minus binds tighter than
// "^", so "-2^2" is (-2)^2 = 4. Truth values are the numbers 1 and 0, and a nonzero operand counts
// as true: "0 or 2" gives 1, "!3" gives 0.
TEST(Formula, ConstantFormulasEvaluate) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2+3*4", 14},
      {"2^3^2", 64},
      {"-2^2", 4},
      {"2^-1", 0.5},
      {"2*pi", 6.283185307179586},
      {"true + true", 2},
      {"false", 0},
      {"1 < 2 == 1", 1},
      {"max(3, 7) - min(3, 7)", 4},
      {"round(2.5)", 3},
      {"(1 + 2) * 3 - 8 / 4", 7},
      {".5 + 1.25", 1.75},
      {"-(-2)", 2},
      {"1 != 2", 1},
      {"2 <> 2", 0},
      {"2 = 2", 1},
      {"3 >= 3", 1},
      {"3 > 3", 0},
      {"2 <= 1", 0},
      {"not 0", 1},
      {"!3", 0},
      {"1 and 0", 0},
      {"0 or 2", 1},
      {"1 && 2 || 0", 1},
      {"sqrt(16) + abs(-3)", 7},
      {"exp(0) + log(1) + cosh(0) + sinh(0) + tanh(0)", 2},
      {"cos(0) + sin(0) + tan(0)", 1},
      {"floor(-1.5) + ceil(1.2)", 0},
      {"sin(pi / 2)", 1},
      {"max(2, sqrt(9)) ^ 2", 9},
  };
  for (const auto& c : cases) {
    std::unique_ptr<IConstant> formula(ParseConstantFormula(c.text));
    ASSERT_NE(nullptr, formula) << c.text;
    EXPECT_DOUBLE_EQ(c.value, formula->GetValue()) << c.text;
  }
}

// A grammatical text is not enough: "5 % 2", "'a'" and "min(1, 2, 3)" form valid trees but cannot
// be compiled to a constant. One bad part refuses the whole text, as in "2 * (3 % 2)".
TEST(Formula, InvalidFormulasGiveNothing) {
  for (const char* text : {"x", "5 % 2", "'a'", "#2011#", "sin()", "min(1, 2, 3)", "log(1, 2)", "foo(2)", "", "1 +",
                           "exp(x)", "sin(1, 2, 3)", "2 * (3 % 2)"})
    EXPECT_EQ(nullptr, std::unique_ptr<IConstant>(ParseConstantFormula(text)).get()) << text;
  EXPECT_EQ(nullptr, ParseConstantFormula(nullptr));
  EXPECT_EQ(nullptr, ParseFunctionFormula(nullptr, "x"));
  EXPECT_EQ(nullptr, ParseParametrizedConstantFormula(nullptr));
  // Accepting unknown names does not rescue an operator that cannot be compiled: a and b would
  // pass as parameters, "%" does not.
  EXPECT_EQ(nullptr, ParseParametrizedFunctionFormula("x %", "x"));
  EXPECT_EQ(nullptr, ParseParametrizedConstantFormula("a % b"));
}

TEST(Formula, FunctionFormulasEvaluate) {
  const struct {
    const char* text;
    const char* variable;
    double x;
    double value;
  } cases[] = {
      {"x*x", "x", 3, 9},
      {"t*t - t", "t", 3, 6},
      {"-x", "x", 2, -2},
      {"sqrt(x) + 1", "x", 16, 5},
      {"not x", "x", 0, 1},
      {"min(x, 1)", "x", 3, 1},
      {"x ^ 2 + 2 * x + 1", "x", 2, 9},
      {"pi", "pi", 7, kPi},  // "pi" stays the constant
      {"sin(-x) * 2", "x", 1, -2 * std::sin(1.0)},
      {"abs(dsp.x - 1)", "dsp.x", -1, 2},
  };
  for (const auto& c : cases) {
    std::unique_ptr<IFunction> formula(ParseFunctionFormula(c.text, c.variable));
    ASSERT_NE(nullptr, formula) << c.text;
    EXPECT_DOUBLE_EQ(c.value, formula->Evaluate(c.x)) << c.text;
  }
  // A name other than the variable refuses the formula, and case matters: "X" is not "x".
  EXPECT_EQ(nullptr, ParseFunctionFormula("x*x", "t"));
  EXPECT_EQ(nullptr, ParseFunctionFormula("X", "x"));

  // The first name takes the first argument: "x ^ y" at (2, 10) is 1024, where swapped arguments
  // would give 100. A text using neither variable still gives a surface.
  const struct {
    const char* text;
    double x, y, value;
  } surfaces[] = {
      {"x - y", 2, 3, -1},    {"max(x, y) * 2", 2, 3, 6}, {"-y + sin(x)", 0, 3, -3},
      {"x ^ y", 2, 10, 1024}, {"1.5", 2, 3, 1.5},
  };
  for (const auto& c : surfaces) {
    std::unique_ptr<IBinaryFunction> formula(ParseBinaryFunctionFormula(c.text, "x", "y"));
    ASSERT_NE(nullptr, formula) << c.text;
    EXPECT_DOUBLE_EQ(c.value, formula->Evaluate(c.x, c.y)) << c.text;
  }
  std::unique_ptr<IBinaryFunction> named(ParseBinaryFunctionFormula("a / b", "a", "b"));
  ASSERT_NE(nullptr, named);
  EXPECT_EQ(0.5, named->Evaluate(1, 2));
  EXPECT_EQ(nullptr, ParseBinaryFunctionFormula("x + z", "x", "y"));
}

// The formulas mix operators, built-in calls and literals, so whole trees of objects pass through
// the stream. They are read back under the same names and in the order they were written.
TEST(Formula, CompiledFormulasRoundTripAsTypedObjects) {
  std::unique_ptr<IFunction> curve(ParseFunctionFormula("sin(x) * 2 + -x / max(x, 1)", "x"));
  std::unique_ptr<IBinaryFunction> surface(ParseBinaryFunctionFormula("abs(x - y) + not y", "x", "y"));
  std::unique_ptr<IConstant> constant(ParseConstantFormula("-(2 ^ 3) + 1"));
  ASSERT_TRUE(curve && surface && constant);

  CTestDataStream stream;
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(stream, "curve", curve.get()));
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(stream, "surface", surface.get()));
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(stream, "constant", constant.get()));
  IFunction* readCurve = nullptr;
  IBinaryFunction* readSurface = nullptr;
  IConstant* readConstant = nullptr;
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "curve", &readCurve));
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "surface", &readSurface));
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "constant", &readConstant));
  std::unique_ptr<IFunction> a(readCurve);
  std::unique_ptr<IBinaryFunction> b(readSurface);
  std::unique_ptr<IConstant> c(readConstant);
  // Exact equality holds because the copies repeat the same operations on the same doubles. The
  // samples reach both sides of max(x, 1): -2 and 0.5 divide by 1, 3 divides by itself.
  for (double x : {-2.0, 0.5, 3.0}) {
    EXPECT_EQ(curve->Evaluate(x), a->Evaluate(x));
    EXPECT_EQ(surface->Evaluate(x, 0.5), b->Evaluate(x, 0.5));
  }
  EXPECT_EQ(-7.0, c->GetValue());
}

// How an unknown name is used decides its kind: a bare name is a value, a call with one argument a
// function, a call with two a binary function. Each kind has its own setter, which returns false
// when it has no such name.
TEST(Formula, ParametersBindByName) {
  std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
      ParseParametrizedFunctionFormula("gain*x + foo(x) + sin(x) * pi", "x"));
  ASSERT_NE(nullptr, formula);
  EXPECT_EQ(std::vector<std::string>{"gain"}, Names(formula->CreateParamsIterator()));
  EXPECT_EQ(std::vector<std::string>{"foo"}, Names(formula->CreateFunctionParamsIterator()));
  EXPECT_TRUE(Names(formula->CreateBinaryFunctionParamsIterator()).empty());

  const double x = 0.75;
  EXPECT_DOUBLE_EQ(x + std::sin(x) * kPi, formula->GetFunction().Evaluate(x));  // gain 0, foo the identity
  EXPECT_TRUE(formula->SetParamValue("gain", 2));
  EXPECT_TRUE(formula->SetFunctionParam("foo", TFunction<&FL::Cos>::GetInstance()));
  EXPECT_DOUBLE_EQ(2 * x + std::cos(x) + std::sin(x) * kPi, formula->GetFunction().Evaluate(x));

  // These fail because the case differs, the name is null, or the name belongs to another kind:
  // foo is called with one argument, so it takes no binary function.
  EXPECT_FALSE(formula->SetParamValue("Gain", 1));
  EXPECT_FALSE(formula->SetParamValue(nullptr, 1));
  EXPECT_FALSE(formula->SetParamValue("foo", 1));
  EXPECT_FALSE(formula->SetFunctionParam("gain", TFunction<&FL::Cos>::GetInstance()));
  EXPECT_FALSE(formula->SetBinaryFunctionParam("foo", TBinaryFunction<&FL::Sum>::GetInstance()));
  // The value is the same as before the failed calls, so a refused setter leaves earlier bindings
  // untouched.
  EXPECT_DOUBLE_EQ(2 * x + std::cos(x) + std::sin(x) * kPi, formula->GetFunction().Evaluate(x));
}

// An unset value counts as 0, so with a = 3 the product is 9 only if both places are bound.
TEST(Formula, EveryOccurrenceOfANameIsBound) {
  std::unique_ptr<TIParametrizedFunction<IConstant>> square(ParseParametrizedConstantFormula("a*a"));
  ASSERT_NE(nullptr, square);
  EXPECT_TRUE(square->SetParamValue("a", 3));
  EXPECT_EQ(9.0, square->GetFunction().GetValue());

  // Several proxies share one target; rebinding releases the old one.
  std::unique_ptr<TIParametrizedFunction<IFunction>> curve(ParseParametrizedFunctionFormula("f(x) + f(2 * x)", "x"));
  ASSERT_NE(nullptr, curve);
  EXPECT_TRUE(curve->SetFunctionParam("f", TFunction<&FL::Square>::GetInstance()));
  EXPECT_EQ(1.0 + 4.0, curve->GetFunction().Evaluate(1));
  EXPECT_TRUE(curve->SetFunctionParam("f", TFunction<&FL::Negate>::GetInstance()));
  EXPECT_EQ(-3.0, curve->GetFunction().Evaluate(1));

  std::unique_ptr<TIParametrizedFunction<IConstant>> call(ParseParametrizedConstantFormula("g(1, 2) + g(3, 5)"));
  ASSERT_NE(nullptr, call);
  // A name used twice is listed once. Until bound, a binary function averages its arguments: (1 +
  // 2) / 2 = 1.5 and (3 + 5) / 2 = 4.
  EXPECT_EQ(std::vector<std::string>{"g"}, Names(call->CreateBinaryFunctionParamsIterator()));
  EXPECT_EQ(1.5 + 4.0, call->GetFunction().GetValue());
  EXPECT_TRUE(call->SetBinaryFunctionParam("g", TBinaryFunction<&FL::Product>::GetInstance()));
  EXPECT_EQ(2.0 + 15.0, call->GetFunction().GetValue());
}

// Built-in names and the variable are resolved first, so only what remains is listed. A dotted
// name is a single parameter.
TEST(Formula, BuiltInNamesAndVariablesWinOverParameters) {
  std::unique_ptr<TIParametrizedFunction<IFunction>> curve(
      ParseParametrizedFunctionFormula("sin(t) + pi * t + foo(t) + dsp.sample_rate / 2", "t"));
  ASSERT_NE(nullptr, curve);
  EXPECT_EQ(std::vector<std::string>{"dsp.sample_rate"}, Names(curve->CreateParamsIterator()));
  EXPECT_EQ(std::vector<std::string>{"foo"}, Names(curve->CreateFunctionParamsIterator()));

  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
      ParseParametrizedBinaryFunctionFormula("h(x, y) * k + max(x, y)", "x", "y"));
  ASSERT_NE(nullptr, surface);
  EXPECT_EQ(std::vector<std::string>{"k"}, Names(surface->CreateParamsIterator()));
  EXPECT_EQ(std::vector<std::string>{"h"}, Names(surface->CreateBinaryFunctionParamsIterator()));
  EXPECT_TRUE(surface->SetParamValue("k", 2));
  // h is still unbound and averages 1 and 3 to 2; times k = 2, plus max(1, 3) = 3, this makes 7.
  EXPECT_EQ((1 + 3) * 0.5 * 2 + 3, surface->GetFunction().Evaluate(1, 3));

  // Calls with no or three arguments are never parameters.
  EXPECT_EQ(nullptr, ParseParametrizedConstantFormula("f()"));
  EXPECT_EQ(nullptr, ParseParametrizedConstantFormula("f(1, 2, 3)"));
}

// Depth is that of the tree: "1+1+1" groups as (1+1)+1, one level more for each operator. So
// kMaxFormulaDepth additions are refused, while 100 pass and sum to 101.
TEST(Formula, DeepFormulasAreRefused) {
  // A chain of operators nests the tree without any bracket.
  std::string chain = "1";
  for (int i = 0; i < kMaxFormulaDepth; ++i) chain += "+1";
  EXPECT_EQ(nullptr, ParseConstantFormula(chain.c_str()));
  std::string shorter = "1";
  for (int i = 0; i < 100; ++i) shorter += "+1";
  std::unique_ptr<IConstant> sum(ParseConstantFormula(shorter.c_str()));
  ASSERT_NE(nullptr, sum);
  EXPECT_EQ(101.0, sum->GetValue());

  EXPECT_EQ(nullptr, ParseFunctionFormula(Nested("(-", 5000, "x", ")").c_str(), "x"));
  std::unique_ptr<IFunction> nested(ParseFunctionFormula(Nested("sin(", 100, "x", ")").c_str(), "x"));
  ASSERT_NE(nullptr, nested);

  // A failing argument deep inside built-in calls fails once, without
  // retrying each call as a parameter.
  EXPECT_EQ(nullptr, ParseParametrizedFunctionFormula(Nested("sin(", 150, "x % 2", ")").c_str(), "x"));
  EXPECT_EQ(nullptr, ParseParametrizedFunctionFormula(Nested("max(1, ", 150, "x % 2", ")").c_str(), "x"));
}
