/*
 * Feeds short sample sequences to the peak follower and compares its level after each frame with
 * values worked out by hand. Process takes one frame, a value per channel, and updates the level
 * and hold counter of each channel, so results depend on the samples before. Setup turns attack
 * and release times, given in samples, into coefficients that multiply the remaining gap. Further
 * tests cover release over longer times, levels that become too small, and copies.
 */
#include "dsp/algorithms/PeakEnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using Pollux::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower;
using Pollux::Audio::DSP::Algorithm::TPeakEnvelopeFollower;

namespace {

typedef TPeakEnvelopeFollower<float> CFollower;

// The levels of a one-channel follower after each sample.
std::vector<float> Levels(CFollower& follower, const std::vector<float>& samples) {
  // The follower keeps its state between calls, so the cases below each start from a new one.
  std::vector<float> levels;
  for (float x : samples) {
    follower.Process(&x);
    levels.push_back(follower.envelopes[0]);
  }
  return levels;
}

}  // namespace

TEST(PeakEnvelopeFollower, RisesHoldsAndReleasesAsSetUp) {
  // A coefficient is 10^(-1/t), so t samples shrink a gap to a tenth: r4 is about 0.562 and a2
  // about 0.316.
  const float r4 = CFollower::Coefficient(4.0);  // release of 4 samples
  const float a2 = CFollower::Coefficient(2.0);  // attack of 2 samples
  struct CCase {
    const char* what;
    double attack;
    int hold;
    double release;
    std::vector<float> samples;
    std::vector<float> levels;
  };
  // The levels are compared exactly, so the expected values must be computed in float and in the
  // follower's order of operations. For attack 2 the level goes 0, 0.684, 0.9: two samples leave a
  // tenth of the gap.
  const CCase cases[] = {
      {"attack 0 jumps to the magnitude", 0, 0, 4, {-0.5f, 0.8f}, {0.5f, 0.8f}},
      {"attack 2 closes 20 dB of the gap per 2 samples", 2, 0, 0, {1.0f, 1.0f}, {1.0f - a2, ((1.0f - a2) - 1.0f) * a2 + 1.0f}},
      {"hold 0 decays at once", 0, 0, 4, {1.0f, 0.0f, 0.0f}, {1.0f, r4, r4 * r4}},
      {"hold 3 keeps the level 3 samples, then decays",
       0,
       3,
       4,
       {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       {1.0f, 1.0f, 1.0f, 1.0f, r4, r4 * r4}},
      {"decay goes towards the current magnitude", 0, 0, 4, {1.0f, 0.5f}, {1.0f, (1.0f - 0.5f) * r4 + 0.5f}},
      {"release 0 drops to the magnitude after the hold", 0, 2, 0, {1.0f, 0.25f, 0.25f, 0.25f}, {1, 1, 1, 0.25f}},
      {"a sample equal to the level does not restart the hold",
       0,
       2,
       0,
       {0.5f, 0.5f, 0.5f, 0.0f, 0.0f},
       {0.5f, 0.5f, 0.5f, 0.0f, 0.0f}},
  };
  // In the last case the hold of 2 runs out during the two repeated 0.5 samples, so the first 0
  // drops the level at once. A restarted hold would have kept 0.5 for two more samples.
  for (const CCase& c : cases) {
    CFollower follower(1);
    follower.Setup(c.attack, c.hold, c.release);
    EXPECT_EQ(Levels(follower, c.samples), c.levels) << c.what;
  }
}

TEST(PeakEnvelopeFollower, ReleaseTimeFallsTwentyDecibelsPerPeriod) {
  for (int t : {10, 100, 256}) {
    CFollower follower(2);
    follower.Setup(0.0, 0, double(t));
    EXPECT_EQ(follower.releaseSamples, t);
    EXPECT_EQ(follower.attackCoefficient, 0.0f);
    // The second channel starts from -1 and must decay just like the first, since only magnitudes
    // count.
    const float start[2] = {1.0f, -1.0f};
    follower.Process(start);
    const float silence[2] = {0.0f, 0.0f};
    for (int i = 0; i < t; ++i) follower.Process(silence);
    EXPECT_NEAR(follower.envelopes[0], 0.1, 1e-6) << t;
    EXPECT_NEAR(follower.envelopes[1], 0.1, 1e-6) << t;
    for (int i = 0; i < t; ++i) follower.Process(silence);
    EXPECT_NEAR(follower.envelopes[0], 0.01, 1e-6) << t;
  }
  // A fractional release time keeps its coefficient; the whole samples are
  // what owners read.
  CFollower fractional(1);
  fractional.Setup(0.0, 0, 2.9);
  EXPECT_EQ(fractional.releaseSamples, 2);
  // 10^(-1/2.9) is about 0.452; the truncated 2 samples would give 0.316.
  EXPECT_FLOAT_EQ(fractional.releaseCoefficient, float(std::pow(10.0, -1.0 / 2.9)));
}

TEST(PeakEnvelopeFollower, LevelsDecayingIntoDenormalsBecomeZero) {
  CFollower follower(1);
  follower.Setup(0.0, 0, 1.0);  // a tenth per sample
  const float small = 4.0f * FLT_MIN;
  follower.Process(&small);
  const float silence = 0.0f;
  follower.Process(&silence);  // 0.4 FLT_MIN: denormal
  EXPECT_EQ(follower.envelopes[0], 0.0f);
  // EXPECT_EQ takes -0 and 0 as equal, so the sign is checked separately.
  EXPECT_FALSE(std::signbit(follower.envelopes[0]));
}

TEST(PeakEnvelopeFollower, CopiesCarryLevelsCountersAndMaxima) {
  TMemPeakEnvelopeFollower<float> follower(2);
  EXPECT_EQ(follower.channels, 2);
  EXPECT_EQ(follower.maxima[0], 0.0f);
  EXPECT_EQ(follower.maxima[1], 0.0f);
  // With a hold of 5, one silent frame only raises the counter to 1 and the level stays exactly
  // 0.75.
  follower.Setup(0.0, 5, 10.0);
  const float frame[2] = {0.25f, 0.75f};
  follower.Process(frame);
  const float silence[2] = {0.0f, 0.0f};
  follower.Process(silence);
  // The follower leaves the maxima to its owner.
  EXPECT_EQ(follower.maxima[1], 0.0f);
  follower.maxima[1] = 0.75f;

  TMemPeakEnvelopeFollower<float> copy(follower);
  EXPECT_EQ(copy.envelopes[1], 0.75f);
  EXPECT_EQ(copy.holdCounters[1], 1);
  EXPECT_EQ(copy.maxima[1], 0.75f);
  EXPECT_EQ(copy.holdSamples, 5);
  EXPECT_EQ(copy.releaseCoefficient, follower.releaseCoefficient);
  // Advancing the copy must leave the source's counter at 1: the two share no arrays.
  copy.Process(silence);
  EXPECT_EQ(copy.holdCounters[1], 2);
  EXPECT_EQ(follower.holdCounters[1], 1);
}
