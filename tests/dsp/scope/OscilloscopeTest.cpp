/*
 * Tests a scope that passes each sample through a delay ring into a ring-shaped display table and
 * a histogram, and then publishes both as curves. The capture changes the working tables at once,
 * whereas the curves show a separate picture that moves on only when UpdateOutputs is followed by
 * SyncOutputs. Low rates such as 10 Hz keep the one-second display at a few places, so positions
 * and counts can be followed by hand. Two longer tests run a sample-by-sample model on copies of
 * the tables next to the scope and compare the complete state after each block.
 */
#include "dsp/scope/Oscilloscope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/scope/ScopeTables.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using PluginsFilters::COscilloscope;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One oscilloscope initialised at a rate, with its input values.
struct CScope {
  // A rate of zero means leaving the scope uninitialised, which the test of unsized tables needs.
  // The scope member must stay declared before values, which is built from it.
  explicit CScope(double rate = 0.0) : values(scope) {
    if (rate != 0.0) Initialize(rate);
  }
  void Initialize(double rate, bool applyDefaults = true) {
    CFilterSetup setup;
    // Passing false keeps the current settings through a second initialisation, so a delay can be
    // followed from one rate to another.
    setup.applyDefaults = applyDefaults;
    scope.Initialize(rate, setup);
  }
  void Feed(const std::vector<float>& samples) {
    CChannelBuffers input(1, int(samples.size()));
    input.Channel(0) = samples;
    // The scope has no outputs, hence the null output streams. The input buffer lives only for
    // this call.
    scope.Process(MakeBlock(&input.Streams(), nullptr, int(samples.size())));
  }
  void FeedSilence(int n) { scope.ProcessSilentInput(MakeBlock(nullptr, nullptr, n)); }
  // The order matters: SyncOutputs shows what UpdateOutputs has prepared, and on its own it would
  // leave the old picture in place.
  void Publish() {
    scope.UpdateOutputs();
    scope.SyncOutputs();
  }
  const Pollux::Math::IFunction& Curve(int index) const { return scope.GetOutputCurvesValues().GetValue(index); }
  // Raw entries with the guards included, so place j of the display sits at entry j + 1.
  const float* Entries() const { return scope.GetDisplayTable().GetTable().GetEntries(); }
  // Bin 75 takes the value 0 and bin 150 the value 1; larger values are counted in bin 150 too.
  float Bin(int b) const { return scope.GetHistogram().GetBinsTable().GetEntries()[b]; }
  const COutputDataSync& Sync() { return dynamic_cast<const COutputDataSync&>(*scope.GetOutputDataSync()); }

  COscilloscope scope;
  CInputValues values;
};

std::vector<float> Ramp(int n, float first) {
  std::vector<float> samples;
  for (int i = 0; i < n; ++i) samples.push_back(first + float(i));
  return samples;
}

}  // namespace

TEST(Oscilloscope, ReadsItsParametersByThresholds) {
  CScope s(1000.0);
  const struct {
    double value;
    int mode;
  } modes[] = {{0.0, 0}, {0.5, 0}, {0.51, 1}, {1.5, 1}, {1.51, 2}, {2.0, 2}};
  for (const auto& c : modes) {
    s.values.Set(PluginsFilters::kViewModeParam, c.value);
    EXPECT_EQ(s.scope.GetViewMode(), c.mode) << c.value;
  }
  s.values.Set(PluginsFilters::kTriggerDirectionParam, 0.5);
  EXPECT_EQ(s.scope.GetTriggerDirection(), COscilloscope::kTriggerUp);
  s.values.Set(PluginsFilters::kTriggerDirectionParam, 0.51);
  EXPECT_EQ(s.scope.GetTriggerDirection(), COscilloscope::kTriggerDown);
  s.values.Set(PluginsFilters::kTriggerValueParam, -0.25);
  EXPECT_EQ(s.scope.GetTriggerValue(), -0.25f);
}

