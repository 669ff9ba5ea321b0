/*
 * Checks the lookup table used as a ring, where new samples overwrite the oldest and evaluation
 * starts at an adjustable place. Three positions work together: the current index is where the
 * next sample goes, the offset is the place shown at the left edge, and the stretch from the limit
 * up to the current index is not valid and reads as the sample at the current index. The tests
 * cover writing, windows, trigger search, inconsistent positions and serialization. The last one
 * covers the deprecated variant, which shifts the abscissa of a fixed table.
 */
#include "core/serialization/ObjectsFactory.h"
#include "math/tables/CircularLUTFunction.h"
#include "math/tables/DeprecatedCircularLUTFunction.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Pollux::Math::CDeprecatedCircularLUTFunction;
using Pollux::Math::CDoubleCircularLUTFunction;
using Pollux::Math::CFloatCircularLUTFunction;
using Pollux::Math::IFunction;
using Tests::CTestDataStream;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A ring of samples.size() places on [0, size - 1] (one abscissa unit per
// sample), filled by streaming the samples from a cleared table and then
// moving the write position to currentIndex.
template <class Ring>
void Stream(Ring& ring, const std::vector<float>& samples, int currentIndex) {
  // The range [0, n - 1] makes an abscissa equal to a distance in samples, so the expected values
  // below can be read off the sample lists.
  const int n = static_cast<int>(samples.size());
  ring.SetCount(n);
  ring.GetTable().SetMin(0);
  ring.GetTable().SetMax(float(n - 1));
  // Puts the write position back to 0, so that samples[k] lands at place k; after n writes the
  // position has wrapped to 0 again.
  ring.Clear();
  for (float s : samples) ring.Write(s);
  ring.SetCurrentIndex(currentIndex);
}

// The place to be written next holds the oldest sample, so starting there shows the ring in time
// order. With the limit at the same place the invalid stretch is empty.
void ShowFlow(CFloatCircularLUTFunction& ring) {
  ring.SetOffset(ring.GetCurrentIndex());
  ring.SetLimit(ring.GetCurrentIndex());
}

}  // namespace

TEST(CircularLUTFunction, WriterFillsTheRingAndItsGuards) {
  CFloatCircularLUTFunction ring;
  Stream(ring, {10, 11, 12, 13}, 0);
  EXPECT_EQ(ring.GetCurrentIndex(), 0);  // four writes wrapped once
  const float* entries = ring.GetTable().GetEntries();
  // The table has count + 3 entries: one guard before the samples and two after them. Sample k is
  // entry k + 1, the front guard is still 0 from clearing, and the two at the end repeat the last
  // sample, 13.
  const std::vector<float> expected = {0, 10, 11, 12, 13, 13, 13};
  EXPECT_EQ(std::vector<float>(entries, entries + 7), expected);

  ring.Write(14);
  EXPECT_EQ(ring.GetCurrentIndex(), 1);
  EXPECT_EQ(ring.GetSample(0), 14);
  EXPECT_EQ(entries[5], 13);  // guards follow the last place only

  // Clearing zeroes every entry and restarts the ring; the limit stays.
  ring.SetOffset(3);
  ring.SetLimit(2);
  ring.Clear();
  EXPECT_EQ(std::vector<float>(entries, entries + 7), std::vector<float>(7, 0.0f));
  EXPECT_EQ(ring.GetOffset(), 0);
  EXPECT_EQ(ring.GetCurrentIndex(), 0);
  EXPECT_EQ(ring.GetLimit(), 2);
}

