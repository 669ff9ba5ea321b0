/*
 * Checks a wrapper that encodes left and right into the two channels of an inner stereo filter and
 * decodes the inner outputs again. One coefficient, m = mode - 1, sets the matrix: the first
 * channel is ((1 + m)R + (1 - m)L) / 2 and the second is ((1 - m)R - (1 + m)L) / 2. Mode 0 thus
 * passes left and right, and mode 1 gives (L + R) / 2 and (R - L) / 2. Oscilloscopes, a copying
 * filter and a recording filter take the inner place to show the result. Initialize has to come
 * before Process, since it gives the wrapper its block capacity.
 */
#include "dsp/filters/MSLRFromStereoFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/descriptions/ChannelInfo.h"
#include "dsp/scope/Oscilloscope.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/scope/ScopeTables.h"
#include "dsp/filters/StereoFromMonoFilter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux;
using namespace Pollux::Audio::DSP;
using PluginsFilters::COscilloscope;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;

namespace {

// The mono filter is doubled into left and right, and the encoder goes around the pair. The mode
// comes first, so parameter i of the oscilloscope is parameter 1 + i here.
typedef TMSLRFromStereoFilter<TStereoFromMonoFilter<COscilloscope>> CProductFilter;

// A mono filter that copies its input to its output, so that what the
// wrapper encodes comes back to be decoded.
class CCopyFilter : public CBaseCoreDSPFilter {
 public:
  IFilter* Clone() const override { return new CCopyFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override {
    static const CFilterProductInfo s_info("", "Copy", "", "", "", 0, "");
    return s_info;
  }
  const IProcessInfo* GetProcessInfo() const override {
    // The description is the same for all instances, and being static it stays valid for whoever
    // keeps the returned pointer.
    static const CProcessInfo s_info(1, 1, nullptr, nullptr);
    return &s_info;
  }

 protected:
  void OnProcess(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                 int n, const IConstFilterPropertiesVariations*) override {
    if (inputs.GetCount() > 0 && outputs.GetCount() > 0) CopyStream(*inputs.GetAt(0), *outputs.GetAt(0), n);
  }
};

typedef TMSLRFromStereoFilter<TStereoFromMonoFilter<CCopyFilter>> CCopyWrapper;

// A mono filter with the oscilloscope's parameters that keeps every sample
// it is given, so that a test sees exactly what the wrapper encoded.
class CRecordFilter : public CBaseCoreDSPFilter {
 public:
  // These parameters have to exist for 1 + kDelayParam to be an index of the wrapper, although the
  // recording ignores their values.
  CRecordFilter() { AddInputParamsInfo(PluginsFilters::GetOscilloscopeParamsInfo()); }
  IFilter* Clone() const override { return new CRecordFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override {
    static const CFilterProductInfo s_info("", "Record", "", "", "", 0, "");
    return s_info;
  }
  const IProcessInfo* GetProcessInfo() const override {
    static const CProcessInfo s_info(1, 0, nullptr, nullptr);
    return &s_info;
  }
  std::vector<float> seen;

 protected:
  void OnProcess(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>&, int n,
                 const IConstFilterPropertiesVariations*) override {
    const IAudioStream& input = *inputs.GetAt(0);
    for (int i = 0; i < n; ++i) seen.push_back(input.GetData()[long(i) * input.GetStride()]);
  }
};

typedef TMSLRFromStereoFilter<TStereoFromMonoFilter<CRecordFilter>> CRecordWrapper;

// A block size of -1 leaves the choice to the filter, which then takes its default capacity.
void Initialize(IFilter& filter, double rate, int maxBlockSize = -1) {
  CFilterSetup setup;
  setup.maxBlockSize = maxBlockSize;
  filter.Initialize(rate, setup);
}

// What the inner oscilloscopes saw last: channel 1 and channel 2 at place j.
float Seen(CProductFilter& filter, int channel, int j) {
  // In the tests at 10 Hz each sample takes a place of its own, so j is also the number of the
  // sample in the first block.
  auto& stereo = filter.GetInnerFilter();
  return (channel == 0 ? stereo.GetLeftFilter() : stereo.GetRightFilter()).GetDisplayTable().GetSample(j);
}

// Variations with any number of parameter change vectors.
class CFakeVariations : public IConstFilterPropertiesVariations {
 public:
  // The change vectors and the end values are set independently, so a test can make them disagree
  // and see which of them the filter goes by when the block is over.
  explicit CFakeVariations(const IFilter& filter) {
    CopyFilterProperties(m_start, filter);
    CopyFilterProperties(m_end, filter);
  }
  // Each call adds one order of difference: the first vector is the per-sample step, the second
  // the step of that step.
  void AddChange(int index, double increment) {
    CDynamicParamsValues change(m_start.GetCount(kParamsGroup));
    change.SetValue(index, increment);
    m_changes.Add(change);
  }
  const IConstFilterProperties& GetStartProperties() const override { return m_start; }
  const IConstFilterProperties& GetEndProperties() const override { return m_end; }
  // Groups other than the parameters get an empty list, because a reference has to be returned and
  // there is no null to stand for nothing.
  const IChangeList& GetChanges(int group) const override {
    if (group == kParamsGroup) return m_changes;
    return m_none;
  }
  CFilterProperties& Start() { return m_start; }
  CFilterProperties& End() { return m_end; }