TEST(Oscilloscope, DelayIsKeptInTimeAcrossRateChanges) {
  CScope s(44100.0);
  s.values.Set(PluginsFilters::kDelayParam, 300.0);
  // 300 ms at 44.1 kHz is 13230 samples. After the change to 48 kHz the same time is 14400, so the
  // setting is kept in milliseconds and converted again for each rate.
  EXPECT_EQ(s.scope.GetDelay(), 13230);
  s.Initialize(48000.0, false);
  EXPECT_EQ(s.scope.GetDelay(), 14400);
  // A power of two above the longest delay of 14400 samples, as reading the ring with an index
  // mask requires.
  EXPECT_EQ(s.scope.GetDelayRing().GetCount(), 16384);

  s.values.Set(PluginsFilters::kDelayParam, 100.0);
  EXPECT_EQ(s.scope.GetDelay(), 4800);
  s.Initialize(44100.0, false);
  EXPECT_EQ(s.scope.GetDelay(), 4410);

  // Values outside the parameter's range are held to it.
  const struct {
    double ms;
    int samples;
  } cases[] = {{500.0, 13230}, {-3.0, 0}, {kNaN, 0}};
  // Too long a delay is held to 300 ms and a negative one to 0. Not-a-number also gives 0, so it
  // cannot turn into a wild ring offset.
  for (const auto& c : cases) {
    s.values.Set(PluginsFilters::kDelayParam, c.ms);
    EXPECT_EQ(s.scope.GetDelay(), c.samples) << c.ms;
  }
}

TEST(Oscilloscope, InitializeSizesOneSecondAndRefusesBadRates) {
  CScope s(44100.0);
  EXPECT_EQ(s.scope.GetDisplayTable().GetCount(), 44100);
  EXPECT_EQ(s.scope.GetTailLength(), 44100);
  EXPECT_EQ(s.scope.GetDelayRing().GetCount(), 16384);
  // The history is the next power of two above the 44100 samples of the window.
  EXPECT_EQ(s.scope.GetHistogram().GetHistorySize(), 65536);
  EXPECT_EQ(s.scope.GetHistogram().GetWindow(), 44100);

  // A refused rate leaves the earlier initialisation whole: both the rate and the table sizes stay
  // those of 44.1 kHz.
  for (double rate : {0.0, -44100.0, kNaN, 1e12}) {
    s.Initialize(rate);
    EXPECT_EQ(s.scope.GetSampleRate(), 44100.0) << rate;
    EXPECT_EQ(s.scope.GetDisplayTable().GetCount(), 44100) << rate;
  }
}

TEST(Oscilloscope, CapturesNothingWhileItsTablesAreUnsized) {
  CScope fresh;
  // 0.3 samples per second round down to a display with no places, so this scope is initialised
  // and still has nothing to write to.
  CScope tooSlow(0.3);  // less than one sample per second
  for (CScope* s : {&fresh, &tooSlow}) {
    s->Feed(std::vector<float>(64, 1.0f));
    s->FeedSilence(64);
    s->Publish();
    EXPECT_EQ(s->scope.GetDisplayTable().GetCount(), 0);
    // Bin 150 is where the fed value 1.0 would have been counted.
    EXPECT_EQ(s->Bin(150), 0.0f);
    EXPECT_EQ(s->Curve(PluginsFilters::kWaveformCurve).Evaluate(-0.5), 0.0);
  }
  // The counter advances even when nothing can be captured: 64 samples of signal and 64 of
  // silence.
  EXPECT_EQ(tooSlow.Sync().GetCounter(), 128);
}

TEST(Oscilloscope, DelayedImpulseReachesTheDisplayLater) {
  const struct {
    double rate;
    double ms;
    int samples;
  } cases[] = {
      {1000.0, 0.0, 0},
      {1000.0, 5.0, 5},
      // The longest delay is itself a power of two here: the ring must still
      // be longer than it, or the delay wraps to nothing.
      {27.0, 300.0, 8},
      {7.0, 300.0, 2},
  };
  for (const auto& c : cases) {
    CScope s(c.rate);
    // The delay in samples is rounded down: 300 ms is 8.1 samples at 27 Hz and 2.1 at 7 Hz, giving
    // 8 and 2.
    s.values.Set(PluginsFilters::kDelayParam, c.ms);
    ASSERT_EQ(s.scope.GetDelay(), c.samples) << c.rate;
    // No more samples than the display has places, so nothing is overwritten and place j holds
    // what was shown for sample j. At 7 Hz that means 7 samples.
    const int n = std::min(10, s.scope.GetDisplayTable().GetCount());
    std::vector<float> impulse(std::size_t(n), 0.0f);
    impulse[0] = 1.0f;
    s.Feed(impulse);
    for (int j = 0; j < n; ++j)
      EXPECT_EQ(s.scope.GetDisplayTable().GetSample(j), j == c.samples ? 1.0f : 0.0f)
          << c.rate << " " << c.ms << " " << j;
  }
}

