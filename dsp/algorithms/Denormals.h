// Denormal flushing for audio-rate recursions. The tests read the exponent
// field of the value itself, so they hold whatever floating-point mode the
// thread runs in (the host owns the audio thread's FPU state; nothing here
// changes it).
#pragma once

#include <cstdint>
#include <cstring>

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

// 0 when the upper ten bits of y's exponent field are all clear, that is
// |y| below 2^-1021 (denormals, zeros and the lowest normal octave); y
// otherwise. Keeping that margin above the denormal range means products of
// a flushed state with coefficients near 1 stay normal.
inline double FlushTiny(double y) {
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  if ((bits & 0x7FE0000000000000ull) == 0) y = 0.0;
  return y;
}

// +0 for a float whose exponent field is zero (a zero of either sign or a
// denormal); y otherwise.
inline float FlushDenormal(float y) {
  std::uint32_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  if ((bits & 0x7F800000u) == 0) y = 0.0f;
  return y;
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
