/*
 * Converts single numbers between levels, fixed-point samples, reals and byte orders, with no
 * state kept between calls.
 */
#include "host/library/utilities/SampleConversions.h"

#include <cmath>

namespace {
const double kSilenceDecibels = -144.0;
}

double AmplitudeToDecibels(double amplitude) {
  if (amplitude == 0) return kSilenceDecibels;
  const double decibels = 20.0 * std::log10(amplitude);
  // Negative amplitudes (and NaN) have no level: they count as silence.
  return decibels >= kSilenceDecibels ? decibels : kSilenceDecibels;
}

double DecibelsToAmplitude(double decibels) { return std::pow(10.0, decibels / 20.0); }

double Fixed24ToDouble(int32_t sample) {
  // The clamp keeps results from -1 up to just below 1, whatever the upper bits hold.
  if (sample < -8388608) sample = -8388608;
  if (sample > 8388607) sample = 8388607;
  return sample * (1.0 / 8388608.0);
}

int32_t DoubleToFixed24(double value) {
  // The factor is 8388607, so 1.0 gives the largest 24-bit sample and -1.0 gives -8388607.
  const double scaled = value * 8388607.0;
  if (!(scaled > -2147483648.0)) return scaled < 0 ? INT32_MIN : 0;  // below the range, or NaN
  if (scaled >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(scaled);
}

double FixedToDouble(int32_t value) { return value / 65536.0; }

// Halves go upward, also below zero: -1.5 gives -1.
int32_t FixedToRoundedInt(int32_t value) { return static_cast<int32_t>(std::floor(FixedToDouble(value) + 0.5)); }

uint32_t SwapBytes32(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

uint64_t ReadBigEndian64(uint32_t firstWord, uint32_t secondWord) {
  // The first word holds the upper half; the swaps assume a little-endian processor.
  return (static_cast<uint64_t>(SwapBytes32(firstWord)) << 32) | SwapBytes32(secondWord);
}