TEST(Oscilloscope, LastPlaceAlsoFillsTheTrailingGuards) {
  CScope s(4.0);  // four places: entries 1..4, guards 0, 5 and 6
  // One sample reaches place 0 only; the trailing guards remain zero until the last place is
  // written.
  s.Feed({1.0f});
  EXPECT_EQ(s.Entries()[1], 1.0f);
  EXPECT_EQ(s.Entries()[5], 0.0f);
  s.Feed({2.0f, 3.0f, 4.0f});
  EXPECT_EQ(s.Entries()[5], 4.0f);
  EXPECT_EQ(s.Entries()[6], 4.0f);
  // The fifth sample wraps round to place 0. It changes neither the leading guard nor the trailing
  // ones, which keep the 4 from the last place.
  s.Feed({5.0f});
  EXPECT_EQ(s.Entries()[1], 5.0f);
  EXPECT_EQ(s.Entries()[0], 0.0f);
  EXPECT_EQ(s.Entries()[5], 4.0f);
}

TEST(Oscilloscope, FlowScrollsAndLoopOverwritesInPlace) {
  CScope s(10.0);
  s.Feed(Ramp(13, 1.0f));  // places 0..9 hold 11 12 13 4 5 ... 10; next write at 3
  s.Publish();
  // The reference stays good over later publishes, since the published curve is updated in place
  // and not replaced.
  const auto& waveform = s.Curve(PluginsFilters::kWaveformCurve);
  EXPECT_FLOAT_EQ(waveform.Evaluate(-1.0), 4.0f);  // the oldest
  EXPECT_FLOAT_EQ(waveform.Evaluate(0.0), 13.0f);  // the newest

  // Changing the mode is enough for a new publish, without any new samples. The curve then starts
  // at place 0 instead of at the next write position.
  s.values.Set(PluginsFilters::kViewModeParam, 1.0);
  s.Publish();
  EXPECT_FLOAT_EQ(waveform.Evaluate(-1.0), 11.0f);  // place 0
  EXPECT_FLOAT_EQ(waveform.Evaluate(0.0), 10.0f);   // place 9
}

TEST(Oscilloscope, TriggerWithoutCrossingShowsTheFlowPicture) {
  CScope s(10.0);
  s.values.Set(PluginsFilters::kViewModeParam, 2.0);
  s.Feed(Ramp(13, 1.0f));  // always above the level 0
  s.Publish();
  // With no crossing to start from, the picture begins at the write position, which is the oldest
  // sample, exactly as in mode 0.
  EXPECT_EQ(s.scope.GetDisplayTable().GetOffset(), s.scope.GetDisplayTable().GetCurrentIndex());
  EXPECT_FLOAT_EQ(s.Curve(PluginsFilters::kWaveformCurve).Evaluate(0.0), 13.0f);
}

