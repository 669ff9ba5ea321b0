/*
 * Checks the plain functions of the library against tables of arguments and expected results,
 * calling them through function pointers. The tables dwell on the edges: NaN, infinities, both
 * zeros, poles and the limits of rounding. The normalised exponential and logarithmic curves are
 * tested in pairs, as inverses of each other, and the range helpers on ordinary, empty and
 * reversed ranges.
 */
#include "math/functions/FunctionsLibrary.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Pollux::Math;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Compares with NaN equal to NaN and exact signed infinities.
void ExpectSame(double expected, double actual) {
  // NaN differs from itself and the difference of two equal infinities is NaN, so neither could
  // pass the tolerance check. The tolerance grows with the expected value: about 2e-11 at -20 and
  // about 0.002 at -2147483648, still far too small to confuse neighbouring integers.
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << actual;
  else if (std::isinf(expected))
    EXPECT_EQ(expected, actual);
  else
    EXPECT_NEAR(expected, actual, 1e-12 * (1 + std::fabs(expected)));
}

}  // namespace

TEST(FunctionsLibrary, OneVariableValues) {
  // Not gives 1 for a zero of either sign only, so 1e-300 and NaN both give 0. SquareRoot answers
  // 0 for negative arguments and NaN, while Log and TodB let -inf and NaN through.
  struct Case {
    const char* name;
    double (*f)(double);
    double x;
    // Round takes halves away from zero: 2.5 gives 3 and -0.5 gives -1. A result that does not fit
    // a 32-bit integer, like NaN and infinity, gives -2147483648. So 2147483647.4 still rounds to
    // 2147483647, but 2147483647.5 would need 2147483648 and falls over to the negative limit.
    double expected;
  } cases[] = {
      {"Identity", FL::Identity, -2.5, -2.5},
      {"Negate", FL::Negate, 3, -3},
      {"Not 0", FL::Not, 0.0, 1},
      {"Not -0", FL::Not, -0.0, 1},
      {"Not tiny", FL::Not, 1e-300, 0},
      {"Not NaN", FL::Not, kNaN, 0},
      {"Square", FL::Square, -3, 9},
      {"SquareRoot 4", FL::SquareRoot, 4, 2},
      {"SquareRoot -4", FL::SquareRoot, -4, 0},
      {"SquareRoot NaN", FL::SquareRoot, kNaN, 0},
      {"Exp", FL::Exp, 1, std::exp(1.0)},
      {"Log 0", FL::Log, 0, -kInf},
      {"Log -1", FL::Log, -1, kNaN},
      {"TodB 1", FL::TodB, 1, 0},
      {"TodB 0.1", FL::TodB, 0.1, -20},
      {"TodB 0", FL::TodB, 0, -kInf},
      {"TodB -1", FL::TodB, -1, kNaN},
      {"FromdB -20", FL::FromdB, -20, 0.1},
      {"FromdB 0", FL::FromdB, 0, 1},
      {"NormExp2 0.5", FL::NormExp2, 0.5, (std::sqrt(101.0) - 1) * 0.01},
      {"NormLog at its pole", FL::NormLog1, -0.1, -kInf},
      {"NormLog below its pole", FL::NormLog3, -0.01, kNaN},
      {"Sin", FL::Sin, M_PI / 2, 1},
      {"Cos", FL::Cos, 0, 1},
      {"Tan", FL::Tan, M_PI / 4, 1},
      {"Sinh", FL::Sinh, 1, std::sinh(1.0)},
      {"Cosh", FL::Cosh, 1, std::cosh(1.0)},
      {"Tanh", FL::Tanh, 1, std::tanh(1.0)},
      {"Floor", FL::Floor, -1.5, -2},
      {"Ceil", FL::Ceil, -1.5, -1},
      {"Abs", FL::Abs, -2, 2},
      {"Round 0.5", FL::Round, 0.5, 1},
      {"Round -0.5", FL::Round, -0.5, -1},
      {"Round 2.5", FL::Round, 2.5, 3},
      {"Round -0.3", FL::Round, -0.3, 0},
      {"Round 1e10", FL::Round, 1e10, -2147483648.0},
      {"Round -1e10", FL::Round, -1e10, -2147483648.0},
      {"Round NaN", FL::Round, kNaN, -2147483648.0},
      {"Round +inf", FL::Round, kInf, -2147483648.0},
      {"Round largest", FL::Round, 2147483647.4, 2147483647.0},
      {"Round just over", FL::Round, 2147483647.5, -2147483648.0},
      {"Round smallest", FL::Round, -2147483648.4, -2147483648.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.expected, c.f(c.x));
  }
}

