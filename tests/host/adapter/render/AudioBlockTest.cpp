#include "host/adapter/render/AudioBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using PolluxExt::RTASPlugin::IsSilentBlock;
using PolluxExt::RTASPlugin::PassThroughAudio;

TEST(AudioBlock, SilenceEndsJustAboveTheThreshold) {
  struct Case {
    float sample;
    int32_t at;
    bool silent;
    int32_t length;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  for (const Case& c : std::vector<Case>{{0.0f, 0, true, 31},
                                         {0.99e-10f, 5, true, 31},  // 1e-10f itself lies just above 1e-10
                                         {-0.99e-10f, 31, true, 31},
                                         {1.1e-10f, 6, false, 31},
                                         {-1.1e-10f, 30, false, 31},  // in the last, shorter step
                                         {0.5f, 0, false, 31},
                                         {nan, 3, true, 31},  // never beyond the threshold
                                         {-infinity, 9, false, 31},
                                         // Longer blocks: past the first stretches, and in the tail.
                                         {1.1e-10f, 70, false, 100},
                                         {-0.5f, 99, false, 100},
                                         {0.99e-10f, 99, true, 100},
                                         {0.25f, 4095, false, 4096}}) {
    const size_t length = static_cast<size_t>(c.length);
    std::vector<float> left(length, 0.0f), right(length, 0.0f);
    right[std::min(static_cast<size_t>(c.at), length - 1)] = c.sample;
    const float* channels[] = {left.data(), right.data()};
    EXPECT_EQ(IsSilentBlock(channels, 2, c.length), c.silent) << c.sample << " at " << c.at << " of " << c.length;
    // Only the channels named are looked at.
    EXPECT_TRUE(IsSilentBlock(channels, 1, c.length));
  }
}

TEST(AudioBlock, NaNNeverHidesALouderSample) {
  // Wherever the NaN lies against the louder sample, in the same group of four
  // or not, before or after it, the block is loud.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const int32_t length : {8, 32, 37}) {
    for (int32_t nanAt = 0; nanAt < length; nanAt += 3) {
      for (int32_t loudAt = 0; loudAt < length; loudAt += 5) {
        if (nanAt == loudAt) continue;
        std::vector<float> samples(static_cast<size_t>(length), 0.0f);
        samples[static_cast<size_t>(nanAt)] = nan;
        samples[static_cast<size_t>(loudAt)] = -1.1e-10f;
        const float* channels[] = {samples.data()};
        EXPECT_FALSE(IsSilentBlock(channels, 1, length)) << "NaN at " << nanAt << ", loud at " << loudAt;
      }
    }
  }
}

TEST(AudioBlock, PassThroughCopiesInputsAndSilencesTheRest) {
  std::vector<float> in0 = {1, 2, 3}, in1 = {4, 5, 6}, out0(3, 9), out1(3, 9), out2(3, 9);
  const float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data(), out2.data()};
  PassThroughAudio(inputs, 2, outputs, 3, 3);
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, in1);
  EXPECT_EQ(out2, (std::vector<float>{0, 0, 0}));

  // The host may hand the same buffer in and out.
  float* same[] = {in0.data()};
  PassThroughAudio(inputs, 1, same, 1, 3);
  EXPECT_EQ(in0, (std::vector<float>{1, 2, 3}));
}

TEST(AudioBlock, PassThroughCopiesWholeBlocksAndOverlappingBuffers) {
  std::vector<float> in(37), out(37, 9.0f);
  for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<float>(k + 1);
  const float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  PassThroughAudio(inputs, 1, outputs, 1, 37);
  EXPECT_EQ(out, in);

  // Output starting a few samples into the input or before it, on a block of
  // one stretch and on a longer one: as if copied whole first.
  for (const int32_t n : {32, 37}) {
    for (const int shift : {2, -3, 31, -31}) {
      const std::vector<float> source(in.begin(), in.begin() + n);
      std::vector<float> shared(static_cast<size_t>(n + 80), 0.0f);
      float* base = shared.data() + 40;
      std::copy(source.begin(), source.end(), base);
      const float* from[] = {base};
      float* to[] = {base + shift};
      PassThroughAudio(from, 1, to, 1, n);
      EXPECT_EQ(std::vector<float>(base + shift, base + shift + n), source) << n << " shifted " << shift;
    }
  }
}

}  // namespace
