// What an aggregate does once built: switches, input values and ramps handed
// to each member, outputs gathered, nothing allocated on the audio path.
#include "dsp/composite/AggregateFilter.h"

#include <gtest/gtest.h>

#include <limits>

#include "dsp/composite/FilterChain.h"
#include "tests/dsp/support/MemberFilter.h"
#include "tests/dsp/support/ScopeTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Pollux::Audio::DSP;
using TestSupport::CAllocationCounter;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::CMemberFilter;
using TestSupport::InitializeFilter;
using TestSupport::MakeBlock;
using TestSupport::RunConstantBlock;
using TestSupport::UpdateInputsWithDefaults;

// A member is bypassed when its switch value is below 0.5, and the comparison is such that NaN
// leaves it active. With a constant input of 1.5 and a gain of 2, an active member gives 3.0 and a
// bypassed one hands on 1.5. Each value is tried through both routes a host can use: set before
// the block, or arriving as a change inside it.
TEST(AggregateFilterProcessing, ASwitchBelowHalfBypassesItsMember) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    bool bypassed;
  } cases[] = {{0.0, true}, {0.49, true}, {0.5, false}, {1.0, false}, {nan, false}};
  for (const bool throughBlock : {false, true}) {
    for (const auto& c : cases) {
      CFilterChain chain(1);
      chain.AddFilter(new CMemberFilter(1, 1, 2.0), true);
      chain.AddBypassParam("On", true);
      InitializeFilter(chain);
      UpdateInputsWithDefaults(chain, true);
      float output;
      if (throughBlock) {
        // A block's end value switches the member within that block.
        CBlockVariations variations(chain);
        variations.Change(0, c.value);
        output = RunConstantBlock(chain, 1.5f, &variations.Prepare(8));
      } else {
        // Outside a block the value has to be set before processing starts, because the block that
        // follows carries no changes.
        CInputValues(chain).Set(0, c.value);
        output = RunConstantBlock(chain, 1.5f);
      }
      EXPECT_FLOAT_EQ(output, c.bypassed ? 1.5f : 3.0f) << c.value << (throughBlock ? " in a block" : "");
    }
  }
}

// The gains 2, 3 and 5 are distinct primes, so the product at the output tells exactly which
// members ran: 30 is all three, 5 only the last, 1 none, and 6 the first two.
TEST(AggregateFilterProcessing, MembersSharingASwitchAreBypassedTogether) {
  CFilterChain chain(3);
  chain.AddFilter(new CMemberFilter(1, 1, 2.0), true);
  const int shared = chain.AddBypassParam("Shared", true);
  chain.AddFilter(new CMemberFilter(1, 1, 3.0), true);
  // Ties the member added last to a switch that already exists, where AddBypassParam would create
  // another one. It therefore has to come between this AddFilter and the next.
  chain.SetBypassParam(shared);
  chain.AddFilter(new CMemberFilter(1, 1, 5.0), true);
  chain.AddBypassParam("Own", true);
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, true);
  CInputValues values(chain);

  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 30.0f);
  values.Set(shared, 0.0);
  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 5.0f);
  // The shared switch is the first parameter the chain gets, so "Own" has index 1.
  values.Set(1, 0.0);
  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 1.0f);
  values.Set(shared, 1.0);
  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 6.0f);
}

// The first update after initialization flags both member parameters even though the source flags
// none, so that the member takes in its starting values. After that a flag reaches the member only
// if the source sets it and the parameter is exposed: in the third step the gain is flagged and
// the unmapped offset is not.
TEST(AggregateFilterProcessing, ANewMemberGetsEveryValueFlaggedOnceThenOnlyChangedExposedOnes) {
  CMemberFilter* member = new CMemberFilter(1, 1, 1.0, 2);
  CFilterChain chain(1);
  chain.AddFilter(member, true);
  chain.MapInputParam(0);  // "Gain"; "Offset" stays constant
  InitializeFilter(chain);
  // The counting starts here, so updates made while initializing do not matter. Each later update
  // of the chain must reach the member exactly once, flagged or not.
  const int before = member->updateCount;

  // The count of flagged items is 2 only for the first update. In the third it stays 0 although
  // the gain's flag is set.
  const struct {
    bool sourceFlagged;
    bool gainFlag;
    bool offsetFlag;
    int flaggedItems;
  } steps[] = {{false, true, true, 2}, {false, false, false, 0}, {true, true, false, 0}};
  for (int s = 0; s < 3; ++s) {
    UpdateInputsWithDefaults(chain, steps[s].sourceFlagged);
    EXPECT_EQ(member->updateCount, before + s + 1);
    EXPECT_EQ(member->updateParamCount, 2);
    EXPECT_EQ(member->updateFlags[0], steps[s].gainFlag) << s;
    EXPECT_EQ(member->updateFlags[1], steps[s].offsetFlag) << s;
    EXPECT_EQ(member->updateFlaggedItems, steps[s].flaggedItems) << s;
  }
}

