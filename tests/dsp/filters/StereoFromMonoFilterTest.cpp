/*
 * Checks the adapter that runs two copies of a mono filter as one stereo filter. Input channel 0
 * goes to the left copy and channel 1 to the right, while one set of parameters drives both.
 * Output curves are joined with the left filter's first, then the right's. The oscilloscope serves
 * as the mono filter for curves and cloning, and a probe filter for tails and silence. Curve
 * values are read after Process, UpdateOutputs and SyncOutputs, in that order.
 */
#include "dsp/filters/StereoFromMonoFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/scope/Oscilloscope.h"
#include "dsp/scope/ScopeTables.h"
#include "tests/dsp/support/ProbeFilter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using PluginsFilters::COscilloscope;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::CProbeFilter;
using TestSupport::MakeBlock;

namespace {

typedef TStereoFromMonoFilter<COscilloscope> CStereoScope;

void Initialize(IFilter& filter, double rate) {
  CFilterSetup setup;
  filter.Initialize(rate, setup);
}

std::vector<std::string> CurveNames(const IFilter& filter) {
  std::vector<std::string> names;
  for (int i = 0; i < filter.GetOutputCurvesInfo().GetCount(); ++i)
    names.push_back(filter.GetOutputCurvesInfo().GetAt(i)->GetName());
  return names;
}

// Casting to a reference makes an unexpected sync type throw std::bad_cast instead of giving a
// null pointer.
int SyncCounter(COscilloscope& scope) {
  return dynamic_cast<COutputDataSync&>(*scope.GetOutputDataSync()).GetCounter();
}

}  // namespace

TEST(StereoFromMonoFilter, SharesTheInputsAndDoublesTheOutputs) {
  CStereoScope stereo;
  // Comparing addresses shows that the parameter description is the left filter's own object, not
  // an equal copy.
  EXPECT_EQ(&stereo.GetInputParamsInfo(), &stereo.GetLeftFilter().GetInputParamsInfo());
  ASSERT_EQ(stereo.GetInputParamsInfo().GetCount(), 5);
  EXPECT_STREQ(stereo.GetInputParamsInfo().GetAt(0)->GetName(), "View Mode");
  EXPECT_EQ(CurveNames(stereo),
            (std::vector<std::string>{"Waveform (L)", "Histogram (L)", "Waveform (R)", "Histogram (R)"}));
  // Each filter has two curves, so position 2 is the right filter's curve 0, the waveform over
  // time.
  EXPECT_STREQ(stereo.GetOutputCurvesInfo().GetAt(2)->GetXInfo().GetUnit(), "s");
  EXPECT_EQ(stereo.GetOutputCurvesValues().GetCount(), 4);
  EXPECT_EQ(stereo.GetOutputCurvesDirty().GetCount(), 4);

  const IProcessInfo* info = stereo.GetProcessInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(stereo.GetCurrentIOConfiguration(), info);
  ASSERT_EQ(info->GetInputs().GetCount(), 2);
  EXPECT_STREQ(info->GetInputs().GetAt(1)->GetName(), "In");
  EXPECT_EQ(info->GetOutputs().GetCount(), 0);
  EXPECT_STREQ(stereo.GetProductInfo().GetName(), "Oscilloscope");
}

TEST(StereoFromMonoFilter, EachChannelReachesItsOwnFilterAndPublishesInOrder) {
  CStereoScope stereo;
  Initialize(stereo, 10.0);
  CChannelBuffers input(2, 4);
  input.Channel(0) = {0.25f, 0.25f, 0.25f, 0.25f};
  input.Channel(1) = {-0.5f, -0.5f, -0.5f, -0.5f};
  // The scope has no audio outputs, so the block carries none.
  stereo.Process(MakeBlock(&input.Streams(), nullptr, 4));
  EXPECT_EQ(stereo.GetLeftFilter().GetDisplayTable().GetSample(3), 0.25f);
  EXPECT_EQ(stereo.GetRightFilter().GetDisplayTable().GetSample(3), -0.5f);

  ASSERT_NE(stereo.GetOutputDataSync(), nullptr);
  EXPECT_TRUE(stereo.GetOutputDataSync()->IsReady());
  stereo.UpdateOutputs();
  stereo.SyncOutputs();
  const auto& curves = stereo.GetOutputCurvesValues();
  EXPECT_FLOAT_EQ(curves.GetValue(0).Evaluate(0.0), 0.25f);  // Waveform (L)
  EXPECT_FLOAT_EQ(curves.GetValue(2).Evaluate(0.0), -0.5f);  // Waveform (R)
  EXPECT_FLOAT_EQ(curves.GetValue(3).Evaluate(-0.5), 1.0f);  // Histogram (R)
  // All left samples are 0.25, so a left histogram above 0 at -0.5 would mean that right samples
  // had leaked in.
  EXPECT_FLOAT_EQ(curves.GetValue(1).Evaluate(-0.5), 0.0f);  // Histogram (L)
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(stereo.GetOutputCurvesDirty().GetAt(i)->IsDirty()) << i;
}

