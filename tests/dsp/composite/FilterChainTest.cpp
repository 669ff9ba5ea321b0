/*
 * Checks how a chain of filters passes a signal through a host's input and output buffers. The
 * first member that produces output reads the host input and writes the output buffers, and the
 * members after it work on those in place, while members without outputs only listen. Expected
 * samples are worked out from small gains and offsets, and the members' recorded input pointers
 * show which buffer each one was given. Output buffers are mostly filled with 9.0 beforehand, so
 * that a sample nobody wrote stands out. Chains are initialized and given their input values
 * before they process.
 */
#include "dsp/composite/FilterChain.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "tests/dsp/support/MemberFilter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::CMemberFilter;
using TestSupport::InitializeFilter;
using TestSupport::MakeBlock;
using TestSupport::UpdateInputsWithDefaults;

namespace {

// The tests pass the returned pointer to AddFilter and never delete it themselves. They may go on
// reading the member's records for as long as the chain lives.
CMemberFilter* Member(int inputs, int outputs, double gain = 1.0) { return new CMemberFilter(inputs, outputs, gain); }

}  // namespace

// Both sums stop at the largest int instead of overflowing: that value plus 1 stays that value.
// Ordinary values simply add up, 32 + 64 = 96, and a chain without members reports 0. No
// initialization is needed before asking.
TEST(FilterChain, LatencyAndTailAreTheMembersSums) {
  const int most = std::numeric_limits<int>::max();
  const struct {
    std::vector<int> latencies;
    std::vector<int> tails;
    int latency;
    int tail;
  } cases[] = {{{32, 64}, {100, 0}, 96, 100}, {{}, {}, 0, 0}, {{most, 1}, {most, most}, most, most}};
  for (const auto& c : cases) {
    CFilterChain chain(2);
    for (std::size_t m = 0; m < c.latencies.size(); ++m) {
      CMemberFilter* member = Member(1, 1);
      member->SetLatency(c.latencies[m]);
      member->SetTailLength(c.tails[m]);
      chain.AddFilter(member, true);
    }
    EXPECT_EQ(chain.GetLatency(), c.latency);
    EXPECT_EQ(chain.GetTailLength(), c.tail);
  }
}

// An analyser has no outputs, so it does not count as the first producer. The processor behind it
// must still read the host input, because the output buffers hold nothing useful yet. The host
// input itself has to stay unchanged.
TEST(FilterChain, AnAnalyserBeforeTheProcessorSeesTheHostInput) {
  CMemberFilter* analyser = Member(2, 0);
  CMemberFilter* processor = Member(2, 2, 2.0);
  CFilterChain chain(2);
  chain.AddFilter(analyser, true);
  chain.AddFilter(processor, true);
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);

  CChannelBuffers in(2, 16, 0.25f), out(2, 16, 9.0f);
  // One sample that differs on the second channel shows that channels are not mixed up: 0.5 * 2 =
  // 1.0 there, against 0.25 * 2 = 0.5 elsewhere.
  in.At(1, 0) = 0.5f;
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 16));
  EXPECT_EQ(analyser->lastInput, in.Channel(0).data());
  EXPECT_EQ(processor->lastInput, in.Channel(0).data());
  EXPECT_FLOAT_EQ(out.At(0, 15), 0.5f);
  EXPECT_FLOAT_EQ(out.At(1, 0), 1.0f);
  EXPECT_EQ(in.At(0, 15), 0.25f);
}

