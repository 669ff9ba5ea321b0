// The host keeps every control value as a signed 32-bit integer spanning the
// whole 32-bit range: -2147483648 is the bottom of the control's range,
// 2147483647 its top, and its position is (c + 2147483648) / 4294967295.
// These map control values to and from the plug-in's own ranges. They
// allocate nothing. An empty range (minimum equal to maximum) maps every
// value to the bottom of the control range and back to the minimum.
#pragma once

#include <cstdint>

enum : int32_t { kControlValueBottom = INT32_MIN, kControlValueTop = INT32_MAX };

// Whole-number ranges: the nearest whole number, and back with the number
// clamped into the range first.
int32_t ControlValueToInt(int32_t value, int32_t minimum, int32_t maximum);
int32_t IntToControlValue(int32_t number, int32_t minimum, int32_t maximum);

// Real ranges; minimum may exceed maximum (a falling scale).
double ControlValueToDouble(int32_t value, double minimum, double maximum);
int32_t DoubleToControlValue(double real, double minimum, double maximum);

// Logarithmic scales over positive ranges.
double ControlValueToDoubleLog(int32_t value, double minimum, double maximum);
int32_t DoubleToControlValueLog(double real, double minimum, double maximum);
// Natural logarithm; 0 for x <= 0.
double SafeLog(double x);

// Piecewise-linear scales of n segments: breakpoints (values) b[0..n] and
// segment weights w[0..n-1], segment i covering the part w[i] of the range.
int32_t DoubleToControlValuePiecewise(double real, const double* breakpoints, const double* weights, int n);
double ControlValueToDoublePiecewise(int32_t value, const double* values, const double* weights, int n);

// In the first interval i with bounds[i] <= x < bounds[i + 1] (i < n), x
// becomes the nearest multiple of steps[i]. Zero steps leave x as it is.
void QuantizeToStep(double& x, const double* bounds, const double* steps, int n);
