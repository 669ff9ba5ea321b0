#include "host/adapter/render/AudioBlock.h"

#include <cmath>
#include <cstring>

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
constexpr int32_t kStep = 8;

}  // namespace

bool IsSilentBlock(const float* const* channels, int32_t channelCount, int32_t n) {
  for (int32_t c = 0; c < channelCount; ++c) {
    const float* samples = channels[c];
    int32_t k = 0;
    // Eight samples a step, their largest magnitude compared once; then the rest.
    for (; k + kStep <= n; k += kStep) {
      float largest = 0.0f;
      for (int32_t i = 0; i < kStep; ++i) {
        const float magnitude = std::fabs(samples[k + i]);
        largest = magnitude > largest ? magnitude : largest;
      }
      if (largest > kFloatThreshold) return false;
    }
    for (; k < n; ++k) {
      if (std::fabs(samples[k]) > kFloatThreshold) return false;
    }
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
