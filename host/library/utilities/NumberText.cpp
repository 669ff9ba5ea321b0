/*
 * Builds decimal text for reals piece by piece: sign, whole part, point, fraction. A real is split
 * into its whole part and a fraction scaled to an integer, and the pieces go one after another
 * through one helper that appends to the counted string within its maximum length. The formatters
 * differ in how they round and when they show a sign or a leading zero. Infinities and NaN are
 * diverted first, because the integer conversion is undefined for them.
 */
#include "host/library/utilities/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

const int kMaxDigits = 15;

int ClampDigits(int digits) { return digits < 0 ? 0 : (digits > kMaxDigits ? kMaxDigits : digits); }

void AppendText(StringPtr destination, const char* text, int maximumLength) {
  unsigned char counted[kLargeCountedStringSize];
  SetCountedString(counted, text);
  AppendCountedString(maximumLength, counted, destination);
}

// The whole part of a non-negative finite real, all its digits.
void AppendWhole(StringPtr destination, double whole, int maximumLength) {
  char text[kLargeCountedStringSize * 2];
  std::snprintf(text, sizeof text, "%.0f", whole);
  AppendText(destination, text, maximumLength);
}

// n (below 10^digits) with leading zeros to `digits` places.
void AppendFraction(StringPtr destination, int64_t n, int digits, int maximumLength) {
  char text[32];
  // The leading zeros keep the place value: 5 with two digits becomes 05, so 1.05 does not turn
  // into 1.5.
  std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(n));
  AppendText(destination, text, maximumLength);
}

// A fraction scaled to `digits` places and cut to what those places hold.
int64_t ScaledFraction(double fraction, double scale, bool round) {
  // With round set, half a unit is added before the floor, so the result can reach scale itself;
  // the caller must then carry into the whole part.
  double scaled = std::floor(fraction * scale + (round ? 0.5 : 0.0));
  if (scaled < 0) scaled = 0;
  return static_cast<int64_t>(scaled);
}

// Infinities and NaN are shown as the C library writes them.
bool AppendNonFinite(double value, StringPtr destination, int maximumLength) {
  if (std::isfinite(value)) return false;
  char text[16];
  std::snprintf(text, sizeof text, "%f", value);
  AppendText(destination, text, maximumLength);
  return true;
}

}  // namespace

void AppendTwoDecimalsBounded(double value, StringPtr destination, int maximumLength) {
  if (AppendNonFinite(value, destination, maximumLength)) return;
  // Half a hundredth is added before the split, so a carry reaches the whole part by itself: 1.999
  // becomes 2.004 and gives 2.00.
  const double a = std::fabs(value) + 0.005;
  const double whole = std::floor(a);
  int64_t hundredths = ScaledFraction(a - whole, 100.0, false);
  if (hundredths > 99) hundredths = 99;
  if (value < 0) AppendText(destination, "-", maximumLength);
  AppendWhole(destination, whole, maximumLength);
  AppendText(destination, ".", maximumLength);
  AppendFraction(destination, hundredths, 2, maximumLength);
}

void AppendDecimalsBoundedOptionalZero(double value, StringPtr destination, int digits, int maximumLength,
                                       bool keepZero) {
  if (AppendNonFinite(value, destination, maximumLength)) return;
  digits = ClampDigits(digits);
  const double scale = std::pow(10.0, digits);
  // The extra twentieth of the last place lifts halves that binary stores slightly too low: 1.005
  // with two digits becomes 1.0055 and gives 1.01.
  const double a = std::fabs(value) + 0.05 / scale;
  double whole = std::floor(a);
  int64_t fraction = ScaledFraction(a - whole, scale, true);
  // Carry: 1.996 with two digits scales to 100, which needs three digits, so it becomes 2.00. With
  // no digits this step does the whole rounding: 2.5 gives 3.
  if (fraction >= static_cast<int64_t>(scale)) {
    whole += 1;
    fraction = 0;
  }
  if (value < 0 && (whole != 0 || fraction != 0)) AppendText(destination, "-", maximumLength);
  if (keepZero || whole != 0) AppendWhole(destination, whole, maximumLength);
  if (digits >= 1) {
    AppendText(destination, ".", maximumLength);
    AppendFraction(destination, fraction, digits, maximumLength);
  }
}

void AppendDecimalsBounded(double value, StringPtr destination, int digits, int maximumLength) {
  AppendDecimalsBoundedOptionalZero(value, destination, digits, maximumLength, true);
}

void FormatTwoDecimals(double value, StringPtr destination) {
  // A zero length byte empties the string, since the helper below only appends.
  destination[0] = 0;
  AppendTwoDecimalsBounded(value, destination, kMaxCountedStringLength);
}

void AppendDecimals(double value, StringPtr destination, int digits) {
  if (AppendNonFinite(value, destination, kMaxCountedStringLength)) return;
  digits = ClampDigits(digits);
  const double scale = std::pow(10.0, digits);
  const double a = std::fabs(value);
  const double whole = std::floor(a);
  int64_t fraction = ScaledFraction(a - whole, scale, false);
  // The multiplication can round a fraction just under 1 up to scale; holding it at scale - 1
  // keeps it within its digits.
  if (fraction >= static_cast<int64_t>(scale)) fraction = static_cast<int64_t>(scale) - 1;
  if (value < 0) AppendText(destination, "-", kMaxCountedStringLength);
  AppendWhole(destination, whole, kMaxCountedStringLength);
  if (digits >= 1) {
    AppendText(destination, ".", kMaxCountedStringLength);
    AppendFraction(destination, fraction, digits, kMaxCountedStringLength);
  }
}

void AppendThousandths(double value, StringPtr destination) { AppendDecimals(value, destination, 3); }