// Blocks written at once leave every entry, guards included, and the write
// position as the same samples written one at a time; an inconsistent ring
// takes none.
TEST(CircularLUTFunction, BlocksWriteAsSingleSamples) {
  // With one place each write hits the last place and sets the guards. A block of 13 passes the
  // end of a ring of 5 more than once. The values keep counting up across blocks, so a misplaced
  // sample cannot go unnoticed.
  for (int count : {1, 2, 5}) {
    CFloatCircularLUTFunction block(count), single(count);
    float next = 1.0f;
    for (int n : {0, 1, 4, 5, 13, 2, 3}) {
      std::vector<float> samples;
      for (int i = 0; i < n; ++i) samples.push_back(next++);
      block.Write(samples.data(), n);
      for (float s : samples) single.Write(s);
      ASSERT_EQ(block.GetCurrentIndex(), single.GetCurrentIndex()) << count << " " << n;
      const float* b = block.GetTable().GetEntries();
      const float* s = single.GetTable().GetEntries();
      ASSERT_EQ(std::vector<float>(b, b + count + 3), std::vector<float>(s, s + count + 3)) << count << " " << n;
    }
  }

  CFloatCircularLUTFunction ring(3);
  // A ring of 3 has the places 0 to 2, so 3 is outside; the block must leave the position and all
  // six entries as they were.
  ring.SetCurrentIndex(3);
  const float samples[] = {1, 2};
  ring.Write(samples, 2);
  EXPECT_EQ(ring.GetCurrentIndex(), 3);
  EXPECT_EQ(std::vector<float>(ring.GetTable().GetEntries(), ring.GetTable().GetEntries() + 6),
            std::vector<float>(6, 0.0f));
}

// A run stops short of the last place, whose write also sets the guards;
// an inconsistent ring hands out none.
TEST(CircularLUTFunction, RunsStopShortOfTheLastPlace) {
  CFloatCircularLUTFunction ring(5);
  ring.SetCurrentIndex(1);
  // Place 1 is entry 2, because of the guard in front.
  EXPECT_EQ(ring.GetRun(3), ring.GetTable().GetEntries() + 2);  // samples 1..3
  EXPECT_EQ(ring.GetRun(4), nullptr);                          // reaches sample 4
  float* run = ring.GetRun(3);
  for (int i = 0; i < 3; ++i) run[i] = float(i + 1);
  // Writing through the pointer does not move the write position; Skip does, from 1 to 4.
  ring.Skip(3);
  EXPECT_EQ(ring.GetCurrentIndex(), 4);
  EXPECT_EQ(ring.GetSample(3), 3.0f);

  ring.SetCurrentIndex(5);
  // Even a run of no samples is refused when the position is outside the ring.
  EXPECT_EQ(ring.GetRun(0), nullptr);
}

TEST(CircularLUTFunction, FlowAndLoopWindows) {
  CFloatCircularLUTFunction ring;
  Stream(ring, {10, 11, 12, 13}, 2);

  // Flow: from the oldest (12, at the write position) to the newest (11).
  ShowFlow(ring);
  // With the offset at 2, abscissa x reads place (x + 2) mod 4, so 0, 1, 2, 3 read the places 2,
  // 3, 0, 1.
  EXPECT_FLOAT_EQ(ring.Evaluate(0), 12);
  EXPECT_FLOAT_EQ(ring.Evaluate(1), 13);
  EXPECT_FLOAT_EQ(ring.Evaluate(2), 10);
  EXPECT_FLOAT_EQ(ring.Evaluate(3), 11);
  // NaN and values far below the range read the left edge, values far above it the right edge.
  EXPECT_FLOAT_EQ(ring.Evaluate(kNaN), 12);
  EXPECT_FLOAT_EQ(ring.Evaluate(-1e300), 12);
  EXPECT_FLOAT_EQ(ring.Evaluate(1e300), 11);

  // Loop: storage order, every position valid.
  ring.SetOffset(0);
  // The limit equals the write position, which leaves no invalid stretch.
  ring.SetLimit(2);
  EXPECT_FLOAT_EQ(ring.Evaluate(0), 10);
  EXPECT_FLOAT_EQ(ring.Evaluate(3), 13);
}

