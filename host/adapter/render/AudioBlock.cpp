#include "host/adapter/render/AudioBlock.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace PolluxExt {
namespace RTASPlugin {

namespace {

// The largest float not beyond the threshold: a float sample lies beyond the
// threshold exactly when its magnitude exceeds this (NaN never does).
float FloatThreshold() {
  float threshold = static_cast<float>(kSilenceThreshold);
  if (static_cast<double>(threshold) > kSilenceThreshold) threshold = std::nextafter(threshold, 0.0f);
  return threshold;
}

const float kFloatThreshold = FloatThreshold();
constexpr int32_t kStretch = 32;

// Whether a sample of the n lies beyond the threshold (a NaN never does),
// with every sample looked at, four at a time where the processor compares
// four floats at once.
inline bool AnyBeyond(const float* samples, int32_t n) {
  const float threshold = kFloatThreshold;
  int32_t k = 0;
  bool beyond = false;
#if defined(__SSE2__) || defined(_M_X64)
  // The largest magnitude, as two running maxima compared once at the end. A
  // NaN sample is passed over: the maximum of a NaN and another value is the
  // other value when the NaN comes first.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  for (; k + 8 <= n; k += 8) {
    even = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k), magnitude), even);
    odd = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k + 4), magnitude), odd);
  }
  if (k + 4 <= n) {
    even = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k), magnitude), even);
    k += 4;
  }
  beyond = _mm_movemask_ps(_mm_cmpgt_ps(_mm_max_ps(even, odd), _mm_set1_ps(threshold))) != 0;
#endif
  for (; k < n; ++k) {
    if (std::fabs(samples[k]) > threshold) beyond = true;
  }
  return beyond;
}

// Copies n samples to a buffer apart from them; a block of one stretch
// without a library call.
inline void CopySamples(const float* from, float* to, int32_t n) {
#if defined(__SSE2__) || defined(_M_X64)
  if (n == kStretch) {
    for (int32_t k = 0; k < kStretch; k += 4) _mm_storeu_ps(to + k, _mm_loadu_ps(from + k));
    return;
  }
#endif
  std::memcpy(to, from, sizeof(float) * static_cast<size_t>(n));
}

}  // namespace

bool IsSilentBlock(const float* const* channels, int32_t channelCount, int32_t n) {
  for (int32_t c = 0; c < channelCount; ++c) {
    const float* samples = channels[c];
    int32_t k = 0;
    // A stretch of fixed length at a time, so that a loud block is told early.
    for (; k + kStretch <= n; k += kStretch) {
      if (AnyBeyond(samples + k, kStretch)) return false;
    }
    if (k < n && AnyBeyond(samples + k, n - k)) return false;
  }
  return true;
}

void PassThroughAudio(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                      int32_t n) {
  if (n <= 0) return;
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  for (int32_t j = 0; j < outputCount; ++j) {
    if (j < inputCount) {
      const float* from = inputs[j];
      float* to = outputs[j];
      if (to == from) continue;
      // Buffers apart are copied in place; overlapping ones as if copied whole first.
      const uintptr_t distance = reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from);
      if (distance + (bytes - 1) < 2 * bytes - 1)
        std::memmove(to, from, bytes);
      else
        CopySamples(from, to, n);
    } else {
      std::memset(outputs[j], 0, bytes);
    }
  }
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