// Setting the first member's gain to 3 must not flag anything on the second, which keeps its own
// gain of 0.5. The output confirms it: 1.0 * 3 * 0.5 = 1.5.
TEST(AggregateFilterProcessing, AParameterReachesOnlyTheMemberItWasMappedFrom) {
  CMemberFilter* a = new CMemberFilter(1, 1);
  CMemberFilter* b = new CMemberFilter(1, 1, 0.5);
  CFilterChain chain(2);
  chain.AddFilter(a, true);
  chain.MapAllInputParams("A ");
  chain.AddFilter(b, true);
  chain.MapInputParam(1);
  InitializeFilter(chain);
  // Uses up the first update, which flags every value of a new member. Without it the second
  // member's flags would be set whatever parameter had changed.
  UpdateInputsWithDefaults(chain, false);
  CInputValues(chain).Set(0, 3.0);

  EXPECT_EQ(a->updateValues[0], 3.0);
  EXPECT_TRUE(a->updateFlags[0]);
  EXPECT_EQ(b->updateValues[0], 0.5);
  EXPECT_FALSE(b->updateFlags[0]);
  EXPECT_FALSE(b->updateFlags[1]);
  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 1.5f);
}

// A member receives only the changes of its own parameters, and vectors at the end that hold no
// change for it are cut off. A quiet vector in the middle has to stay, since it keeps the later
// ones in their place: steps 0.1, 0.0, 0.2 give three vectors, while 0.1, 0.0, 0.0 give one. Four
// cases cover this, including one where nothing is left.
TEST(AggregateFilterProcessing, ChangeVectorsAreMappedAndTrailingQuietOnesDropped) {
  const struct {
    double steps[3];
    int expected;
  } cases[] = {{{0.1, 0.2, 0.0}, 2}, {{0.1, 0.0, 0.0}, 1}, {{0.1, 0.0, 0.2}, 3}, {{0.0, 0.0, 0.0}, 0}};
  for (const auto& c : cases) {
    CMemberFilter* member = new CMemberFilter(1, 1);
    CFilterChain chain(1);
    chain.AddFilter(new CMemberFilter(1, 1), true);
    chain.MapInputParam(0);  // aggregate 0: the first member's gain
    chain.AddFilter(member, true);
    chain.MapInputParam(1);  // aggregate 1: this member's offset
    InitializeFilter(chain);

    CFilterPropertiesVariations variations;
    variations.SizeForFilter(chain, 3);
    CFilterPropertiesVariations::CChangeList& list = variations.GetChangeList(kParamsGroup);
    // One entry per vector, and below two values in each, one for every parameter the chain
    // exposes.
    list.GetVector().SetSize(3, false);
    for (int v = 0; v < 3; ++v) {
      list.GetItem(v).SetCount(2);
      list.GetItem(v).SetValue(0, 0.5);  // the other member's parameter moves in every vector
      list.GetItem(v).SetValue(1, c.steps[v]);
    }
    RunConstantBlock(chain, 1.0f, &variations);

    ASSERT_EQ(member->lastChangeVectors, c.expected) << c.steps[0] << " " << c.steps[1] << " " << c.steps[2];
    // Only the vectors that were kept are compared; what lies beyond the count is not looked at.
    for (int v = 0; v < c.expected; ++v) {
      EXPECT_EQ(member->lastChanges[std::size_t(v)][0], 0.0);  // "Gain" is not exposed
      EXPECT_EQ(member->lastChanges[std::size_t(v)][1], c.steps[v]);
    }
  }
}

// Output values are pulled from the members, not pushed by them. The chain still reads 0.0 after a
// member's level was set to 0.25 and shows it only once UpdateOutputs has run. Indices follow the
// order of mapping, so the first member's level comes first.
TEST(AggregateFilterProcessing, OutputParametersComeFromTheirMembersAtUpdate) {
  CMemberFilter* a = new CMemberFilter(1, 1);
  CMemberFilter* b = new CMemberFilter(1, 1);
  CFilterChain chain(2);
  chain.AddFilter(a, true);
  chain.MapAllOutputParams();
  chain.AddFilter(b, true);
  chain.MapAllOutputParams("B ");
  a->SetLevel(0.25);
  b->SetLevel(0.75);
  EXPECT_EQ(chain.GetOutputParamsValues().GetValue(0), 0.0);

  chain.UpdateOutputs();
  ASSERT_EQ(chain.GetOutputParamsValues().GetCount(), 2);
  EXPECT_EQ(chain.GetOutputParamsValues().GetValue(0), 0.25);
  EXPECT_EQ(chain.GetOutputParamsValues().GetValue(1), 0.75);
}