// The first member turns 0.25 into 0.5 in the output buffers, the analyser reads 0.5 from there,
// and the last adds its offset of 0.5 to reach 1.0.
TEST(FilterChain, LaterMembersWorkOnTheOutputsInPlace) {
  CMemberFilter* first = Member(2, 2, 2.0);
  CMemberFilter* analyser = Member(2, 0);
  CMemberFilter* last = Member(2, 2);
  CFilterChain chain(3);
  chain.AddFilter(first, true);
  chain.AddFilter(analyser, true);
  chain.AddFilter(last, true);
  // Acts on the member added last, by that member's own parameter index, so it has to follow the
  // AddFilter it is meant for. The parameter need not be mapped.
  chain.SetParamValue(1, 0.5);  // "Offset"
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);

  CChannelBuffers in(2, 16, 0.25f), out(2, 16, 9.0f);
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 16));
  EXPECT_EQ(analyser->lastInput, out.Channel(0).data());
  EXPECT_EQ(analyser->lastInputSample, 0.5f);
  EXPECT_EQ(last->lastInput, out.Channel(0).data());
  EXPECT_FLOAT_EQ(out.At(1, 3), 1.0f);
}

// The first member writes only channel 0, yet the second reads both. The chain has to copy the
// input to channel 1, or the stale 9.0 would be heard there. Channel 0 gives 0.25 * 3 = 0.75.
TEST(FilterChain, ANarrowFirstProducerLeavesTheInputOnTheOtherChannels) {
  CFilterChain chain(2);
  chain.AddFilter(Member(2, 1, 3.0), true);
  chain.AddFilter(Member(2, 2), true);  // passes both channels on unchanged
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);

  CChannelBuffers in(2, 16, 0.5f), out(2, 16, 9.0f);
  in.Fill(0.25f);
  in.At(1, 4) = -0.75f;
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 16));
  EXPECT_FLOAT_EQ(out.At(0, 0), 0.75f);
  EXPECT_EQ(out.At(1, 0), 0.25f);
  EXPECT_EQ(out.At(1, 4), -0.75f);
}

// A member whose tail still sounds turns silence into audio, so the members after it must be
// processed normally: the offset gives 0.25 and the second member doubles it to 0.5. The return
// value tells whether the chain's output sounds.
TEST(FilterChain, OnSilenceASoundingMemberFeedsTheLaterOnesAsAudio) {
  CMemberFilter* ringing = Member(2, 2);
  ringing->SetTailLength(64);
  CMemberFilter* second = Member(2, 2, 2.0);
  CFilterChain chain(2);
  chain.AddFilter(ringing, true);
  chain.SetParamValue(1, 0.25);  // sounds on silence while its tail lasts
  chain.AddFilter(second, true);
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);

  CChannelBuffers silent(2, 16, 0.0f), out(2, 16, 9.0f);
  // Taken as a baseline, so the check below counts only the block processed here.
  const int processed = second->processCount;
  EXPECT_TRUE(chain.ProcessSilentInput(MakeBlock(&silent.Streams(), &out.Streams(), 16)));
  EXPECT_EQ(second->processCount, processed + 1);
  EXPECT_EQ(second->lastInput, out.Channel(0).data());
  EXPECT_EQ(second->lastInputSample, 0.25f);
  EXPECT_FLOAT_EQ(out.At(1, 15), 0.5f);

  // Once the tail has run out, every member takes its silence path.
  for (int block = 0; block < 4; ++block) chain.ProcessSilentInput(MakeBlock(&silent.Streams(), &out.Streams(), 16));
  // Five blocks of 16 samples, 80 in all, have gone by, more than the tail of 64. Filling the
  // buffers again shows that the silent path writes zeros itself and does not merely return false.
  out.Fill(9.0f);
  EXPECT_FALSE(chain.ProcessSilentInput(MakeBlock(&silent.Streams(), &out.Streams(), 16)));
  EXPECT_EQ(out.At(0, 0), 0.0f);
}

