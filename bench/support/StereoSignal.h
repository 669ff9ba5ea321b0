// One second of a stereo test signal at 44100 Hz: two sines that cross zero
// often, made once and shared.
#pragma once

#include <cmath>
#include <vector>

namespace Bench {

constexpr double kSignalRate = 44100.0;
constexpr int kSignalLength = 44100;

struct CStereoSignal {
  CStereoSignal() : left(kSignalLength), right(kSignalLength) {
    for (int t = 0; t < kSignalLength; ++t) {
      left[std::size_t(t)] = float(0.8 * std::sin(2.0 * M_PI * 220.0 * t / kSignalRate));
      right[std::size_t(t)] = float(0.5 * std::sin(2.0 * M_PI * 331.0 * t / kSignalRate + 1.0));
    }
  }
  std::vector<float> left;
  std::vector<float> right;
};

inline const CStereoSignal& StereoSignal() {
  static const CStereoSignal s_signal;
  return s_signal;
}

}  // namespace Bench
