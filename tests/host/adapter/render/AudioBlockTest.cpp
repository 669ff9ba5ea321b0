#include "host/adapter/render/AudioBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using PolluxExt::RTASPlugin::IsSilentBlock;
using PolluxExt::RTASPlugin::PassThroughAudio;
using PolluxExt::RTASPlugin::PassThroughTestingSilence;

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

// The one pass writes what the pass-through writes and answers what the
// silence test answers, for every shape of block the render meets: channel
// counts that differ, lengths off the fast path, the loud sample anywhere,
// NaN beside it, and an output that is its own input's buffer; with the
// copy chosen for this processor and with the four-wide one that others take.
TEST(AudioBlock, OnePassEqualsTheTestAndThePassThrough) {
  using PolluxExt::RTASPlugin::AudioBlockDetail::copyWholeTesting;
  const auto chosen = copyWholeTesting;
  for (const auto copy : {chosen, &PolluxExt::RTASPlugin::AudioBlockDetail::CopyWholeTestingNarrow}) {
    copyWholeTesting = copy;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
      int32_t inputs, tested, outputs, n;
      bool inPlace;  // output 0 is input 0's buffer
    };
    for (const Case& c : std::vector<Case>{{2, 2, 2, 32, false},
                                           {2, 2, 2, 512, false},
                                           {2, 2, 2, 37, false},
                                           {2, 2, 2, 48, false},  // whole, but not in turns of 32
                                           {2, 2, 2, 3, false},
                                           {2, 1, 2, 32, false},  // a mono filter in a stereo insert
                                           {1, 1, 2, 32, false},  // an output with no input: silence
                                           {2, 2, 1, 48, false},  // a tested input with no output
                                           {2, 2, 2, 32, true},
                                           {2, 2, 2, 37, true}}) {
      for (int32_t loudAt = -1; loudAt < c.n; loudAt += (c.n > 40 ? 97 : 5)) {
        for (const int32_t loudChannel : {0, 1}) {
          if (loudChannel >= c.inputs) continue;
          std::vector<std::vector<float>> in(static_cast<size_t>(c.inputs), std::vector<float>(c.n, 0.5e-10f));
          if (loudAt >= 0) {
            // NaN in the same group of four and in the same lane of the
            // groups beside it.
            for (const int32_t away : {1, 4, 8, 12}) in[loudChannel][(loudAt + away) % c.n] = nan;
            in[loudChannel][loudAt] = -1.1e-10f;
          }
          std::vector<std::vector<float>> expected(static_cast<size_t>(c.outputs), std::vector<float>(c.n, 7.0f));
          std::vector<std::vector<float>> actual = expected;
          std::vector<const float*> inputs;
          for (auto& channel : in) inputs.push_back(channel.data());
          std::vector<float*> expectedOut, actualOut;
          for (auto& channel : expected) expectedOut.push_back(channel.data());
          for (auto& channel : actual) actualOut.push_back(channel.data());
          std::vector<std::vector<float>> inPlace = in;
          if (c.inPlace) {
            // Each side works on its own copy of the shared buffer.
            expectedOut[0] = inPlace[0].data();
            actualOut[0] = in[0].data();
          }

          const bool silentApart = IsSilentBlock(inputs.data(), c.tested, c.n);
          std::vector<const float*> expectedInputs = inputs;
          if (c.inPlace) expectedInputs[0] = inPlace[0].data();
          PassThroughAudio(expectedInputs.data(), c.inputs, expectedOut.data(), c.outputs, c.n);
          bool silent = !silentApart;
          ASSERT_TRUE(
              PassThroughTestingSilence(inputs.data(), c.inputs, c.tested, actualOut.data(), c.outputs, c.n, silent));
          const std::string where = "inputs " + std::to_string(c.inputs) + ", tested " + std::to_string(c.tested) +
                                    ", outputs " + std::to_string(c.outputs) + ", n " + std::to_string(c.n) +
                                    ", loud at " + std::to_string(loudAt) + " of channel " + std::to_string(loudChannel);
          EXPECT_EQ(silent, silentApart) << where;
          for (int32_t j = 0; j < c.outputs; ++j) {
            for (int32_t k = 0; k < c.n; ++k) {
              const float e = expectedOut[j][k], a = actualOut[j][k];
              ASSERT_TRUE(e == a || (std::isnan(e) && std::isnan(a))) << where << ": output " << j << " at " << k;
            }
          }
        }
      }
    }
  }
  copyWholeTesting = chosen;
}

// Writing an output before the block would change an input the test or the
// DSP object still reads: the one pass declines and writes nothing.
TEST(AudioBlock, OnePassDeclinesOutputsOverAnotherInput) {
  std::vector<float> shared(240, 0.0f);
  std::vector<float> apart(64, 9.0f);
  float* base = shared.data() + 64;
  struct Case {
    const char* what;
    float* output0;
    float* output1;
  };
  for (const Case& c : std::vector<Case>{{"output 0 is input 1", base + 80, apart.data()},
                                         {"output 1 overlaps input 0", apart.data(), base + 10},
                                         {"output 0 starts inside input 0", base + 3, apart.data() + 32},
                                         {"output 1 ends one sample into input 0", apart.data(), base - 31},
                                         {"output 0 starts on input 1's last sample", base + 111, apart.data()}}) {
    const float* inputs[] = {base, base + 80};
    float* outputs[] = {c.output0, c.output1};
    const std::vector<float> before = shared, beforeApart = apart;
    bool silent = false;
    EXPECT_FALSE(PassThroughTestingSilence(inputs, 2, 2, outputs, 2, 32, silent)) << c.what;
    EXPECT_FALSE(silent) << c.what << ": left as it was";
    EXPECT_EQ(shared, before) << c.what;
    EXPECT_EQ(apart, beforeApart) << c.what;
  }
  // Outputs just touching the inputs' ends are apart: copied in the pass.
  {
    const float* inputs[] = {base, base + 80};
    float* outputs[] = {base - 32, base + 112};
    std::fill(shared.begin(), shared.end(), 0.0f);
    std::fill(base, base + 32, 0.25f);
    bool silent = true;
    EXPECT_TRUE(PassThroughTestingSilence(inputs, 2, 2, outputs, 2, 32, silent));
    EXPECT_FALSE(silent);
    EXPECT_EQ(std::vector<float>(base - 32, base), std::vector<float>(32, 0.25f));
    EXPECT_EQ(std::vector<float>(base + 112, base + 144), std::vector<float>(32, 0.0f));
    // Told apart by the usual block's copy itself, not left to the general one.
    for (const auto copy : {PolluxExt::RTASPlugin::AudioBlockDetail::copyWholeTesting,
                            &PolluxExt::RTASPlugin::AudioBlockDetail::CopyWholeTestingNarrow})
      EXPECT_EQ(copy(inputs, outputs, 2, 32), 1);
    std::fill(shared.begin(), shared.end(), 0.0f);
  }
  // Over an input the test does not read (beyond the tested ones), the pass
  // goes on: only the copies' order matters there, and it is kept.
  const float* inputs[] = {base, base + 80};
  float* outputs[] = {apart.data(), base + 80};
  bool silent = false;
  EXPECT_TRUE(PassThroughTestingSilence(inputs, 2, 1, outputs, 2, 32, silent));
  EXPECT_TRUE(silent);
}

}  // namespace