TEST(Oscilloscope, PublishesOnlyWhatAnUpdatePrepared) {
  CScope s(10.0);
  auto& dirty = s.scope.GetOutputCurvesDirty();
  ASSERT_EQ(dirty.GetCount(), 2);
  s.Publish();  // the defaults applied at initialisation count as a change
  EXPECT_TRUE(dirty.GetAt(0)->IsDirty());
  EXPECT_TRUE(dirty.GetAt(1)->IsDirty());
  // Flags stay set until the reader clears them, so they are cleared here to let the next checks
  // see only new changes.
  dirty.GetAt(0)->ClearDirty();
  dirty.GetAt(1)->ClearDirty();

  s.Publish();  // nothing new
  s.scope.SyncOutputs();
  EXPECT_FALSE(dirty.GetAt(0)->IsDirty());
  EXPECT_FALSE(s.scope.IsOutputReady());

  s.Feed({0.75f});
  // The sample is already in the working table, but without an update SyncOutputs has nothing to
  // show and raises no flag.
  s.scope.SyncOutputs();  // no update yet
  EXPECT_FALSE(dirty.GetAt(0)->IsDirty());
  s.scope.UpdateOutputs();
  EXPECT_EQ(s.Curve(PluginsFilters::kWaveformCurve).Evaluate(0.0), 0.0);  // still the old picture
  s.scope.SyncOutputs();
  EXPECT_TRUE(dirty.GetAt(0)->IsDirty());
  EXPECT_TRUE(dirty.GetAt(1)->IsDirty());
  EXPECT_FLOAT_EQ(s.Curve(PluginsFilters::kWaveformCurve).Evaluate(0.0), 0.75f);
  // A count of 1 at 0.75 and none at 0 shows that just the fed sample was counted and the empty
  // display places were not.
  EXPECT_FLOAT_EQ(s.Curve(PluginsFilters::kHistogramCurve).Evaluate(0.75), 1.0f);
  EXPECT_FLOAT_EQ(s.Curve(PluginsFilters::kHistogramCurve).Evaluate(0.0), 0.0f);
}

TEST(Oscilloscope, PublishedPictureIsACopyOfTheWorkingOne) {
  CScope s(10.0);
  // Taken once and read in all rounds: the published curve is itself a display table, so its
  // entries and indices can be compared directly with the working one.
  const auto& published = dynamic_cast<const COscilloscope::CDisplayTable&>(s.Curve(PluginsFilters::kWaveformCurve));
  const auto& working = s.scope.GetDisplayTable();
  float next = 1.0f;
  // Blocks shorter than, equal to and longer than the 10 places, so the changed stretch at times
  // wraps and at times covers the whole table. A copy that missed a changed place would fail in
  // that round.
  const int sizes[] = {3, 7, 1, 12, 9, 25, 4, 10, 2};
  for (int round = 0; round < 27; ++round) {
    const int n = sizes[round % 9];
    if (round == 13) s.values.Set(PluginsFilters::kSyncParam, 1.0);  // a reset
    if (round == 20 || round == 21) {
      s.FeedSilence(n);
    } else {
      s.Feed(Ramp(n, next));
      next += float(n);
    }
    s.Publish();
    ASSERT_EQ(published.GetCount(), working.GetCount());
    // Runs over the raw entries, so the guards have to be copied as well as the places.
    for (int e = 0; e < working.GetTable().GetEntriesCount(); ++e)
      ASSERT_EQ(published.GetTable().GetEntries()[e], working.GetTable().GetEntries()[e]) << round << " " << e;
    EXPECT_EQ(published.GetCurrentIndex(), working.GetCurrentIndex());
    EXPECT_EQ(published.GetOffset(), working.GetOffset());
    EXPECT_EQ(published.GetLimit(), working.GetLimit());
  }
}

TEST(Oscilloscope, TogglingSyncClearsTheCaptureState) {
  CScope s(10.0);
  s.values.Set(PluginsFilters::kDelayParam, 100.0);  // one sample
  s.Feed(Ramp(5, 1.0f));
  s.values.Set(PluginsFilters::kSyncParam, 1.0);
  EXPECT_EQ(s.scope.GetDisplayTable().GetCurrentIndex(), 0);
  EXPECT_EQ(s.Sync().GetCounter(), 0);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(s.scope.GetDisplayTable().GetSample(j), 0.0f);
  for (int b = 0; b < COscilloscope::kHistogramBins; ++b) EXPECT_EQ(s.Bin(b), 0.0f);
  // The delay line is silent too: the first sample shown is a zero.
  s.Feed({9.0f, 9.0f});
  // With a delay of one sample, a ring that had not been cleared would show 5 here, the last
  // sample fed before the reset.
  EXPECT_EQ(s.scope.GetDisplayTable().GetSample(0), 0.0f);
  EXPECT_EQ(s.scope.GetDisplayTable().GetSample(1), 9.0f);

  // Setting the state it already has changes nothing.
  s.values.Set(PluginsFilters::kSyncParam, 1.0);
  // The position of 2 left by the two samples survives, so repeating the same value is no reset.
  EXPECT_EQ(s.scope.GetDisplayTable().GetCurrentIndex(), 2);
  s.values.Set(PluginsFilters::kSyncParam, 0.0);
  EXPECT_EQ(s.scope.GetDisplayTable().GetCurrentIndex(), 0);
}