TEST(FunctionsLibrary, NormalisedCurvesMapTheUnitIntervalAndInvertEachOther) {
  struct Pair {
    double (*exp)(double);
    double (*log)(double);
  } pairs[] = {
      {FL::NormExp, FL::NormLog},
      {FL::NormExp1, FL::NormLog1},
      {FL::NormExp2, FL::NormLog2},
      {FL::NormExp3, FL::NormLog3},
  };
  // Both curves of a pair have to keep the ends 0 and 1 in place; between them the logarithm has
  // to undo the exponential.
  for (const Pair& p : pairs) {
    EXPECT_NEAR(0, p.exp(0), 1e-15);
    EXPECT_NEAR(1, p.exp(1), 1e-12);
    EXPECT_NEAR(0, p.log(0), 1e-15);
    EXPECT_NEAR(1, p.log(1), 1e-12);
    for (double x : {0.1, 0.5, 0.9}) {
      EXPECT_NEAR(x, p.log(p.exp(x)), 1e-12);
      // Holds strictly only inside the interval, since the curves meet the diagonal at 0 and 1;
      // that is why the ends are not among these arguments.
      EXPECT_LT(p.exp(x), x);  // the exponential curves bend below the diagonal
    }
  }
}

TEST(FunctionsLibrary, TwoVariableValues) {
  // Max and Min return their first argument when either one is NaN, so the order of the arguments
  // matters: Max(1, NaN) is 1 but Max(NaN, 1) is NaN.
  struct Case {
    const char* name;
    double (*f)(double, double);
    double x, y;
    // Comparisons with NaN give 0, except NotEqual, which gives 1. And and Or take any value other
    // than zero as true, negative numbers and NaN included, so And(2, -1) and Or(0, NaN) are both
    // 1.
    double expected;
  } cases[] = {
      {"Average", FL::Average, 1, 4, 2.5},
      {"Sum", FL::Sum, 1, 4, 5},
      {"Difference", FL::Difference, 1, 4, -3},
      {"Product", FL::Product, -2, 4, -8},
      {"Division", FL::Division, 1, 4, 0.25},
      {"Division by 0", FL::Division, 1, 0, kInf},
      {"Division 0/0", FL::Division, 0, 0, kNaN},
      {"Power", FL::Power, 2, 10, 1024},
      {"Module", FL::Module, 3, -4, 5},
      {"Distance", FL::Distance, -1, 2, 3},
      {"Max", FL::Max, 1, 2, 2},
      {"Max(1, NaN)", FL::Max, 1, kNaN, 1},
      {"Max(NaN, 1)", FL::Max, kNaN, 1, kNaN},
      {"Min", FL::Min, 1, 2, 1},
      {"Min(1, NaN)", FL::Min, 1, kNaN, 1},
      {"Min(NaN, 1)", FL::Min, kNaN, 1, kNaN},
      {"Equality", FL::Equality, 2, 2, 1},
      {"Equality NaN", FL::Equality, kNaN, kNaN, 0},
      {"NotEqual", FL::NotEqual, 2, 2, 0},
      {"NotEqual NaN", FL::NotEqual, kNaN, kNaN, 1},
      {"LowerThan", FL::LowerThan, 1, 2, 1},
      {"LowerThan NaN", FL::LowerThan, kNaN, 2, 0},
      {"LowerThanEqual", FL::LowerThanEqual, 2, 2, 1},
      {"LowerThanEqual NaN", FL::LowerThanEqual, 2, kNaN, 0},
      {"GreaterThan", FL::GreaterThan, 3, 2, 1},
      {"GreaterThan equal", FL::GreaterThan, 2, 2, 0},
      {"GreaterThanEqual", FL::GreaterThanEqual, 2, 2, 1},
      {"GreaterThanEqual NaN", FL::GreaterThanEqual, kNaN, 2, 0},
      {"And", FL::And, 2, -1, 1},
      {"And(NaN, 1)", FL::And, kNaN, 1, 1},
      {"And(0, NaN)", FL::And, 0, kNaN, 0},
      {"And(1, 0)", FL::And, 1, 0, 0},
      {"Or(0, NaN)", FL::Or, 0, kNaN, 1},
      {"Or(0, 0)", FL::Or, 0, -0.0, 0},
      {"X", FL::X, 7, 9, 7},
      {"Y", FL::Y, 7, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.expected, c.f(c.x, c.y));
  }
}

TEST(FunctionsLibrary, RangeNormalisation) {
  // An empty range has no width to divide by, so only the minimum is taken off: 5 - 2 = 3.
  EXPECT_EQ(3, NormalizeToRange(5, 2, 2));
  EXPECT_EQ(0.5, NormalizeToRange(3, 2, 4));
  // The way back: 2 + 0.5 * (4 - 2) = 3.
  EXPECT_EQ(3, DenormalizeFromRange(0.5, 2, 4));
  EXPECT_EQ(2, DenormalizeFromRange(0, 2, 4));
  EXPECT_EQ(2, NormalizeToRange(0, 4, 2));  // a reversed range: (0 - 4) / (2 - 4)
}
