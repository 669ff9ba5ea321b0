// Decibel, fixed-point sample and byte-order conversions.
#pragma once

#include <cstdint>

// -144 dB for silence and never below it; 20 log10(x) otherwise.
double AmplitudeToDecibels(double amplitude);
double DecibelsToAmplitude(double decibels);

// Signed 24-bit samples: n clamped to -8388608..8388607, scaled by 1/8388608;
// the reverse scales by 8388607 and truncates (saturating for reals outside
// -1..1).
double Fixed24ToDouble(int32_t sample);
int32_t DoubleToFixed24(double value);

// The host's 16.16 fixed-point numbers.
double FixedToDouble(int32_t value);
int32_t FixedToRoundedInt(int32_t value);

uint32_t SwapBytes32(uint32_t value);
// A big-endian 64-bit value seen as two native 32-bit words.
uint64_t ReadBigEndian64(uint32_t firstWord, uint32_t secondWord);