TEST(Oscilloscope, SilenceIsCapturedForOneSecondThenOnlyMovesTheDisplay) {
  CScope s(10.0);
  s.Feed(std::vector<float>(10, 1.0f));
  EXPECT_EQ(s.Bin(150), 10.0f);

  // The second of silence is split over two calls, so the scope has to carry the length of the
  // silence so far from one block to the next.
  s.FeedSilence(5);
  s.FeedSilence(5);  // the tail: ten zeros through the whole capture
  EXPECT_EQ(s.Bin(75), 10.0f);
  EXPECT_EQ(s.Bin(150), 1.0f);  // the window counts the last eleven values

  // Noted after the tail has run out, so the following three frames show what further silence
  // still moves.
  const int position = s.scope.GetDisplayTable().GetCurrentIndex();
  const int counter = s.Sync().GetCounter();
  s.FeedSilence(3);
  EXPECT_EQ(s.scope.GetDisplayTable().GetCurrentIndex(), (position + 3) % 10);
  EXPECT_EQ(s.Sync().GetCounter(), counter + 3);
  EXPECT_EQ(s.Bin(75), 10.0f);
  // Had the three zeros been counted, the last 1.0 would have left the window of eleven values and
  // this bin would be 0.
  EXPECT_EQ(s.Bin(150), 1.0f);
}

TEST(Oscilloscope, NotANumberIsDrawnButCountedInTheLowestBin) {
  CScope s(10.0);
  s.Feed({float(kNaN), 7.0f});
  // Not-a-number compares unequal even to itself, so isnan is needed here. The display keeps it as
  // it came; only the bin index has to be put into range.
  EXPECT_TRUE(std::isnan(s.scope.GetDisplayTable().GetSample(0)));
  EXPECT_EQ(s.scope.GetDisplayTable().GetSample(1), 7.0f);
  EXPECT_EQ(s.Bin(0), 1.0f);
  EXPECT_EQ(s.Bin(150), 1.0f);  // out of range: the edge bin
}