TEST(CircularLUTFunction, PositionsOutsideTheWindowReadTheWritePosition) {
  std::vector<float> samples(16);
  for (int k = 0; k < 16; ++k) samples[k] = float(k);
  CFloatCircularLUTFunction ring;
  Stream(ring, samples, 10);
  ring.SetOffset(0);
  ring.SetLimit(4);  // valid: 10..15 and 0..3

  // Places 4 up to 10 lie between the limit and the write position, so they read as sample 10,
  // fractional positions included.
  for (double x : {4.0, 5.5, 9.0, 9.99}) EXPECT_FLOAT_EQ(ring.Evaluate(x), 10) << x;
  EXPECT_FLOAT_EQ(ring.Evaluate(3.5), 3.5);  // the spline through linear data
  EXPECT_FLOAT_EQ(ring.Evaluate(10.5), 10.5);
  EXPECT_FLOAT_EQ(ring.Evaluate(2), 2);
}

TEST(CircularLUTFunction, TriggerFindsTheLatestCrossing) {
  // Direction 0 looks for a rise through the level and 1 for a fall, going back from the newest
  // sample. The expected offset is the first place past the crossing. With samples 1, -1, -1, -1
  // and the write position at 1, the time order is places 1, 2, 3, 0, so the rise ends at place 0.
  // Without a crossing the offset falls back to the write position, as in the flow view.
  const struct {
    const char* what;
    std::vector<float> samples;  // storage order
    int currentIndex;
    int direction;
    int expectedOffset;
  } cases[] = {
      {"up, newest above", {-3, -2, -1, -0.5f, 0.5f, 1, 2, 3}, 0, 0, 4},
      {"up, newest below", {-1, 1, 2, -1, -2, -3}, 0, 0, 1},
      {"up, latest of two crossings", {-1, 1, -1, 1, 2, 3}, 0, 0, 3},
      {"up, crossing across the wrap", {1, -1, -1, -1}, 1, 0, 0},
      {"up, newest exactly at the level", {-1, 1, -1, -1, 1, 0}, 0, 0, 4},
      {"down, newest below", {1, 1, 1, -1, -1, -1}, 0, 1, 3},
      {"down, newest above", {1, -1, -1, 1, 2, 3}, 0, 1, 1},
      {"down, newest exactly at the level", {1, -1, 1, 1, -1, 0}, 0, 1, 4},
      {"up, no crossing: all above", {1, 2, 3, 4}, 2, 0, 2},
      {"up, no crossing: all at the level", {0, 0, 0, 0}, 3, 0, 3},
      {"down, no crossing: all below", {-1, -2, -3, -4}, 1, 1, 1},
  };
  for (const auto& c : cases) {
    CFloatCircularLUTFunction ring;
    Stream(ring, c.samples, c.currentIndex);
    // No case expects this value, so the search has to set the offset itself, also when it finds
    // nothing.
    ring.SetOffset(-7);
    ring.FindTrigger(0.0f, c.direction);
    EXPECT_EQ(ring.GetOffset(), c.expectedOffset) << c.what;
    EXPECT_EQ(ring.GetLimit(), c.expectedOffset) << c.what;
  }
}

TEST(CircularLUTFunction, TriggerWindowEndsAtTheCrossing) {
  // In time order: -9 (the oldest), -2, 3, 4, 7, 8, 5, 6 (the newest).
  CFloatCircularLUTFunction ring;
  // The rise from -2 to 3 ends at place 4, so offset and limit become 4 while the write position
  // stays 2. Abscissa 7 reads place (7 + 4) mod 8 = 3, which holds -2, and 6 reads place 2, the
  // oldest. Abscissas from 0 to below 6 fall on the places 4 to 7, 0 and 1, all in the invalid
  // stretch.
  Stream(ring, {5, 6, -9, -2, 3, 4, 7, 8}, 2);
  ring.FindTrigger(0.0f, 0);
  ASSERT_EQ(ring.GetOffset(), 4);
  // The right edge is the last sample before the crossing; before it, the
  // samples from the oldest on.
  EXPECT_FLOAT_EQ(ring.Evaluate(7), -2);
  EXPECT_FLOAT_EQ(ring.Evaluate(6), -9);
  // The samples written after the crossing show flat at the oldest value.
  for (double x : {0.0, 1.0, 2.5, 5.0, 5.99}) EXPECT_FLOAT_EQ(ring.Evaluate(x), -9) << x;
}