// Channel 1 is not written by the sounding member, but the next one reads it. It must hold zeros
// by then, as the 9.0 in the buffer would otherwise pass straight through.
TEST(FilterChain, ANarrowProducerSoundingOnSilenceLeavesSilenceOnTheOtherChannels) {
  CMemberFilter* ringing = Member(2, 1);
  ringing->SetTailLength(64);
  CFilterChain chain(2);
  chain.AddFilter(ringing, true);
  chain.SetParamValue(1, 0.25);
  chain.AddFilter(Member(2, 2), true);
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);

  // Left in the output buffers from an earlier block, never to be heard.
  CChannelBuffers silent(2, 16, 0.0f), out(2, 16, 9.0f);
  EXPECT_TRUE(chain.ProcessSilentInput(MakeBlock(&silent.Streams(), &out.Streams(), 16)));
  EXPECT_EQ(out.At(0, 0), 0.25f);
  EXPECT_EQ(out.At(1, 0), 0.0f);
}

// With no members the output buffers are left as they were, neither copied from the input nor
// cleared, and silence is reported as silent.
TEST(FilterChain, WithoutMembersNothingHappens) {
  CFilterChain chain(0);
  InitializeFilter(chain);
  CChannelBuffers in(1, 8, 0.5f), out(1, 8, 9.0f);
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 8));
  EXPECT_FALSE(chain.ProcessSilentInput(MakeBlock(&in.Streams(), &out.Streams(), 8)));
  EXPECT_EQ(out.Channel(0), std::vector<float>(8, 9.0f));
  EXPECT_EQ(chain.GetLatency(), 0);
  EXPECT_EQ(chain.GetTailLength(), 0);
}

// A bypassed member with latency still delays its signal, so the chain's timing does not change.
// What it delays is its own input, already doubled by the first member, and the gain of 3 must not
// show. Since input and output share a buffer here, the input has to be stored before it is
// overwritten. The ramp 1 to 16 comes out as four zeros, then 2, 4, 6 and so on: sample 4 is 2 *
// 1.
TEST(FilterChain, ABypassedMemberInPlaceDelaysTheSignalItWasGiven) {
  CMemberFilter* delayed = Member(1, 1, 3.0);
  delayed->SetLatency(4);
  CFilterChain chain(2);
  chain.AddFilter(Member(1, 1, 2.0), true);
  chain.AddFilter(delayed, true);
  const int onOff = chain.AddBypassParam("On", true);
  chain.SetBypassFadeTime(0.01);  // shorter than the latency: fades over 4 samples
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);
  CInputValues(chain).Set(onOff, 0.0);

  CChannelBuffers in(1, 16, 0.0f), out(1, 16, 0.0f);
  // Three blocks of zeros let the fade into bypass finish and empty the delay before the ramp
  // starts.
  for (int block = 0; block < 3; ++block) chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 16));
  for (int i = 0; i < 16; ++i) in.At(0, i) = float(i + 1);
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 16));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.At(0, i), i < 4 ? 0.0f : 2.0f * float(i - 3)) << i;
}

// The clone has members and values of its own. Setting the original's gain to 4 gives 0.5 * 4 =
// 2.0 there, while the clone keeps the gain of 2 and gives 1.0. It is initialized separately
// before it processes.
TEST(FilterChain, AClonedChainRunsOnItsOwn) {
  CFilterChain chain(1);
  chain.AddFilter(Member(1, 1, 2.0), true);
  chain.MapInputParam(0);
  InitializeFilter(chain);
  std::unique_ptr<IFilter> clone(chain.Clone());
  ASSERT_NE(dynamic_cast<CFilterChain*>(clone.get()), nullptr);
  InitializeFilter(*clone);

  CInputValues(chain).Set(0, 4.0);
  CChannelBuffers in(1, 8, 0.5f), out(1, 8, 0.0f), cloneOut(1, 8, 0.0f);
  chain.Process(MakeBlock(&in.Streams(), &out.Streams(), 8));
  clone->Process(MakeBlock(&in.Streams(), &cloneOut.Streams(), 8));
  EXPECT_EQ(out.At(0, 0), 2.0f);
  EXPECT_EQ(cloneOut.At(0, 0), 1.0f);
}