// SyncOutputs hands a flag upwards: it sets the chain's flag and clears the member's, so one
// change is reported once. It never clears the chain's flag, which is left to whoever reads the
// curve. Only the second member's curves are mapped, so its first curve is the chain's curve 0.
TEST(AggregateFilterProcessing, SyncMovesAMembersCurveFlagToTheAggregate) {
  CMemberFilter* a = new CMemberFilter(1, 1);
  CMemberFilter* b = new CMemberFilter(1, 1);
  CFilterChain chain(2);
  chain.AddFilter(a, true);
  chain.AddFilter(b, true);
  chain.MapAllOutputCurves();
  IFilter::IDirtyFlags& flags = chain.GetOutputCurvesDirty();
  Pollux::Core::IDirty& memberFlag = *b->GetOutputCurvesDirty().GetAt(0);

  memberFlag.SetDirty();
  chain.SyncOutputs();
  EXPECT_TRUE(flags.GetAt(0)->IsDirty());
  EXPECT_FALSE(memberFlag.IsDirty());
  // The chain exposes the member's own curve object rather than a copy, so only the flag has to be
  // moved.
  EXPECT_EQ(&chain.GetOutputCurvesValues().GetValue(0), &b->GetOutputCurvesValues().GetValue(0));

  chain.SyncOutputs();  // nothing new: the flag stays as it was, set or clear
  EXPECT_TRUE(flags.GetAt(0)->IsDirty());
  flags.GetAt(0)->ClearDirty();
  chain.SyncOutputs();
  EXPECT_FALSE(flags.GetAt(0)->IsDirty());
}

// Runs a chain with a bypass switch, latency, renamed parameters, a tail and an analyser for 10000
// blocks, mixing audio, silence, switching and parameter changes, and expects not a single
// allocation.
TEST(AggregateFilterProcessing, TheAudioPathAllocatesNothingOnceInitialized) {
  const int n = 32;
  CMemberFilter* switched = new CMemberFilter(2, 2, 1.0);
  switched->SetLatency(5);
  CMemberFilter* renamed = new CMemberFilter(2, 2, 1.0, 3);
  CMemberFilter* analyser = new CMemberFilter(2, 0);
  analyser->SetTailLength(3 * n);
  CFilterChain chain(3);
  chain.AddFilter(switched, true);
  const int onOff = chain.AddBypassParam("On", true);
  chain.MapAllInputParams();
  chain.MapAllOutputCurves();
  chain.AddFilter(renamed, true);
  chain.MapAllInputParams("B ", " (dB)");
  chain.MapAllOutputParams();
  chain.AddFilter(analyser, true);
  chain.MapInputParam(0);
  chain.MapAllOutputCurves("C ");
  InitializeFilter(chain, n);
  UpdateInputsWithDefaults(chain, true);

  CChannelBuffers in(2, n, 0.5f), silent(2, n, 0.0f), out(2, n, 0.0f);
  CBlockVariations variations(chain);
  CInputValues values(chain);
  // Created after the buffers, the change lists and the initialized chain, so that what they
  // allocate during setup is not counted.
  CAllocationCounter counter;
  for (int block = 0; block < 10000; ++block) {
    // Switches at every 97th block, off at even block numbers and on at odd ones: off at 0, on at
    // 97, off at 194.
    if (block % 97 == 0) values.Set(onOff, block % 2 == 0 ? 0.0 : 1.0);
    if (block % 13 == 0) values.Set(3, 0.25);
    // The index runs from 1 to 5, so these changes never touch the bypass switch at index 0.
    variations.Change(1 + block % 5, 0.001 * (block % 50));
    const IConstFilterPropertiesVariations& changes = variations.Prepare(n);
    // Every seventh block is silent, which puts single silent blocks between runs of audio and
    // keeps the chain moving between its two paths.
    if (block % 7 == 3)
      chain.ProcessSilentInput(MakeBlock(&silent.Streams(), &out.Streams(), n, &changes));
    else
      chain.Process(MakeBlock(&in.Streams(), &out.Streams(), n, &changes));
    variations.Flip();
    if (block % 10 == 0) {
      chain.UpdateOutputs();
      chain.SyncOutputs();
    }
  }
  EXPECT_EQ(counter.GetCount(), 0);
  // Of the 10000 blocks 1429 are silent and 8571 carry audio, so a count above 9000 needs the
  // analyser to run on silent blocks too. Its tail of 96 samples outlasts a lone silent block of
  // 32.
  EXPECT_GT(analyser->processCount, 9000);
}