TEST(CircularLUTFunction, EmptyOrInconsistentRingsReadNothingOutside) {
  CFloatCircularLUTFunction empty;
  EXPECT_EQ(empty.Evaluate(0), 0);
  EXPECT_EQ(empty.Evaluate(kNaN), 0);
  empty.FindTrigger(0.0f, 0);
  // With no places there is nothing to write to, and the position must not move.
  empty.Write(1);
  EXPECT_EQ(empty.GetCurrentIndex(), 0);

  CFloatCircularLUTFunction ring;
  Stream(ring, {1, 2, 3, 4}, 1);
  ring.SetOffset(1000);  // far outside: read as the invalid part
  ring.SetLimit(1);
  // The sample at the write position, place 1, is 2.
  EXPECT_FLOAT_EQ(ring.Evaluate(0), 2);
  ring.SetOffset(-1000);
  EXPECT_FLOAT_EQ(ring.Evaluate(3), 2);

  // Places run from 0 to 3, so the ring is now inconsistent: it evaluates to 0 and the search
  // leaves the offset untouched.
  ring.SetCurrentIndex(4);
  EXPECT_EQ(ring.Evaluate(0), 0);
  ring.Write(9);
  ring.FindTrigger(0.0f, 0);
  EXPECT_EQ(ring.GetOffset(), -1000);

  // A count beyond the table.
  ring.SetCurrentIndex(0);
  // Resizing the table directly goes past the ring, which still counts 4 places.
  ring.GetTable().SetCount(2);
  EXPECT_EQ(ring.Evaluate(1), 0);
}

TEST(CircularLUTFunction, SavesAndReadsBackIntoAFactoryMadeRing) {
  CDoubleCircularLUTFunction ring(8, nullptr, -1, 1);
  ring.Clear();
  // Eleven writes into 8 places pass the end once and leave the write position at 11 - 8 = 3.
  for (int k = 0; k < 11; ++k) ring.Write(std::sin(k * 0.7));
  ring.SetOffset(5);
  ring.SetLimit(2);

  CTestDataStream stream;
  ASSERT_TRUE(ring.Serialize(stream));
  // The table is saved in a child of its own, the count and the positions beside it.
  ASSERT_NE(stream.Child("function"), nullptr);
  EXPECT_TRUE(stream.Child("function")->Has("table"));
  EXPECT_EQ(stream.Find("count")->i, 8);
  EXPECT_EQ(stream.Find("currentIndex")->i, 3);

  std::unique_ptr<IFunction> read(static_cast<IFunction*>(
      Pollux::Runtime::CreateObject(CDoubleCircularLUTFunction::ClassId(), IFunction::InterfaceId())));
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(read->DeSerialize(stream));
  auto& copy = dynamic_cast<CDoubleCircularLUTFunction&>(*read);
  EXPECT_EQ(copy.GetOffset(), 5);
  EXPECT_EQ(copy.GetLimit(), 2);
  // The step 0.125 is exact in binary, so the loop does reach 1. The samples are 2/7 apart, so
  // most of these points are interpolated.
  for (double x = -1; x <= 1; x += 0.125) EXPECT_DOUBLE_EQ(copy.Evaluate(x), ring.Evaluate(x)) << x;

  std::unique_ptr<IFunction> clone(ring.Clone());
  // Shrinking the original afterwards shows that the clone has its own table and positions.
  ring.SetCount(2);
  ring.SetCurrentIndex(0);
  EXPECT_DOUBLE_EQ(clone->Evaluate(0.3), copy.Evaluate(0.3));
}

