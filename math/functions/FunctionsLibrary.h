#pragma once

// The named scalar functions of one and two variables shared by the whole
// system. Pure functions: no domain is guarded (IEEE infinities and NaN
// propagate) except where a function says otherwise. Truth values are exactly
// 1.0 and 0.0.

namespace Pollux {
namespace Math {
namespace FunctionsLibrary {

double Identity(double x);
double Negate(double x);
// 1 when x equals 0 (also -0), else 0 (NaN gives 0).
double Not(double x);
double Square(double x);
// sqrt(x) when x > 0, else 0 (negative numbers, -0 and NaN give 0).
double SquareRoot(double x);
double Exp(double x);
double Log(double x);
// The normalised curves: (B^x - 1) / (B - 1) and ln((B - 1) x + 1) / ln B,
// with B = 2, 11, 101 and 1001; each maps 0 to 0 and 1 to 1, and on [0, 1]
// the logarithmic curve inverts the exponential curve of the same B.
double NormExp(double x);
double NormLog(double x);
double NormExp1(double x);
double NormLog1(double x);
double NormExp2(double x);
double NormLog2(double x);
double NormExp3(double x);
double NormLog3(double x);
// 20 log10 x (no floor).
double TodB(double x);
// 10^(x / 20).
double FromdB(double x);
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Sinh(double x);
double Cosh(double x);
double Tanh(double x);
double Floor(double x);
double Ceil(double x);
// Halves away from zero, as a 32-bit integer; -2147483648 for NaN and for
// results outside the 32-bit range.
double Round(double x);
double Abs(double x);

double Average(double x, double y);
// The four operations are inline: formulas evaluate them in place.
inline double Sum(double x, double y) { return x + y; }
inline double Difference(double x, double y) { return x - y; }
inline double Product(double x, double y) { return x * y; }
inline double Division(double x, double y) { return x / y; }
double Power(double x, double y);
// sqrt(x^2 + y^2).
double Module(double x, double y);
// |x - y|.
double Distance(double x, double y);
// y only when y > x (equal arguments and NaN give x).
double Max(double x, double y);
// y only when x > y (equal arguments and NaN give x).
double Min(double x, double y);
double Equality(double x, double y);
double NotEqual(double x, double y);
double LowerThan(double x, double y);
double LowerThanEqual(double x, double y);
double GreaterThan(double x, double y);
double GreaterThanEqual(double x, double y);
// An argument is true when it differs from 0 (NaN is true).
double And(double x, double y);
double Or(double x, double y);
double X(double x, double y);
double Y(double x, double y);

}  // namespace FunctionsLibrary

// (x - min) / (max - min); x - min when max equals min.
double NormalizeToRange(double x, double min, double max);
// min + (max - min) x.
double DenormalizeFromRange(double x, double min, double max);

}  // namespace Math
}  // namespace Pollux