// The capture against the rule applied one sample at a time with the
// tables' own primitives: push into the delay ring, read the delayed sample,
// write it into the display ring, count its bin in the histogram. Blocks of
// every size, short rings (where a block wraps the display, the delay ring or
// the histogram's window several times) and values outside the bins' range,
// infinite or not a number must all give the same state.
TEST(Oscilloscope, CaptureInAnyBlockSizeFollowsTheSampleBySampleRule) {
  // The 1 Hz and 3 Hz cases give displays of one and three places, which a block of 4096
  // overwrites many times over.
  const struct {
    double rate;
    double ms;
  } cases[] = {{44100.0, 0.0}, {44100.0, 0.5}, {44100.0, 300.0}, {1000.0, 7.0}, {27.0, 300.0}, {3.0, 0.0}, {1.0, 0.0}};
  const int sizes[] = {1, 3, 64, 65, 200, 513, 4096, 2, 31};
  const float specials[] = {float(kNaN), std::numeric_limits<float>::infinity(), -2.5f, 1.0f, -1.0f, 3.0f};
  for (const auto& c : cases) {
    CScope s(c.rate);
    s.values.Set(PluginsFilters::kDelayParam, c.ms);
    // The model starts from copies taken after the delay is set, so both sides begin in the same
    // state and any later difference comes from the capture.
    COscilloscope::CDelayRing ring(s.scope.GetDelayRing());
    COscilloscope::CDisplayTable display(s.scope.GetDisplayTable());
    COscilloscope::CHistogram histogram(s.scope.GetHistogram());
    const int delay = s.scope.GetDelay();

    int t = 0;
    for (int round = 0; t < 50000; ++round) {
      const int n = sizes[round % 9];
      std::vector<float> block(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i, ++t) {
        float x = float(0.9 * std::sin(0.0123 * t) + 0.2 * std::sin(0.31 * t));
        // One sample in 97 is replaced by the next of six special values, so they fall at changing
        // positions within the blocks.
        if (t % 97 == 5) x = specials[(t / 97) % 6];
        block[std::size_t(i)] = x;
        ring.Push(x);
        // After Push the index stands on the newest sample, so a delay of 0 reads back x. The mask
        // wraps a negative difference: with 16 entries, index 2 and delay 5, -3 & 15 is 13.
        const float y = ring.GetData()[(ring.GetIndex() - delay) & ring.GetMask()];
        display.Write(y);
        histogram.AddValue(histogram.GetBinIndex(y));
      }
      s.Feed(block);

      const std::string where = std::to_string(c.rate) + " Hz, " + std::to_string(c.ms) + " ms, t " + std::to_string(t);
      ASSERT_EQ(s.scope.GetDelayRing().GetIndex(), ring.GetIndex()) << where;
      // Bytes are compared instead of values, because a not-a-number sample would fail an equality
      // test against its own copy.
      for (int k = 0; k < ring.GetCount(); ++k)
        ASSERT_EQ(std::memcmp(&s.scope.GetDelayRing().GetData()[k], &ring.GetData()[k], sizeof(float)), 0) << where;
      const auto& working = s.scope.GetDisplayTable();
      ASSERT_EQ(working.GetCurrentIndex(), display.GetCurrentIndex()) << where;
      for (int e = 0; e < display.GetTable().GetEntriesCount(); ++e)
        ASSERT_EQ(std::memcmp(&working.GetTable().GetEntries()[e], &display.GetTable().GetEntries()[e], sizeof(float)),
                  0)
            << where << ", entry " << e;
      for (int b = 0; b < COscilloscope::kHistogramBins; ++b)
        ASSERT_EQ(s.Bin(b), histogram.GetBinsTable().GetEntries()[b]) << where << ", bin " << b;
    }
  }
}

// A delay changed through blocks' variations, block after block with blocks
// without a change between (as automation reaches the scope): each block is
// captured with the delay in force at its start, the end value takes over
// after it, and the state is the sample-by-sample rule's throughout.
TEST(Oscilloscope, DelayChangedThroughVariationsTakesOverAfterTheBlock) {
  CScope s(44100.0);
  TestSupport::CBlockVariations variations(s.scope);
  COscilloscope::CDelayRing ring(s.scope.GetDelayRing());
  COscilloscope::CDisplayTable display(s.scope.GetDisplayTable());
  COscilloscope::CHistogram histogram(s.scope.GetHistogram());
  // The sizes repeat after 8 rounds and the delays after 6, so a delay meets different block sizes
  // over the 60 rounds.
  const int sizes[] = {32, 32, 7, 64, 300, 32, 1, 512};
  const double delays[] = {10.0, 11.0, 0.0, 299.0, 0.5, 10.0};
  int t = 0;
  for (int round = 0; round < 60; ++round) {
    const int n = sizes[round % 8];
    // Must be read before Process, since afterwards GetDelay already returns the end value of this
    // block's change.
    const int delay = s.scope.GetDelay();
    std::vector<float> block(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i, ++t) {
      const float x = float(0.9 * std::sin(0.0123 * t) + 0.2 * std::sin(0.31 * t));
      block[std::size_t(i)] = x;
      ring.Push(x);
      const float y = ring.GetData()[(ring.GetIndex() - delay) & ring.GetMask()];
      display.Write(y);
      histogram.AddValue(histogram.GetBinIndex(y));
    }
    CChannelBuffers input(1, n);
    input.Channel(0) = block;
    // Two rounds in three carry a change and the third has none, which checks that the last delay
    // stays in force without variations.
    const bool change = round % 3 != 2;
    const double ms = delays[round % 6];
    if (change) {
      variations.Change(PluginsFilters::kDelayParam, ms);
      s.scope.Process(MakeBlock(&input.Streams(), nullptr, n, &variations.Prepare(n)));
      variations.Flip();
      // The expected delay is cut to whole samples: 11 ms is 485.1 and gives 485.
      EXPECT_EQ(s.scope.GetDelay(), int(ms * 44100.0 * 0.001)) << "round " << round;
    } else {
      s.scope.Process(MakeBlock(&input.Streams(), nullptr, n));
      EXPECT_EQ(s.scope.GetDelay(), delay) << "round " << round;
    }

    const std::string where = "round " + std::to_string(round);
    ASSERT_EQ(s.scope.GetDelayRing().GetIndex(), ring.GetIndex()) << where;
    ASSERT_EQ(std::memcmp(s.scope.GetDelayRing().GetData(), ring.GetData(), sizeof(float) * std::size_t(ring.GetCount())),
              0)
        << where;
    const auto& working = s.scope.GetDisplayTable();
    ASSERT_EQ(working.GetCurrentIndex(), display.GetCurrentIndex()) << where;
    ASSERT_EQ(std::memcmp(working.GetTable().GetEntries(), display.GetTable().GetEntries(),
                          sizeof(float) * std::size_t(display.GetTable().GetEntriesCount())),
              0)
        << where;
    for (int b = 0; b < COscilloscope::kHistogramBins; ++b)
      ASSERT_EQ(s.Bin(b), histogram.GetBinsTable().GetEntries()[b]) << where << ", bin " << b;
  }
}