TEST(CircularLUTFunction, InconsistentSavedRingsAreRefusedAndLeftEmpty) {
  CFloatCircularLUTFunction ring;
  Stream(ring, {1, 2, 3, 4}, 1);
  CTestDataStream saved;
  ASSERT_TRUE(ring.Serialize(saved));

  // The saved ring has 4 places, so positions must lie in 0 to 3 and the count has to match the
  // table exactly; both 5 and 3 are refused.
  const struct {
    const char* item;
    int value;
  } cases[] = {{"count", 5}, {"count", 3},        {"count", -1},        {"offset", 4},     {"offset", -1},
               {"limit", 4}, {"currentIndex", 4}, {"currentIndex", -2}, {"limit", 1 << 30}};
  for (const auto& c : cases) {
    CTestDataStream stream;
    // Each case starts from a consistent state and changes a single item, so the refusal can be
    // traced to that item.
    ring.Serialize(stream);
    stream.WriteInt(c.item, c.value);
    CFloatCircularLUTFunction target;
    // Filled beforehand, so that an empty ring after the failed read shows that its old content
    // was dropped.
    Stream(target, {7, 8}, 1);
    EXPECT_FALSE(target.DeSerialize(stream)) << c.item << " " << c.value;
    EXPECT_EQ(target.GetCount(), 0) << c.item;
    EXPECT_EQ(target.GetTable().GetCount(), 0) << c.item;
    EXPECT_EQ(target.GetCurrentIndex(), 0);
    EXPECT_EQ(target.Evaluate(0.5), 0);
  }

  // An empty ring reads back as an empty ring.
  CFloatCircularLUTFunction empty, target;
  CTestDataStream stream;
  ASSERT_TRUE(empty.Serialize(stream));
  EXPECT_TRUE(target.DeSerialize(stream));
}

TEST(CircularLUTFunction, MissingPositionsKeepTheirValue) {
  CFloatCircularLUTFunction ring;
  Stream(ring, {1, 2, 3, 4}, 1);
  ring.SetOffset(2);

  for (bool incremental : {false, true}) {
    CTestDataStream stream(incremental);
    ring.Serialize(stream);
    stream.Remove("offset");
    CFloatCircularLUTFunction target;
    Stream(target, {5, 6, 7, 8}, 3);
    target.SetOffset(3);
    // A missing position fails a full read but not an incremental one. In both modes the ring is
    // not emptied: the offset stays 3, while the write position and the samples are taken from the
    // stream.
    EXPECT_EQ(target.DeSerialize(stream), incremental);
    EXPECT_EQ(target.GetOffset(), 3);
    EXPECT_EQ(target.GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(target.GetSample(0), 1);
  }
}

TEST(DeprecatedCircularLUTFunction, ShiftsAndWrapsTheAbscissaOnce) {
  // The table holds the identity on [0, 1], so a result shows directly which abscissa was read.
  CDeprecatedCircularLUTFunction function(
      101, [](float x) { return x; }, 0, 1);
  function.SetOffsetValue(0.25f);
  // 0.9 + 0.25 = 1.15 passes the end and wraps to 0.15, while 0.5 + 0.25 = 0.75 does not wrap.
  EXPECT_NEAR(function.Evaluate(0.9), 0.15, 1e-5);
  EXPECT_NEAR(function.Evaluate(0.5), 0.75, 1e-5);
  EXPECT_NEAR(function.Evaluate(kNaN), 0, 1e-6);
  // One wrap cannot bring a value this large back into the range, so it is held at the upper end;
  // NaN goes to the lower end.
  EXPECT_NEAR(function.Evaluate(1e300), 1, 1e-6);

  CTestDataStream stream;
  ASSERT_TRUE(function.Serialize(stream));
  EXPECT_TRUE(stream.Has("table"));
  EXPECT_EQ(stream.Find("offsetValue")->f, 0.25f);
  CDeprecatedCircularLUTFunction read;
  ASSERT_TRUE(read.DeSerialize(stream));
  EXPECT_NEAR(read.Evaluate(0.9), 0.15, 1e-5);

  // Without the offset the full read fails, but the value from the previous read is kept, and the
  // clone carries it along.
  stream.Remove("offsetValue");
  EXPECT_FALSE(read.DeSerialize(stream));
  EXPECT_EQ(read.GetOffsetValue(), 0.25f);
  std::unique_ptr<IFunction> clone(read.Clone());
  EXPECT_NEAR(clone->Evaluate(0.9), 0.15, 1e-5);
}
