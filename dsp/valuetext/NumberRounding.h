#pragma once

namespace Pollux {
namespace DataModel {
namespace Objects {

// x rounded to n significant decimal digits (halves up in magnitude). n < 1
// rounds to the nearest integer; 0 and non-finite values come back unchanged.
double RoundToSignificantDigits(double x, int n);

// x raised to the integer power k by repeated squaring; a negative k gives
// 1 / x^-k.
double IntegerPower(double x, int k);

// The power of two nearest to n: n itself when it is one (n >= 2); otherwise
// the next power of two above n when n lies above three quarters of it, else
// the one below. 0 gives 0, 1 gives 1; negative n gives 0.
int RoundToNearestPowerOfTwo(int n);

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