TEST(Oscilloscope, CloneCopiesSettingsAndPictureButNotTheRunningState) {
  CScope s(10.0);
  s.values.Set(PluginsFilters::kViewModeParam, 1.0);
  s.values.Set(PluginsFilters::kDelayParam, 200.0);
  s.Feed(Ramp(4, 1.0f));
  std::unique_ptr<IFilter> clone(s.scope.Clone());
  auto& copy = dynamic_cast<COscilloscope&>(*clone);
  EXPECT_EQ(copy.GetViewMode(), 1);
  EXPECT_EQ(copy.GetDelay(), 2);
  // With a delay of two samples, the inputs 1 2 3 4 are displayed as 0 0 1 2, so place 3 holds 2
  // and the bin for zero has counted two values.
  EXPECT_EQ(copy.GetDisplayTable().GetSample(3), 2.0f);
  EXPECT_EQ(copy.GetHistogram().GetBinsTable().GetEntries()[75], 2.0f);
  // The source has counted four samples, but the copy starts its own count at zero.
  EXPECT_EQ(dynamic_cast<COutputDataSync*>(copy.GetOutputDataSync())->GetCounter(), 0);
  EXPECT_EQ(copy.GetInputParamsInfo().GetCount(), 5);
  EXPECT_EQ(copy.GetOutputCurvesValues().GetCount(), 2);
  // The copy owns its published curves, so its picture neither follows the source nor depends on
  // its lifetime.
  EXPECT_NE(&copy.GetOutputCurvesValues().GetValue(0), &s.Curve(0));
}

TEST(Oscilloscope, DescribesOneInputAndItsProduct) {
  // Left uninitialised on purpose of the check: the descriptions must be available before any rate
  // is known.
  COscilloscope scope;
  ASSERT_NE(scope.GetProcessInfo(), nullptr);
  EXPECT_EQ(scope.GetProcessInfo()->GetInputs().GetCount(), 1);
  EXPECT_STREQ(scope.GetProcessInfo()->GetInputs().GetAt(0)->GetName(), "In");
  EXPECT_EQ(scope.GetProcessInfo()->GetOutputs().GetCount(), 0);
  EXPECT_STREQ(scope.GetProductInfo().GetName(), "Oscilloscope");
  EXPECT_STREQ(scope.GetProductInfo().GetDescription(), "Audio Oscilloscope");
  EXPECT_EQ(scope.GetProductInfo().GetKind(), 7);
  EXPECT_STREQ(scope.GetOutputCurvesInfo().GetAt(1)->GetName(), "Histogram");
}