 private:
  CFilterProperties m_start;
  CFilterProperties m_end;
  CFilterPropertiesVariations::CChangeList m_changes;
  CFilterPropertiesVariations::CChangeList m_none;
};

}  // namespace

TEST(MidSideFilter, PresentsItsModeThenTheInnerDescriptionsRelabelled) {
  CProductFilter filter;
  const auto& params = filter.GetInputParamsInfo();
  // One mode plus the oscilloscope's five parameters, which the two inner scopes share.
  ASSERT_EQ(params.GetCount(), 6);
  const std::vector<std::string> names = {"Stereo Mode", "View Mode",     "Sync",
                                          "Delay",       "Trigger Value", "Trigger Direction"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(params.GetAt(i)->GetName(), names[std::size_t(i)]) << i;
  const auto& mode = *params.GetAt(0);
  EXPECT_EQ(mode.GetType(), 0);
  EXPECT_STREQ(mode.GetDescription(), "Left-Right or Mid-Side");
  char* text = nullptr;
  // The text is allocated by the call and belongs to the caller, hence the delete[] below.
  mode.GetValueToText()->ValueToText(1.0, text);
  EXPECT_STREQ(text, "Mid-Side");
  delete[] text;

  const std::vector<std::string> curves = {"Waveform (1)", "Histogram (1)", "Waveform (2)", "Histogram (2)"};
  ASSERT_EQ(filter.GetOutputCurvesInfo().GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(filter.GetOutputCurvesInfo().GetAt(i)->GetName(), curves[std::size_t(i)]);
  EXPECT_EQ(filter.GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(filter.GetOutputCurvesValues().GetCount(), 4);

  // With true the mode goes behind the five inner parameters, so these keep the indices they have
  // in the oscilloscope.
  CProductFilter last(true);
  EXPECT_EQ(last.GetModeParamIndex(), 5);
  EXPECT_STREQ(last.GetInputParamsInfo().GetAt(0)->GetName(), "View Mode");
  EXPECT_STREQ(last.GetInputParamsInfo().GetAt(5)->GetName(), "Stereo Mode");
}

TEST(MidSideFilter, EncodesLeftRightOrMidSide) {
  // In the second case (0.5 - 0.25) / 2 is 0.125 and (-0.25 - 0.5) / 2 is -0.375.
  const struct {
    double mode;
    float left, right;
    float first, second;
  } cases[] = {
      {0.0, 0.5f, -0.25f, 0.5f, -0.25f},
      {1.0, 0.5f, -0.25f, 0.125f, -0.375f},
      {1.0, 0.5f, 0.0f, 0.25f, -0.25f},  // only left: the side is -L / 2
  };
  for (const auto& c : cases) {
    CProductFilter filter;
    Initialize(filter, 10.0);
    CInputValues values(filter);
    values.Set(0, c.mode);
    EXPECT_EQ(filter.GetMatrixCoefficient(), c.mode - 1.0);
    CChannelBuffers input(2, 1);
    input.At(0, 0) = c.left;
    input.At(1, 0) = c.right;
    filter.Process(MakeBlock(&input.Streams(), nullptr, 1));
    EXPECT_FLOAT_EQ(Seen(filter, 0, 0), c.first) << c.mode;
    EXPECT_FLOAT_EQ(Seen(filter, 1, 0), c.second) << c.mode;
  }
}

TEST(MidSideFilter, AutomatedModeMovesTheCoefficientPerSample) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  CBlockVariations variations(filter);
  variations.Change(0, 1.0);                                   // Stereo -> Mid-Side over the block
  variations.Change(1 + PluginsFilters::kViewModeParam, 1.0);  // and Loop for the scopes
  CChannelBuffers input(2, 8);
  std::fill(input.Channel(0).begin(), input.Channel(0).end(), 1.0f);
  filter.Process(MakeBlock(&input.Streams(), nullptr, 8, &variations.Prepare(8)));
  // The ramp begins at the start value and meets the end value only after the last sample. At i =
  // 4, m is -0.5, and left 1 with right 0 gives 0.75 and -0.25.
  for (int i = 0; i < 8; ++i) {
    const float m = -1.0f + float(i) / 8.0f;
    EXPECT_FLOAT_EQ(Seen(filter, 0, i), (1.0f - m) * 0.5f) << i;
    EXPECT_FLOAT_EQ(Seen(filter, 1, i), -(1.0f + m) * 0.5f) << i;
  }
  EXPECT_EQ(filter.GetMatrixCoefficient(), 0.0);
  EXPECT_EQ(filter.GetInnerFilter().GetRightFilter().GetViewMode(), COscilloscope::kLoop);
}

TEST(MidSideFilter, FollowsTwoDifferencesAndIgnoresMore) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  CFakeVariations variations(filter);
  variations.AddChange(0, 0.1);
  variations.AddChange(0, 0.02);
  variations.AddChange(0, 5.0);  // no room for a third difference
  // This end value does not fit the ramp, which stands at -0.2 on the last sample, so the
  // coefficient afterwards tells where it was taken from.
  variations.End().GetParamsValues().SetValue(0, 0.5);
  CChannelBuffers input(2, 6);
  std::fill(input.Channel(0).begin(), input.Channel(0).end(), 1.0f);
  filter.Process(MakeBlock(&input.Streams(), nullptr, 6, &variations));
  // The second difference is added to the step before the step is added to m: from -1 the step
  // grows to 0.12 and gives -0.88, then to 0.14 and gives -0.74.
  for (int i = 0; i < 6; ++i) {
    const double m = -1.0 + 0.1 * i + 0.02 * i * (i + 1) / 2.0;  // differences updated highest first
    EXPECT_NEAR(Seen(filter, 0, i), (1.0 - m) * 0.5, 1e-6) << i;
  }
  EXPECT_EQ(filter.GetMatrixCoefficient(), -0.5);  // from the end values
}

TEST(MidSideFilter, DecodingGivesBackWhatWasEncoded) {
  // The matrix has the determinant (1 + m * m) / 2, which is at least 0.5, so it can be undone
  // between the two named modes as well. Mode 0.3 gives m = -0.7 and a determinant of 0.745.
  for (double mode : {0.0, 0.3, 1.0}) {
    CCopyWrapper filter;
    Initialize(filter, 1000.0);
    CInputValues values(filter);
    values.Set(0, mode);
    CChannelBuffers input(2, 16), output(2, 16);
    for (int i = 0; i < 16; ++i) {
      input.At(0, i) = std::sin(0.3f * float(i));
      input.At(1, i) = 0.5f - 0.05f * float(i);
    }
    filter.Process(MakeBlock(&input.Streams(), &output.Streams(), 16));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(output.At(c, i), input.At(c, i), 1e-6) << mode << " " << c << " " << i;
  }
}

// A missing channel comes as one repeated sample (stride 0), as a host's
// mono insert gives it: the encoding is exactly that of a run of the same
// sample, in whole groups and in the block's tail, on either side.
TEST(MidSideFilter, ARepeatedSampleEncodesAsARunOfIt) {
  for (const int repeated : {0, 1}) {
    for (const double mode : {0.0, 1.0}) {
      CCopyWrapper runs, strided;
      Initialize(runs, 1000.0);
      Initialize(strided, 1000.0);
      CInputValues(runs).Set(0, mode);
      CInputValues(strided).Set(0, mode);
      // 37 is not a multiple of 2, 4 or 8, so processing in groups of these sizes leaves a tail.
      const int n = 37;
      CChannelBuffers input(2, n, 0.25f), outRuns(2, n), outStrided(2, n);
      for (int i = 0; i < n; ++i) input.At(1 - repeated, i) = std::sin(0.2f * float(i));
      // The same 0.25 that fills the channel in the other run; with stride 0 every sample is read
      // from this one float.
      float constant = 0.25f;
      CAudioStreams streams(2);
      for (int c = 0; c < 2; ++c) {
        if (c == repeated)
          streams.GetStream(c).SetBuffer(&constant, n, 0, false);
        else
          streams.GetStream(c).SetBuffer(input.Channel(c).data(), n, 1, false);
      }
      runs.Process(MakeBlock(&input.Streams(), &outRuns.Streams(), n));
      strided.Process(MakeBlock(&streams, &outStrided.Streams(), n));
      // The two wrappers differ only in how the input is laid out in memory, so the outputs must
      // be equal to the last bit.
      for (int c = 0; c < 2; ++c) EXPECT_EQ(outStrided.Channel(c), outRuns.Channel(c)) << repeated << " " << mode;
    }
  }
}

TEST(MidSideFilter, LongBlocksAreProcessedInPartsWithTheSameResult) {
  CCopyWrapper whole, parts;
  Initialize(whole, 1000.0, 64);
  // 40 samples fit a capacity of 64 at once but need parts of 16, 16 and 8 here. The ramp has to
  // go on across the parts: at sample 16, m is -1 + 16/40 = -0.6, where a restart would give -1.
  Initialize(parts, 1000.0, 16);
  EXPECT_EQ(parts.GetBlockCapacity(), 16);
  CChannelBuffers input(2, 40), outWhole(2, 40), outParts(2, 40);
  for (int i = 0; i < 40; ++i) {
    input.At(0, i) = 0.01f * float(i);
    input.At(1, i) = -0.02f * float(i);
  }
  CBlockVariations rampWhole(whole), rampParts(parts);
  rampWhole.Change(0, 1.0);
  rampParts.Change(0, 1.0);
  whole.Process(MakeBlock(&input.Streams(), &outWhole.Streams(), 40, &rampWhole.Prepare(40)));
  parts.Process(MakeBlock(&input.Streams(), &outParts.Streams(), 40, &rampParts.Prepare(40)));
  EXPECT_EQ(outParts.Channel(0), outWhole.Channel(0));
  EXPECT_EQ(outParts.Channel(1), outWhole.Channel(1));
  EXPECT_EQ(parts.GetMatrixCoefficient(), whole.GetMatrixCoefficient());

  // The oscilloscopes see every sample of a long block, and the block's
  // parameter changes once.
  CProductFilter scope;
  Initialize(scope, 100.0, 16);
  CBlockVariations sync(scope);
  sync.Change(1 + PluginsFilters::kSyncParam, 1.0);
  CChannelBuffers ones(2, 40, 1.0f);
  // If the sync change took effect after the first part of 16, the other 24 samples would leave
  // the index at 24 instead of 0.
  scope.Process(MakeBlock(&ones.Streams(), nullptr, 40, &sync.Prepare(40)));
  auto& left = scope.GetInnerFilter().GetLeftFilter();
  EXPECT_TRUE(left.GetSync());
  EXPECT_EQ(left.GetDisplayTable().GetCurrentIndex(), 0);  // the reset came at the end of the block
  scope.Process(MakeBlock(&ones.Streams(), nullptr, 40));
  EXPECT_EQ(left.GetDisplayTable().GetCurrentIndex(), 40);
}

TEST(MidSideFilter, TooFewStreamsSkipTheBlock) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  auto& sync = dynamic_cast<COutputDataSync&>(*filter.GetInnerFilter().GetLeftFilter().GetOutputDataSync());
  const int before = sync.GetCounter();
  // One stream comes where two are needed. Neither the sync counter nor the table moves, so the
  // inner filters do not get half a pair.
  CChannelBuffers mono(1, 4, 1.0f);
  filter.Process(MakeBlock(&mono.Streams(), nullptr, 4));
  EXPECT_EQ(sync.GetCounter(), before);
  EXPECT_EQ(filter.GetInnerFilter().GetLeftFilter().GetDisplayTable().GetCurrentIndex(), 0);

  CCopyWrapper copy;
  Initialize(copy, 10.0);
  // The same rule holds for the outputs: with one stream instead of two nothing is written, and
  // the 7.0 stays.
  CChannelBuffers stereo(2, 4, 1.0f), oneOutput(1, 4, 7.0f);
  copy.Process(MakeBlock(&stereo.Streams(), &oneOutput.Streams(), 4));
  EXPECT_EQ(oneOutput.At(0, 0), 7.0f);
  EXPECT_FALSE(copy.ProcessSilentInput(MakeBlock(nullptr, &oneOutput.Streams(), 4)));
}

TEST(MidSideFilter, SilentBlockTakesTheModeChangeAlong) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  CBlockVariations variations(filter);
  variations.Change(0, 1.0);
  // A silent block still carries its parameter changes. If they were dropped, the coefficient
  // would stay at -1 and the next block would be encoded in the old mode.
  filter.ProcessSilentInput(MakeBlock(nullptr, nullptr, 4, &variations.Prepare(4)));
  EXPECT_EQ(filter.GetMatrixCoefficient(), 0.0);
}

TEST(MidSideFilter, UninitializedWrapperProcessesNothingUntilInitializedAgain) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  filter.Uninitialize();
  // While the capacity is 0, Process does not reach the inner filters, so their tables stay at 0.
  EXPECT_EQ(filter.GetBlockCapacity(), 0);
  CChannelBuffers input(2, 4, 0.5f);
  filter.Process(MakeBlock(&input.Streams(), nullptr, 4));
  EXPECT_EQ(filter.GetInnerFilter().GetLeftFilter().GetDisplayTable().GetCurrentIndex(), 0);
  Initialize(filter, 10.0);
  EXPECT_EQ(filter.GetBlockCapacity(), CProductFilter::kDefaultBlockCapacity);
  filter.Process(MakeBlock(&input.Streams(), nullptr, 4));
  EXPECT_EQ(filter.GetInnerFilter().GetLeftFilter().GetDisplayTable().GetCurrentIndex(), 4);
}

