#include "host/adapter/render/AudioBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using PolluxExt::RTASPlugin::IsSilentBlock;
using PolluxExt::RTASPlugin::PassThroughAudio;

TEST(AudioBlock, SilenceEndsJustAboveTheThreshold) {
  struct Case {
    float sample;
    int32_t at;
    bool silent;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 0, true},
                                         {0.99e-10f, 5, true},  // 1e-10f itself lies just above 1e-10
                                         {-0.99e-10f, 31, true},
                                         {1.1e-10f, 6, false},
                                         {-1.1e-10f, 30, false},  // in the last, shorter step
                                         {0.5f, 0, false}}) {
    std::vector<float> left(31, 0.0f), right(31, 0.0f);
    right[static_cast<size_t>(c.at < 31 ? c.at : 30)] = c.sample;
    const float* channels[] = {left.data(), right.data()};
    EXPECT_EQ(IsSilentBlock(channels, 2, 31), c.silent) << c.sample << " at " << c.at;
    // Only the channels named are looked at.
    EXPECT_TRUE(IsSilentBlock(channels, 1, 31));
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

}  // namespace
