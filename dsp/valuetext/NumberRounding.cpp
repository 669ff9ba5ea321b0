#include "dsp/valuetext/NumberRounding.h"

#include <cmath>
#include <cstdint>
#include <climits>

namespace Pollux {
namespace DataModel {
namespace Objects {

double RoundToSignificantDigits(double x, int n) {
  if (!std::isfinite(x)) return x;
  if (x < 0) return -RoundToSignificantDigits(-x, n);
  if (x == 0) return 0;
  if (n < 1) return std::floor(x + 0.5);
  // From 340 digits on, x scaled to n digits overflows whatever x is, so x
  // comes back unchanged; the bound keeps the exponent below from
  // overflowing an int.
  if (n > 340) n = 340;
  const double magnitude = std::trunc(std::log10(x) + 1.0);
  const double p = IntegerPower(10.0, n - static_cast<int>(magnitude));
  const double scaled = x * p;
  // Values next to the ends of the double range cannot be scaled; they keep
  // their full precision rather than turning into infinities or NaN.
  if (!std::isfinite(p) || p == 0 || !std::isfinite(scaled)) return x;
  return std::floor(scaled + 0.5) / p;
}

double IntegerPower(double x, int k) {
  std::int64_t e = k;
  const bool invert = e < 0;
  if (invert) e = -e;
  double result = 1.0;
  double base = x;
  while (e > 0) {
    if (e & 1) result *= base;
    base *= base;
    e >>= 1;
  }
  return invert ? 1.0 / result : result;
}

int RoundToNearestPowerOfTwo(int n) {
  if (n < 0) return 0;
  if (n >= 2 && (n & (n - 1)) == 0) return n;
  std::int64_t b = 1;
  while (b <= n) b <<= 1;
  std::int64_t result = ((b + b / 2) / 2 < n) ? b : b / 2;
  if (result > INT_MAX) result = std::int64_t(1) << 30;
  return static_cast<int>(result);
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