TEST(MidSideFilter, CloneKeepsTheModeAndCopiesTheInnerFilters) {
  CProductFilter filter;
  Initialize(filter, 10.0);
  CInputValues values(filter);
  values.Set(0, 1.0);
  values.Set(1 + PluginsFilters::kViewModeParam, 2.0);
  std::unique_ptr<IFilter> clone(filter.Clone());
  auto& copy = dynamic_cast<CProductFilter&>(*clone);
  EXPECT_EQ(copy.GetMatrixCoefficient(), 0.0);
  EXPECT_EQ(copy.GetInnerFilter().GetLeftFilter().GetViewMode(), COscilloscope::kTrigger);
  EXPECT_STREQ(copy.GetInputParamsInfo().GetAt(0)->GetName(), "Stereo Mode");
  // The clone has to show the curve values of its own inner filter; a reference into the original
  // would dangle once the original is gone.
  EXPECT_EQ(&copy.GetOutputCurvesValues(), &copy.GetInnerFilter().GetOutputCurvesValues());
}

// Blocks after control changes encode exactly as the matrix says, sample by
// sample, whatever changed: a change of an inner parameter alone (the
// coefficient stays), a ramp of the mode, then blocks with no change. The
// reference below is the matrix written out, with the coefficient moved by
// its per-sample increment in double and taken as a float for each sample
// (a denormal as 0).
TEST(MidSideFilter, BlocksAfterAControlChangeEncodeAsTheMatrixSays) {
  CRecordWrapper filter;
  Initialize(filter, 100.0);
  CInputValues(filter).Set(0, 1.0);  // Mid-Side
  CBlockVariations variations(filter);
  // The mode was set on the filter directly, so the variations must be given the same start.
  // Otherwise the first ramp would run from the default mode.
  variations.SetStart(0, 1.0);
  const int n = 32;
  CChannelBuffers input(2, n);
  std::vector<float> expected[2];
  double m = 0.0;  // the coefficient in force
  int block = 0;
  const auto run = [&](double modeEnd, bool innerChange) {
    for (int i = 0; i < n; ++i) {
      // Both signals run on across the block edges and differ from each other, so a swapped,
      // repeated or dropped sample changes the result.
      input.At(0, i) = std::sin(0.37f * float(block * n + i));
      input.At(1, i) = 0.5f * std::cos(0.11f * float(block * n + i));
    }
    const double target = modeEnd - 1.0;
    // Both target and m come from the same subtraction, so an exact comparison is enough to detect
    // a change of mode.
    const bool changes = target != m || innerChange;
    if (target != m) variations.Change(0, modeEnd);
    // The three calls that get here give 2, 5 and 7, a new value each time, so the delay really
    // changes.
    if (innerChange) variations.Change(1 + PluginsFilters::kDelayParam, 2.0 + block);
    // From mode 1 to 0.4, m goes from 0 to -0.6 in 32 steps of -0.01875. The sum is built up step
    // by step in double, not computed as m + i * step, because rounding counts in the exact
    // comparison at the end.
    const double step = (target - m) * (1.0 / n);
    double term = m;
    for (int i = 0; i < n; ++i, term += step) {
      const float f = std::fpclassify(float(term)) == FP_SUBNORMAL ? 0.0f : float(term);
      const float l = input.At(0, i), r = input.At(1, i);
      expected[0].push_back(((1.0f + f) * r + (1.0f - f) * l) * 0.5f);
      expected[1].push_back(((1.0f - f) * r - (1.0f + f) * l) * 0.5f);
    }
    if (changes) {
      filter.Process(MakeBlock(&input.Streams(), nullptr, n, &variations.Prepare(n)));
      // The end values become the start of the next ramp; without this the next change would ramp
      // from an outdated value.
      variations.Flip();
    } else {
      // A block without changes gets no variations at all, so the filter has to keep its
      // coefficient by itself.
      filter.Process(MakeBlock(&input.Streams(), nullptr, n));
    }
    m = target;
    ++block;
  };
  run(1.0, true);   // the delay alone
  run(1.0, false);  // no change
  run(0.4, false);  // the mode ramps from Mid-Side toward Stereo
  run(0.4, true);   // the delay alone again, at a coefficient between the modes
  run(0.4, false);
  run(0.0, true);   // both
  run(0.0, false);
  const CRecordFilter* inner[2] = {&filter.GetInnerFilter().GetLeftFilter(), &filter.GetInnerFilter().GetRightFilter()};
  for (int c = 0; c < 2; ++c) {
    // The sizes are checked first because the loop indexes both lists. Seven blocks of 32 make 224
    // samples per channel.
    ASSERT_EQ(inner[c]->seen.size(), expected[c].size());
    for (size_t i = 0; i < expected[c].size(); ++i)
      ASSERT_EQ(inner[c]->seen[i], expected[c][i]) << "channel " << c << " sample " << i;
  }
}
