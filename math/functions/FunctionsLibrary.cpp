/*
 * Computes the shared scalar curves, comparisons and logic as free functions whose results depend
 * on their arguments alone, so calls need no set-up or order. Most hand their arguments straight
 * to the standard maths functions; a few test them first to settle special cases.
 */
#include "math/functions/FunctionsLibrary.h"

#include <cmath>

namespace Pollux {
namespace Math {
namespace FunctionsLibrary {

namespace {
// Natural logarithms of the bases, as constants so that the curves work
// during static initialisation as well.
constexpr double kLn2 = 0.6931471805599453;
// Each base is one more than the factor in its logarithmic curve (11 with 10, 101 with 100, 1001
// with 1000), so constant and factors must change together.
constexpr double kLn11 = 2.3978952727983707;
constexpr double kLn101 = 4.61512051684126;
constexpr double kLn1001 = 6.90875477931522;
}  // namespace

double Identity(double x) { return x; }
double Negate(double x) { return -x; }
double Not(double x) { return x == 0.0 ? 1.0 : 0.0; }
double Square(double x) { return x * x; }
double SquareRoot(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }
double Exp(double x) { return std::exp(x); }
double Log(double x) { return std::log(x); }

double NormExp(double x) { return std::exp(x * kLn2) - 1.0; }
double NormLog(double x) { return std::log(x + 1.0) / kLn2; }
// exp(x ln 11) is 11^x: x = 0.5 gives about (3.317 - 1) * 0.1 = 0.232, and NormLog1 takes that
// back to about 0.5.
double NormExp1(double x) { return (std::exp(x * kLn11) - 1.0) * 0.1; }
double NormLog1(double x) { return std::log(x * 10.0 + 1.0) / kLn11; }
double NormExp2(double x) { return (std::exp(x * kLn101) - 1.0) * 0.01; }
double NormLog2(double x) { return std::log(x * 100.0 + 1.0) / kLn101; }
double NormExp3(double x) { return (std::exp(x * kLn1001) - 1.0) * 0.001; }
double NormLog3(double x) { return std::log(x * 1000.0 + 1.0) / kLn1001; }

double TodB(double x) { return 20.0 * std::log10(x); }
// The factor 0.05 is 1/20, so x = 20 gives 10 and x = -20 gives 0.1.
double FromdB(double x) { return std::pow(10.0, 0.05 * x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }

double Round(double x) {
  // Moving half a unit away from zero lets the truncating cast round: 2.5 becomes 3.0 and gives 3,
  // -2.5 becomes -3.0 and gives -3. Zero takes the second branch, where -0.5 truncates to 0.
  double shifted = x > 0.0 ? x + 0.5 : x - 0.5;
  // The truncation fits 32 bits only strictly inside (-2^31 - 1, 2^31);
  // NaN fails both comparisons.
  if (!(shifted > -2147483649.0 && shifted < 2147483648.0)) return -2147483648.0;
  // The range test has to come first, because casting a double that does not fit an int is
  // undefined behaviour.
  return static_cast<double>(static_cast<int>(shifted));
}

double Abs(double x) { return std::fabs(x); }

double Average(double x, double y) { return (x + y) * 0.5; }
double Power(double x, double y) { return std::pow(x, y); }
double Module(double x, double y) { return std::sqrt(x * x + y * y); }
double Distance(double x, double y) { return std::fabs(x - y); }
double Max(double x, double y) { return y > x ? y : x; }
double Min(double x, double y) { return x > y ? y : x; }
double Equality(double x, double y) { return x == y ? 1.0 : 0.0; }
double NotEqual(double x, double y) { return x != y ? 1.0 : 0.0; }
double LowerThan(double x, double y) { return x < y ? 1.0 : 0.0; }
double LowerThanEqual(double x, double y) { return x <= y ? 1.0 : 0.0; }
double GreaterThan(double x, double y) { return x > y ? 1.0 : 0.0; }
double GreaterThanEqual(double x, double y) { return x >= y ? 1.0 : 0.0; }

double And(double x, double y) {
  if (x == 0.0) return 0.0;
  return y != 0.0 ? 1.0 : 0.0;
}

double Or(double x, double y) {
  if (x != 0.0) return 1.0;
  return y != 0.0 ? 1.0 : 0.0;
}

double X(double x, double) { return x; }
double Y(double, double y) { return y; }

}  // namespace FunctionsLibrary

double NormalizeToRange(double x, double min, double max) {
  // Avoids a division by zero. Reversed bounds need no special case: x = 2 with min = 10 and max =
  // 0 gives -8 / -10 = 0.8.
  if (max == min) return x - min;
  return (x - min) / (max - min);
}

// Nothing is clamped: between 10 and 20, x = 0.25 gives 12.5 and x = 1.5 gives 25.
double DenormalizeFromRange(double x, double min, double max) { return min + (max - min) * x; }

}  // namespace Math
}  // namespace Pollux