TEST(StereoFromMonoFilter, OneParameterSetDrivesBothChannels) {
  CStereoScope stereo;
  Initialize(stereo, 10.0);
  CChannelBuffers input(2, 3, 0.5f);
  // Samples go in first, so that an index of 0 further down shows a reset and not merely a fresh
  // table.
  stereo.Process(MakeBlock(&input.Streams(), nullptr, 3));
  CInputValues values(stereo);
  // Set once on the stereo filter, the value must arrive in both scopes.
  values.Set(PluginsFilters::kSyncParam, 1.0);
  for (COscilloscope* scope : {&stereo.GetLeftFilter(), &stereo.GetRightFilter()}) {
    EXPECT_TRUE(scope->GetSync());
    EXPECT_EQ(scope->GetDisplayTable().GetCurrentIndex(), 0);  // reset
  }
}

TEST(StereoFromMonoFilter, MissingChannelReachesItsFilterAsAnEmptyList) {
  CStereoScope stereo;
  Initialize(stereo, 10.0);
  // Counters are compared with their values before the block, so the test does not depend on where
  // initialization leaves them.
  const int leftBefore = SyncCounter(stereo.GetLeftFilter());
  const int rightBefore = SyncCounter(stereo.GetRightFilter());
  // One channel for a two-channel filter: the left scope counts its 4 samples, while the right one
  // gets no channel and must neither count nor write to its table.
  CChannelBuffers input(1, 4, 0.5f);
  stereo.Process(MakeBlock(&input.Streams(), nullptr, 4));
  EXPECT_EQ(SyncCounter(stereo.GetLeftFilter()), leftBefore + 4);
  EXPECT_EQ(SyncCounter(stereo.GetRightFilter()), rightBefore);
  EXPECT_EQ(stereo.GetRightFilter().GetDisplayTable().GetCurrentIndex(), 0);
}

TEST(StereoFromMonoFilter, TailIsTheLongerOneAndSilenceReportsEitherChannel) {
  TStereoFromMonoFilter<CProbeFilter> stereo;
  EXPECT_EQ(stereo.GetProcessInfo()->GetOutputs().GetCount(), 2);
  EXPECT_EQ(stereo.GetOutputDataSync(), nullptr);  // neither probe has a sync
  stereo.GetLeftFilter().SetTailLength(100);
  stereo.GetRightFilter().SetTailLength(200);
  EXPECT_EQ(stereo.GetTailLength(), 200);

  // Filled with 1 so that the zeros checked at the end can only come from the filters writing
  // silence.
  CChannelBuffers output(2, 8, 1.0f);
  const CProcessBlock block = MakeBlock(nullptr, &output.Streams(), 8);
  // The left filter's true result must not keep the right one from running, since each has its own
  // output channel to fill.
  EXPECT_TRUE(stereo.ProcessSilentInput(block));
  // With both tails at 0 neither filter has anything left to sound, so the combined answer turns
  // false.
  stereo.GetRightFilter().SetTailLength(0);
  stereo.GetLeftFilter().SetTailLength(0);
  EXPECT_FALSE(stereo.ProcessSilentInput(block));
  // Both ran, each on its own output channel.
  EXPECT_EQ(stereo.GetLeftFilter().Count(CProbeFilter::kSilence), 1);
  EXPECT_EQ(stereo.GetRightFilter().Count(CProbeFilter::kSilence), 1);
  EXPECT_EQ(output.At(0, 0), 0.0f);
  EXPECT_EQ(output.At(1, 7), 0.0f);
}

TEST(StereoFromMonoFilter, CloneCopiesBothFiltersAndRebuildsItsViews) {
  CStereoScope stereo;
  Initialize(stereo, 10.0);
  CChannelBuffers input(2, 2);
  input.Channel(0) = {0.1f, 0.2f};
  input.Channel(1) = {0.3f, 0.4f};
  stereo.Process(MakeBlock(&input.Streams(), nullptr, 2));
  // The caller owns the clone, hence the unique_ptr.
  std::unique_ptr<IFilter> clone(stereo.Clone());
  auto& copy = dynamic_cast<CStereoScope&>(*clone);
  EXPECT_EQ(copy.GetRightFilter().GetDisplayTable().GetSample(1), 0.4f);
  // The joined curves refer to the filters' own curve objects. In a clone they must point into the
  // clone's filters; views carried over from the source would show the source's curves and dangle
  // once it is destroyed.
  EXPECT_EQ(&copy.GetOutputCurvesValues().GetValue(2), &copy.GetRightFilter().GetOutputCurvesValues().GetValue(0));
  EXPECT_EQ(&copy.GetInputParamsInfo(), &copy.GetLeftFilter().GetInputParamsInfo());
}
