/*
 * Pins down the order in which the filter base class calls its hooks, using a probe filter that
 * records each call with its arguments. A block built by Block goes either to Process or to
 * ProcessSilentInput, which picks between running the filter on silence and clearing the outputs.
 * That choice rests on a count of silent samples kept between blocks and compared with the tail
 * length. Parameter values arrive through property sets whose change flags decide whether the
 * filter hears of them. Further tests cover configurations, shared empty outputs, cloning and an
 * audio path free of allocations.
 */
#include "dsp/filters/BaseCoreDSPFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dsp/streams/AudioStreams.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/filters/FilterPropertiesVariationsAdapter.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "tests/support/AllocationCounter.h"
#include "tests/dsp/support/ProbeFilter.h"

using namespace Pollux::Audio::DSP;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::CStringInfo;
using Pollux::DataModel::Objects::IConstParamInfo;
using Pollux::DataModel::Objects::IConstStringInfo;
using TestSupport::CAllocationCounter;
using TestSupport::CProbeFilter;
typedef Pollux::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo,
                                                  Pollux::Containers::IConstVector<IConstParamInfo>>
    CParamList;

namespace {

// Channel buffers of a fixed length, filled with a value, seen as streams.
class CBuffers {
 public:
  // The streams work on pointers into m_data, so the channel vectors must not be resized after
  // this point.
  CBuffers(int channels, int length, float value) : m_data(channels, std::vector<float>(length, value)) {
    for (auto& channel : m_data) m_pointers.push_back(channel.data());
    m_streams = std::make_unique<CAudioStreams>(m_pointers.data(), channels);
    m_streams->SetStreamChannels(m_pointers.data(), length);
  }
  CAudioStreams& Streams() { return *m_streams; }
  float At(int channel, int i) const { return m_data[channel][i]; }
  // Compares exactly, which suits buffers that were filled or cleared with a constant.
  bool All(float value) const {
    for (const auto& channel : m_data) {
      for (float x : channel) {
        if (x != value) return false;
      }
    }
    return true;
  }
  // Overwrites the samples in place, so the pointers held by the streams stay valid.
  void Fill(float value) {
    for (auto& channel : m_data) std::fill(channel.begin(), channel.end(), value);
  }

