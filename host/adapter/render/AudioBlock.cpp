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

// Whether a sample of the n lies beyond the threshold (a NaN never does).
// Every sample of the stretch is looked at, four at a time where the
// processor compares four floats at once.
inline bool AnyBeyond(const float* samples, int32_t n) {
  const float threshold = kFloatThreshold;
  int32_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128 limit = _mm_set1_ps(threshold);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 beyond = _mm_setzero_ps();
  for (; k + 4 <= n; k += 4)
    beyond = _mm_or_ps(beyond, _mm_cmpgt_ps(_mm_and_ps(_mm_loadu_ps(samples + k), magnitude), limit));
  if (_mm_movemask_ps(beyond) != 0) return true;
#endif
  for (; k < n; ++k) {
    if (std::fabs(samples[k]) > threshold) return true;
  }
  return false;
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
    if (AnyBeyond(samples + k, n - k)) return false;
  }
  return true;
}

void PassThroughAudio(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                      int32_t n) {
  if (n <= 0) return;
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  for (int32_t j = 0; j < outputCount; ++j) {
    if (j < inputCount) {
      if (outputs[j] != inputs[j]) std::memmove(outputs[j], inputs[j], bytes);
    } else {
      std::memset(outputs[j], 0, bytes);
    }
  }
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
