/*
 * Converts between 32-bit control values and whole, real, logarithmic and piecewise-linear ranges.
 * Most functions go through a position from 0 to 1 along the range, computed in double so that the
 * full 32-bit span cannot overflow. The conversions to control values clamp their input first and
 * saturate before the cast to an integer. The logarithmic pair reuses the linear pair on the
 * logarithms of the bounds.
 */
#include "host/library/controls/ControlValueMapping.h"

#include <cmath>

namespace {

const double kSpan = 4294967295.0;    // control values from bottom to top
const double kOffset = 2147483648.0;  // minus the bottom

double Position(int32_t value) { return (value + kOffset) / kSpan; }

// A real already near the 32-bit range, saturated at its ends.
int32_t SaturateToControlValue(double real) {
  // Both ends are tested before the cast, because converting an out-of-range double to int32_t is
  // undefined.
  if (!(real > kControlValueBottom)) return kControlValueBottom;  // NaN counts as the bottom
  if (real >= kControlValueTop) return kControlValueTop;
  return static_cast<int32_t>(real);
}

// x clamped between the two bounds, whichever is smaller being the lower
// one; NaN goes to the lower bound.
double ClampBetween(double x, double minimum, double maximum) {
  const double low = minimum < maximum ? minimum : maximum;
  const double high = minimum < maximum ? maximum : minimum;
  if (!(x >= low)) return low;
  return x > high ? high : x;
}

}  // namespace

int32_t ControlValueToInt(int32_t value, int32_t minimum, int32_t maximum) {
  // Adding 0.5 before floor rounds to nearest: value 0 in 0..10 lies just above 5 and gives 5.
  const double number = std::floor(minimum + (static_cast<double>(maximum) - minimum) * Position(value) + 0.5);
  return SaturateToControlValue(number);
}

int32_t IntToControlValue(int32_t number, int32_t minimum, int32_t maximum) {
  if (minimum == maximum) return kControlValueBottom;
  // On a falling range both differences are negative or zero, so n still runs from 0 to 1.
  const double n = (ClampBetween(number, minimum, maximum) - minimum) / (static_cast<double>(maximum) - minimum);
  return SaturateToControlValue(std::trunc(kControlValueBottom + kSpan * n));
}

double ControlValueToDouble(int32_t value, double minimum, double maximum) {
  return minimum + (maximum - minimum) * Position(value);
}

int32_t DoubleToControlValue(double real, double minimum, double maximum) {
  if (!(minimum != maximum)) return kControlValueBottom;
  const double n = (ClampBetween(real, minimum, maximum) - minimum) / (maximum - minimum);
  // For 0.5 in 0..1 the product less the offset is -0.5, and rounding gives 0.
  return SaturateToControlValue(std::floor(n * kSpan - kOffset + 0.5));
}

double SafeLog(double x) { return x > 0 ? std::log(x) : 0.0; }

double ControlValueToDoubleLog(int32_t value, double minimum, double maximum) {
  // The ends of the control range are the ends of the range exactly.
  if (value == kControlValueBottom) return minimum;
  if (value == kControlValueTop) return maximum;
  // The middle of the control range gives the geometric mean: value 0 in 20..20000 is about 632.5.
  double real = std::exp(ControlValueToDouble(value, SafeLog(minimum), SafeLog(maximum)));
  // The exponential of a logarithm may land slightly past a bound through rounding.
  if (real < minimum) real = minimum;
  if (real > maximum) real = maximum;
  return real;
}

int32_t DoubleToControlValueLog(double real, double minimum, double maximum) {
  return DoubleToControlValue(SafeLog(ClampBetween(real, minimum, maximum)), SafeLog(minimum), SafeLog(maximum));
}

int32_t DoubleToControlValuePiecewise(double real, const double* breakpoints, const double* weights, int n) {
  if (n <= 0) return kControlValueBottom;
  const double x = ClampBetween(real, breakpoints[0], breakpoints[n]);
  double position = 0;
  for (int i = 0; i < n; ++i) {
    const double low = breakpoints[i];
    const double high = breakpoints[i + 1];
    // Intervals are half open, and one of zero width never matches, so the division is never by
    // zero. Position holds the weights of the segments already passed. With breakpoints 0, 10, 100
    // and weights 0.5, 0.5, a real of 55 gives 0.5 + 0.5 * 45 / 90 = 0.75, which is control value
    // 1073741823.
    if (low <= x && x < high) {
      position += weights[i] * (x - low) / (high - low);
      return SaturateToControlValue(std::trunc(position * kSpan - kOffset));
    }
    position += weights[i];
  }
  // The last breakpoint itself belongs to no half-open interval and ends here.
  return kControlValueTop;
}

double ControlValueToDoublePiecewise(int32_t value, const double* values, const double* weights, int n) {
  // Dividing by 2^32 keeps q below 1 even at the top value, so the half-open test can place it in
  // the last segment when the weights sum to 1.
  const double q = (value + kOffset) / 4294967296.0;
  double start = 0;
  for (int i = 0; i < n; ++i) {
    const double end = start + weights[i];
    // With values 0, 10, 100 and weights 0.5, 0.5, control value 1073741824 has q 0.75 and gives
    // 10 + 90 * 0.25 / 0.5 = 55.
    if (start <= q && q < end) return values[i] + (values[i + 1] - values[i]) * (q - start) / weights[i];
    start = end;
  }
  return 2147483647.0;
}

void QuantizeToStep(double& x, const double* bounds, const double* steps, int n) {
  for (int i = 0; i < n; ++i) {
    if (bounds[i] <= x && x < bounds[i + 1]) {
      // With a step of 0.5, 3.3 becomes 6.6 + 0.5, cut to 7, and so 3.5.
      if (steps[i] != 0) x = steps[i] * std::trunc(x / steps[i] + 0.5);
      return;
    }
  }
}
