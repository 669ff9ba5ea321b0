// Peak envelope followers: one level per channel that rises with the
// magnitude of the signal, stays for a number of samples after it stopped
// rising and then decays exponentially towards the current magnitude.
//
// Times are in samples (the owner converts seconds with its sample rate). A
// time T gives the per-sample coefficient 10^(-1/T): the distance between
// the level and its target shrinks by 20 dB every T samples; a time of 0 is
// an instant move. The arithmetic is in single precision and a level that
// falls into the denormal range is stored as +0.
//
// Owners read and write the public fields directly: a meter reads the
// levels, a reset clears levels and hold counters. The memory variant adds a
// per-channel maximum that its owner raises and clears itself.
//
// Calling order: construct with the channel count, Setup, then Process once
// per frame. Process never allocates.
#pragma once

#include <cmath>

#include "core/containers/DynamicVector.h"
#include "dsp/algorithms/Denormals.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TPeakEnvelopeFollower {
 public:
  typedef Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier<T>> CLevels;
  typedef Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier<int>> CCounters;

  // Every coefficient, time, counter and level 0; a count below 0 counts as 0.
  explicit TPeakEnvelopeFollower(int channelCount)
      : holdCounters(channelCount > 0 ? channelCount : 0),
        envelopes(channelCount > 0 ? channelCount : 0),
        channels(channelCount > 0 ? channelCount : 0) {
    for (int i = 0; i < channels; ++i) {
      holdCounters[i] = 0;
      envelopes[i] = T(0);
    }
  }
  TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
  TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
  virtual ~TPeakEnvelopeFollower() {}

  // Attack and release times in samples (0: instant), the hold in samples.
  // Levels and counters stay as they are.
  void Setup(double attackSamples, int hold, double release) {
    holdSamples = hold;
    releaseSamples = int(release);
    releaseCoefficient = Coefficient(release);
    attackCoefficient = Coefficient(attackSamples);
  }

  // One value per channel, frame[0 ... channels - 1]. A rising magnitude
  // restarts the hold and moves the level at the attack rate; otherwise the
  // level stays while the hold lasts, then moves at the release rate. (The
  // three outcomes are computed and one is chosen, which spares the
  // unpredictable branch of a signal that rises and falls.)
  void Process(const T* frame) {
    T* levels = envelopes.GetData();
    int* counters = holdCounters.GetData();
    for (int i = 0; i < channels; ++i) {
      const T a = std::fabs(frame[i]);
      const T level = levels[i];
      const int counter = counters[i];
      const T risen = (level - a) * attackCoefficient + a;
      const T released = (level - a) * releaseCoefficient + a;
      const bool rising = a > level;
      const bool holding = counter < holdSamples;
      counters[i] = rising ? 0 : holding ? counter + 1 : counter;
      levels[i] = FlushDenormal(rising ? risen : holding ? level : released);
    }
  }

  // 10^(-1/samples), 0 for a time of 0.
  static T Coefficient(double samples) {
    static const double k = -std::log(10.0);
    return samples == 0.0 ? T(0) : T(std::exp(k / samples));
  }

  T releaseCoefficient = T(0);
  T attackCoefficient = T(0);
  int holdSamples = 0;
  // The release time truncated to whole samples, for the owner's tail.
  int releaseSamples = 0;
  // Samples since each channel's level last rose.
  CCounters holdCounters;
  // Each channel's level, a linear magnitude.
  CLevels envelopes;
  int channels;
};

// A follower with a per-channel memory of the highest level, which its owner
// raises and clears (the follower never touches it).
template <class T, class Follower = TPeakEnvelopeFollower<T>>
class TMemPeakEnvelopeFollower : public Follower {
 public:
  explicit TMemPeakEnvelopeFollower(int channelCount) : Follower(channelCount), maxima(this->channels) {
    for (int i = 0; i < this->channels; ++i) maxima[i] = T(0);
  }
  TMemPeakEnvelopeFollower(const TMemPeakEnvelopeFollower&) = default;
  TMemPeakEnvelopeFollower& operator=(const TMemPeakEnvelopeFollower&) = default;

  typename Follower::CLevels maxima;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
