#include "host/adapter/render/AudioBlock.h"

#include <cmath>
#include <cstring>

namespace PolluxExt {
namespace RTASPlugin {

bool IsSilentBlock(const float* const* channels, int32_t channelCount, int32_t n) {
  for (int32_t c = 0; c < channelCount; ++c) {
    const float* samples = channels[c];
    int32_t k = 0;
    // Four samples a step, then the rest.
    for (; k + 4 <= n; k += 4) {
      if (std::fabs(static_cast<double>(samples[k])) > kSilenceThreshold ||
          std::fabs(static_cast<double>(samples[k + 1])) > kSilenceThreshold ||
          std::fabs(static_cast<double>(samples[k + 2])) > kSilenceThreshold ||
          std::fabs(static_cast<double>(samples[k + 3])) > kSilenceThreshold)
        return false;
    }
    for (; k < n; ++k) {
      if (std::fabs(static_cast<double>(samples[k])) > kSilenceThreshold) return false;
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
      std::memmove(outputs[j], inputs[j], bytes);
    } else {
      std::memset(outputs[j], 0, bytes);
    }
  }
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