 private:
  // Declared before the streams so that it is destroyed after them.
  std::vector<std::vector<float>> m_data;
  std::vector<float*> m_pointers;
  std::unique_ptr<CAudioStreams> m_streams;
};

// The fourth argument is the default value. The defaults 0.0, 0.5 and 1.0 differ, so a recorded
// value tells which parameter it belongs to.
CParamList ThreeParams() {
  CParamList params;
  params.Add(CParamInfo(2, 0, 1, 0.0, "A", nullptr, nullptr, nullptr, nullptr));
  params.Add(CParamInfo(2, 0, 1, 0.5, "B", nullptr, nullptr, nullptr, nullptr));
  params.Add(CParamInfo(1, 0, 4, 1.0, "C", nullptr, nullptr, nullptr, nullptr));
  return params;
}

// The block only borrows its streams and variations; the caller keeps them alive until the filter
// has run. A null list is a case of its own in several tests, and null variations mean a block
// without parameter changes.
CProcessBlock Block(const Pollux::Containers::IConstVector<IAudioStream>* inputs,
                    Pollux::Containers::IVector<IAudioStream>* outputs, int n,
                    const IConstFilterPropertiesVariations* variations = nullptr) {
  CProcessBlock block;
  block.inputs = inputs;
  block.outputs = outputs;
  block.sampleCount = n;
  block.variations = variations;
  return block;
}

TEST(BaseCoreDSPFilter, InitializeAppliesDefaultsOnlyWhenAskedThenResets) {
  CProbeFilter filter;
  filter.AddInputParamsInfo(ThreeParams());

  CFilterSetup setup;
  setup.applyDefaults = true;
  setup.ioConfigurationIndex = 3;
  filter.Initialize(48000, setup);
  EXPECT_EQ(filter.GetSampleRate(), 48000);
  EXPECT_EQ(filter.GetIOConfigurationIndex(), 3);
  // The exact count matters as much as the order: defaults arrive after the initialize hook and
  // before the reset, with nothing in between.
  ASSERT_EQ(filter.GetCallCount(), 3);
  EXPECT_EQ(filter.GetCall(0).hook, CProbeFilter::kInitialize);
  EXPECT_EQ(filter.GetCall(1).hook, CProbeFilter::kParamsChanged);
  EXPECT_EQ(filter.GetCall(1).paramCount, 3);
  EXPECT_EQ(filter.GetCall(1).params[1], 0.5);
  EXPECT_EQ(filter.GetCall(1).params[2], 1.0);
  EXPECT_EQ(filter.GetCall(2).hook, CProbeFilter::kReset);

  // Clearing the record makes the second Initialize start at index 0 again. Without defaults the
  // parameter hook drops out and two calls remain.
  filter.ClearCalls();
  setup.applyDefaults = false;
  filter.Initialize(44100, setup);
  ASSERT_EQ(filter.GetCallCount(), 2);
  EXPECT_EQ(filter.GetCall(0).hook, CProbeFilter::kInitialize);
  EXPECT_EQ(filter.GetCall(1).hook, CProbeFilter::kReset);
}

TEST(BaseCoreDSPFilter, InitializeWithoutParametersDoesNotReportChanges) {
  CProbeFilter filter;
  CStringInfo text("Label", nullptr, "x");
  Pollux::CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo,
                                            Pollux::Containers::IConstVector<IConstStringInfo>>
      strings;
  strings.Add(text);
  // A text input alone gives the filter no parameter to report, yet the reset must still follow.
  filter.AddInputStringsInfo(strings);
  filter.Initialize(44100, CFilterSetup());
  EXPECT_EQ(filter.Count(CProbeFilter::kParamsChanged), 0);
  EXPECT_EQ(filter.Count(CProbeFilter::kReset), 1);
}

TEST(BaseCoreDSPFilter, UpdateInputsLooksAtParameterFlagsOnly) {
  CProbeFilter filter;
  filter.AddInputParamsInfo(ThreeParams());
  filter.AddInputStringsInfo(
      Pollux::CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo,
                                                Pollux::Containers::IConstVector<IConstStringInfo>>(1));
  CFilterProperties set;
  // Sizing comes after the inputs were added, because the set takes its shape from the filter; the
  // flags at index 0 and 2 used below depend on that.
  SizeForFilter(set, filter);
  // Marks only the text as changed, which must not reach the parameter hook.
  set.GetChanges(kStringsGroup).GetAt(0)->SetDirty();
  filter.UpdateInputs(set);
  EXPECT_EQ(filter.Count(CProbeFilter::kParamsChanged), 0);

  set.GetParamsValues().SetValue(2, 3.0);
  // The value alone is not enough: the filter is told of a change through this flag.
  set.GetChanges(kParamsGroup).GetAt(2)->SetDirty();
  filter.UpdateInputs(set);
  ASSERT_EQ(filter.Count(CProbeFilter::kParamsChanged), 1);
  // Index 0 also shows that the first update left no record at all.
  EXPECT_EQ(filter.GetCall(0).params[2], 3.0);
}

TEST(BaseCoreDSPFilter, CurrentConfigurationFollowsTheIndexWithinTheAlternatives) {
  const CIOConfiguration alternatives[] = {CIOConfiguration(2, 2), CIOConfiguration(1, 0)};
  auto info = std::make_shared<CProcessInfo>(CIOConfiguration(4, 4), 2, alternatives, 7);
  struct Case {
    int index;
    const IIOConfiguration* expected;
  };
  // Indices 0 and 1 pick an alternative. Everything outside that range, below or above, falls back
  // to the process info itself, which serves as the main configuration. The comparison is by
  // address, so an equal copy would not pass.
  const Case cases[] = {
      {-1, info.get()},
      {0, info->GetAlternativeConfigurations().GetAt(0)},
      {1, info->GetAlternativeConfigurations().GetAt(1)},
      {2, info.get()},
      {-2, info.get()},
  };
  for (const Case& c : cases) {
    CProbeFilter filter;
    filter.SetProcessInfo(info);
    CFilterSetup setup;
    setup.ioConfigurationIndex = c.index;
    filter.Initialize(44100, setup);
    EXPECT_EQ(filter.GetCurrentIOConfiguration(), c.expected) << c.index;
  }

  // With no process info there is nothing to fall back to, so the answer is null.
  CProbeFilter withoutInfo(-1);
  EXPECT_EQ(withoutInfo.GetCurrentIOConfiguration(), nullptr);
}

TEST(BaseCoreDSPFilter, ProcessSkipsTheHookWithoutStreamListsButAlwaysEndsTheBlock) {
  CBuffers in(1, 8, 0.5f), out(1, 8, 0.0f);
  CProbeFilter filter;
  filter.Process(Block(&in.Streams(), &out.Streams(), 8));
  filter.Process(Block(nullptr, &out.Streams(), 8));
  filter.Process(Block(&in.Streams(), nullptr, 8));
  // One of the three blocks has both stream lists and reaches the process hook, but all three must
  // reach the hook that ends a block.
  EXPECT_EQ(filter.Count(CProbeFilter::kProcess), 1);
  EXPECT_EQ(filter.Count(CProbeFilter::kAfterProcess), 3);
  EXPECT_EQ(filter.GetCall(0).firstInputSample, 0.5f);

  // Without outputs the silent path touches nothing.
  filter.ClearCalls();
  EXPECT_FALSE(filter.ProcessSilentInput(Block(&in.Streams(), nullptr, 8)));
  EXPECT_EQ(filter.GetCallCount(), 0);
  EXPECT_EQ(filter.GetSilentSampleCount(), 0);
}

TEST(BaseCoreDSPFilter, WithoutTailTheFirstSilentBlockTakesTheSilencePath) {
  CBuffers out(2, 16, 3.0f);
  // One input and two outputs, with the tail length left as the probe has it. The outputs start at
  // 3.0, so the zeros checked below must have been written by the filter.
  CProbeFilter filter(1, 2);
  EXPECT_FALSE(filter.ProcessSilentInput(Block(nullptr, &out.Streams(), 16)));
  EXPECT_TRUE(out.All(0.0f));
  // The silence hook is the only record: this path runs neither the process hook nor the one that
  // ends a block.
  ASSERT_EQ(filter.GetCallCount(), 1);
  EXPECT_EQ(filter.GetCall(0).hook, CProbeFilter::kSilence);
  EXPECT_EQ(filter.GetCall(0).sampleCount, 16);
  // The counter advances on the silence path as well.
  EXPECT_EQ(filter.GetSilentSampleCount(), 16);
}

TEST(BaseCoreDSPFilter, SilentBlocksRunAsAudioUntilTheTailIsPlayedOut) {
  CBuffers in(1, 32, 0.25f), out(1, 32, 0.0f);
  // Three inputs, while the block brings only one. This lets the checks below tell the filter's
  // own silence from the block's input.
  CProbeFilter filter(3, 1);
  filter.SetTailLength(100);

  // Counts before the blocks: 0, 32, 64, 96 are below 100; 128 is not.
  std::vector<bool> results;
  for (int block = 0; block < 6; ++block) {
    // Refilled before each block, so the final check for zeros cannot pass on leftovers from an
    // earlier one.
    out.Fill(5.0f);
    // The result is true as long as the filter ran as audio, and false once the outputs were
    // merely cleared.
    results.push_back(filter.ProcessSilentInput(Block(&in.Streams(), &out.Streams(), 32)));
  }
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_TRUE(out.All(0.0f)) << "the silence path clears the outputs";
  EXPECT_EQ(filter.Count(CProbeFilter::kProcess), 4);
  EXPECT_EQ(filter.Count(CProbeFilter::kSilence), 2);
  // All six blocks count, including the two that came after the tail: 6 * 32 = 192.
  EXPECT_EQ(filter.GetSilentSampleCount(), 6 * 32);

  // The filter ran on silence shaped like its configuration, not on the
  // block's own inputs; the block it ended with carried the same silence.
  const CProbeFilter::CCall& run = filter.GetCall(filter.Find(CProbeFilter::kProcess));
  const CProbeFilter::CCall& ended = filter.GetCall(filter.Find(CProbeFilter::kAfterProcess));
  EXPECT_EQ(run.inputCount, 3);
  EXPECT_EQ(run.inputLength, 32);
  // The block's input holds 0.25, so a zero here proves that it was replaced.
  EXPECT_EQ(run.firstInputSample, 0.0f);
  EXPECT_EQ(ended.inputCount, 3);
  EXPECT_EQ(ended.firstInputSample, 0.0f);

  // A normal block restarts the tail.
  filter.Process(Block(&in.Streams(), &out.Streams(), 32));
  EXPECT_EQ(filter.GetSilentSampleCount(), 0);
  // The count is back at 0, below the tail of 100, so silence runs as audio again.
  EXPECT_TRUE(filter.ProcessSilentInput(Block(&in.Streams(), &out.Streams(), 32)));
}

TEST(BaseCoreDSPFilter, FilterThatWantsSilentInputNeverTakesTheSilencePath) {
  CBuffers out(1, 8, 0.0f);
  CProbeFilter filter;
  filter.SetWantsSilentInput(true);
  // The same kind of block goes straight to silence in the test without a tail; the flag overrides
  // that for each of the three blocks.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(filter.ProcessSilentInput(Block(nullptr, &out.Streams(), 8)));
  EXPECT_EQ(filter.Count(CProbeFilter::kSilence), 0);
  // The buffer began at zero, so the ones must come from the process hook, which ran even though
  // the block had no input list.
  EXPECT_TRUE(out.All(1.0f));
}

TEST(BaseCoreDSPFilter, SilencePathAppliesTheBlockStartThenEndValues) {
  CProbeFilter filter;
  filter.AddInputParamsInfo(ThreeParams());
  CFilterPropertiesVariations variations;
  // Must follow AddInputParamsInfo, since the start and end sets are shaped after the filter's
  // parameters.
  variations.SizeForFilter(filter, 2);
  variations.GetEnd().GetParamsValues().SetValue(0, 1.0);
  variations.GetEnd().GetChanges(kParamsGroup).GetAt(0)->SetDirty();
  // The start set keeps its value 0.0 but is flagged too, so that the filter reports it before the
  // silence hook.
  variations.GetStart().GetChanges(kParamsGroup).GetAt(0)->SetDirty();
  // Called once the end values are in place, with the sample count of the block that will carry
  // them.
  variations.PrepareRamps(8);

  CBuffers out(1, 8, 0.0f);
  EXPECT_FALSE(filter.ProcessSilentInput(Block(nullptr, &out.Streams(), 8, &variations)));
  // The values must enclose the silence: start value 0.0, silence, then end value 1.0, which
  // leaves the filter at the state the next block begins with.
  ASSERT_EQ(filter.GetCallCount(), 3);
  EXPECT_EQ(filter.GetCall(0).hook, CProbeFilter::kParamsChanged);
  EXPECT_EQ(filter.GetCall(0).params[0], 0.0);
  EXPECT_EQ(filter.GetCall(1).hook, CProbeFilter::kSilence);
  EXPECT_EQ(filter.GetCall(2).hook, CProbeFilter::kParamsChanged);
  EXPECT_EQ(filter.GetCall(2).params[0], 1.0);
}

TEST(BaseCoreDSPFilter, UpdateOutputsRunsBothHooksInOrder) {
  CProbeFilter filter;
  filter.UpdateOutputs();
  filter.SyncOutputs();
  filter.Reset();
  // Three records for the whole sequence, so an extra hook call from any of the three methods
  // would fail here.
  ASSERT_EQ(filter.GetCallCount(), 3);
  EXPECT_EQ(filter.GetCall(0).hook, CProbeFilter::kBeforeUpdate);
  EXPECT_EQ(filter.GetCall(1).hook, CProbeFilter::kUpdate);
  EXPECT_EQ(filter.GetCall(2).hook, CProbeFilter::kReset);
  EXPECT_EQ(filter.GetOutputDataSync(), nullptr);
}

TEST(BaseCoreDSPFilter, OutputsWithoutValuesAreSharedEmptyObjects) {
  CProbeFilter a, b;
  // Compares addresses, not contents: two filters without outputs must return the very same
  // object.
  EXPECT_EQ(&a.GetOutputParamsValues(), &b.GetOutputParamsValues());
  // The public and the private values are separate objects. The casts compare plain addresses,
  // whatever the two types are.
  EXPECT_NE(static_cast<const void*>(&a.GetOutputParamsValues()),
            static_cast<const void*>(&a.GetPrivateOutputParamsValues()));
  EXPECT_EQ(a.GetOutputParamsValues().GetCount(), 0);
  EXPECT_EQ(a.GetPrivateOutputParamsInfo().GetCount(), 0);
  EXPECT_EQ(a.GetOutputStringsValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCurvesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputSurfacesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCustomPropertiesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputStringsDirty().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCurvesDirty().GetCount(), 0);
  EXPECT_EQ(a.GetOutputSurfacesDirty().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCustomPropertiesDirty().GetCount(), 0);
  EXPECT_EQ(a.GetLegacyPresets().GetCount(), 0);
  EXPECT_EQ(&a.GetLegacyPresets(), &b.GetLegacyPresets());
}

TEST(BaseCoreDSPFilter, CloneCopiesTheDescriptions) {
  CProbeFilter filter;
  filter.AddInputParamsInfo(ThreeParams());
  filter.AddOutputParamsInfo(ThreeParams());
  filter.SetTailLength(10);
  // Clone hands over a raw pointer, and the unique_ptr takes charge of deleting it.
  std::unique_ptr<IFilter> clone(filter.Clone());
  ASSERT_EQ(clone->GetInputParamsInfo().GetCount(), 3);
  EXPECT_STREQ(clone->GetInputParamsInfo().GetAt(2)->GetName(), "C");
  EXPECT_EQ(clone->GetInputParamsInfo().GetAt(1)->GetDefault(), 0.5);
  // Equal contents but different objects: the clone must not point into the filter it was copied
  // from.
  EXPECT_NE(clone->GetInputParamsInfo().GetAt(0), filter.GetInputParamsInfo().GetAt(0));
  EXPECT_EQ(clone->GetOutputParamsInfo().GetCount(), 3);
  EXPECT_EQ(clone->GetTailLength(), 10);
}

// The audio path of a sized filter: blocks with and without parameter
// changes, the tail and the silence path, re-pointed slice views.
TEST(BaseCoreDSPFilter, AudioPathAllocatesNothing) {
  CProbeFilter filter(1, 1);
  filter.AddInputParamsInfo(ThreeParams());
  filter.SetTailLength(256);
  filter.Initialize(44100, CFilterSetup());
  // First calls make the shared objects.
  filter.GetCurrentIOConfiguration();

  CFilterPropertiesVariations variations;
  // All sizing has to happen before the counter is created below, because from there on a single
  // allocation fails the test.
  variations.SizeForFilter(filter, 2);
  CFilterPropertiesVariationsAdapter slice(&variations);
  CBuffers in(1, 64, 0.5f), out(1, 64, 0.0f);

  CAllocationCounter counter;
  for (int block = 0; block < 200; ++block) {
    // Every third block carries a change, so both the null and the filled variations pass through
    // either path.
    const bool changes = block % 3 == 0;
    if (changes) {
      variations.GetEnd().GetParamsValues().SetValue(1, block * 0.001);
      variations.GetEnd().GetChanges(kParamsGroup).GetAt(1)->SetDirty();
      variations.PrepareRamps(64);
    }
    // Attached and selected anew for each block, since re-pointing the view belongs to the audio
    // path and must not allocate.
    slice.Attach(&variations);
    slice.SelectChannel(filter, 0);
    const IConstFilterPropertiesVariations* passed = changes ? &slice : nullptr;
    // Ten audio blocks are followed by forty silent ones. With a tail of 256 and blocks of 64
    // samples, four of those still run as audio (counts 0, 64, 128, 192) and the other 36 take the
    // silence path.
    if (block % 50 < 10)
      filter.Process(Block(&in.Streams(), &out.Streams(), 64, passed));
    else
      filter.ProcessSilentInput(Block(&in.Streams(), &out.Streams(), 64, passed));
    // Flips only after a block that used the variations, once the filter is done with them.
    if (changes) variations.Flip();
    filter.UpdateOutputs();
    filter.SyncOutputs();
  }
  EXPECT_EQ(counter.GetCount(), 0);
  // Together with the next check this makes the zero above mean something: both the silence path
  // and the parameter hook did run while the counter was active.
  EXPECT_GT(filter.Count(CProbeFilter::kSilence), 0);
  EXPECT_GT(filter.Count(CProbeFilter::kParamsChanged), 0);
}

}  // namespace
