/*
 * Checks the conversions between a control's full 32-bit value and whole, real, logarithmic and
 * piecewise ranges, plus rounding to a step. In each scale INT32_MIN stands for the start of the
 * range and INT32_MAX for its end, and numbers outside are clamped. Tests go through both
 * directions where rounding could lose something, with tolerances where the result is not exact.
 */
#include "host/library/controls/ControlValueMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ControlValueMappingTest, WholeNumberRanges) {
  // Value 0 lies just above the middle of the 32-bit range, so 0..1 gives 1. The full int32 range
  // would overflow if its width were computed in 32 bits, and the range 4..4 gives 4.
  struct Case {
    int32_t value;
    int32_t minimum, maximum;
    int32_t number;
  } toInt[] = {
      {INT32_MIN, 0, 10, 0},  {INT32_MAX, 0, 10, 10}, {0, 0, 1, 1},
      {INT32_MIN, -5, 5, -5}, {0, -5, 5, 0},          {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX},
      {7, 4, 4, 4},
  };
  for (const Case& c : toInt) EXPECT_EQ(ControlValueToInt(c.value, c.minimum, c.maximum), c.number) << c.value;

  // 12 and -3 are clamped to the ends, and 1 in 0..2 lands on the middle value 0.
  struct Back {
    int32_t number;
    int32_t minimum, maximum;
    int32_t value;
  } toValue[] = {
      {0, 0, 10, INT32_MIN},  {10, 0, 10, INT32_MAX}, {12, 0, 10, INT32_MAX},
      {-3, 0, 10, INT32_MIN}, {1, 0, 2, 0},           {4, 4, 4, INT32_MIN},
  };
  for (const Back& c : toValue) EXPECT_EQ(IntToControlValue(c.number, c.minimum, c.maximum), c.value) << c.number;

  // Every step survives the round trip.
  for (int32_t step = -3; step <= 9; ++step) EXPECT_EQ(ControlValueToInt(IntToControlValue(step, -3, 9), -3, 9), step);
}

TEST(ControlValueMappingTest, RealRangesClampAndFallingScales) {
  EXPECT_EQ(DoubleToControlValue(0.5, 0, 1), 0);
  EXPECT_EQ(DoubleToControlValue(0, 0, 1), INT32_MIN);
  EXPECT_EQ(DoubleToControlValue(1, 0, 1), INT32_MAX);
  EXPECT_EQ(DoubleToControlValue(7, 0, 1), INT32_MAX);
  EXPECT_EQ(DoubleToControlValue(2, 1, 0), INT32_MIN);  // a falling range at its minimum end
  EXPECT_EQ(DoubleToControlValue(0, 1, 0), INT32_MAX);
  // Comparisons with NaN are false, so clamping by comparison alone would let it through to an
  // undefined integer conversion.
  EXPECT_EQ(DoubleToControlValue(NAN, 0, 1), INT32_MIN);
  EXPECT_EQ(DoubleToControlValue(3, 2, 2), INT32_MIN);  // empty range: the bottom

  EXPECT_DOUBLE_EQ(ControlValueToDouble(INT32_MIN, -1, 1), -1);
  EXPECT_DOUBLE_EQ(ControlValueToDouble(INT32_MAX, -1, 1), 1);
  EXPECT_DOUBLE_EQ(ControlValueToDouble(INT32_MIN, 10, 0), 10);
  // One value step is about 2.3e-10 of the range, within this tolerance.
  EXPECT_NEAR(ControlValueToDouble(DoubleToControlValue(0.3, 0, 1), 0, 1), 0.3, 1e-9);
}

TEST(ControlValueMappingTest, LogarithmicScales) {
  EXPECT_DOUBLE_EQ(ControlValueToDoubleLog(INT32_MIN, 20, 20000), 20);
  EXPECT_DOUBLE_EQ(ControlValueToDoubleLog(INT32_MAX, 20, 20000), 20000);
  // The geometric mean, about 632.5, lies halfway on a logarithmic scale and so falls near 0.
  const int32_t middle = DoubleToControlValueLog(std::sqrt(20.0 * 20000.0), 20, 20000);
  EXPECT_NEAR(middle, 0, 2);
  EXPECT_NEAR(ControlValueToDoubleLog(middle, 20, 20000), std::sqrt(20.0 * 20000.0), 1e-3);
  EXPECT_EQ(DoubleToControlValueLog(5, 20, 20000), INT32_MIN);
  // Zero and negative numbers give 0 instead of minus infinity or NaN.
  EXPECT_EQ(SafeLog(0), 0);
  EXPECT_EQ(SafeLog(-2), 0);
}

TEST(ControlValueMappingTest, PiecewiseScales) {
  // Two segments: 0..10 over the first quarter, 10..100 over the rest.
  const double breakpoints[] = {0, 10, 100};
  const double weights[] = {0.25, 0.75};
  EXPECT_EQ(DoubleToControlValuePiecewise(0, breakpoints, weights, 2), INT32_MIN);
  EXPECT_EQ(DoubleToControlValuePiecewise(100, breakpoints, weights, 2), INT32_MAX);
  EXPECT_EQ(DoubleToControlValuePiecewise(500, breakpoints, weights, 2), INT32_MAX);
  const int32_t atTen = DoubleToControlValuePiecewise(10, breakpoints, weights, 2);
  // A quarter of 2^32 above INT32_MIN: -2147483648 + 1073741824.
  EXPECT_NEAR(atTen, -1073741824, 2);
  EXPECT_NEAR(ControlValueToDoublePiecewise(atTen, breakpoints, weights, 2), 10, 1e-6);
  EXPECT_NEAR(ControlValueToDoublePiecewise(INT32_MIN, breakpoints, weights, 2), 0, 1e-9);
  // Half the travel is 0.25 past the first segment, a third of the second's 0.75, so 10 + 90 / 3 =
  // 40.
  EXPECT_NEAR(ControlValueToDoublePiecewise(0, breakpoints, weights, 2), 40, 1e-6);
  EXPECT_NEAR(ControlValueToDoublePiecewise(INT32_MAX, breakpoints, weights, 2), 100, 1e-6);
}

TEST(ControlValueMappingTest, QuantizeToStep) {
  // Steps count from the lower bound of their segment: 3.3 is 4.6 steps of 0.5 above 1, rounded to
  // 5, which gives 3.5. Numbers outside the bounds stay as they are.
  const double bounds[] = {0, 1, 10};
  const double steps[] = {0.1, 0.5};
  struct Case {
    double x, expected;
  } cases[] = {{0.26, 0.3}, {3.3, 3.5}, {3.2, 3.0}, {12, 12}, {-1, -1}};
  for (const Case& c : cases) {
    double x = c.x;
    QuantizeToStep(x, bounds, steps, 2);
    EXPECT_NEAR(x, c.expected, 1e-12) << c.x;
  }
}

}  // namespace
