/*
 * Checks tables of evenly spaced samples over a range from min to max, under three interpolation
 * policies and two element types, and their round trip through a stream. A lookup turns x into a
 * position, (x - min) * scale with scale = (count - 1) / (max - min), and the policy picks or
 * blends the entries around it. Entries are the samples plus guards that repeat the end samples;
 * their number depends on the policy and is zero for nearest. Guards and scale follow from the
 * samples and the range, so streams carry neither.
 */
#include "core/containers/LookupTable.h"
#include "core/serialization/LookupTableSerializer.h"
#include "tests/support/TestDataStream.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace Pollux::Core;
using Pollux::Serialization::kMaxLookupTableCount;
using Pollux::Serialization::TLookupTableDeSerializer;
using Pollux::Serialization::TLookupTableSerializer;
using Tests::CTestDataStream;

namespace {

typedef TLookupTable<float, TNearestInterpolator<float, float>> FloatNearest;
typedef TLookupTable<float, TLinearInterpolator<float, float>> FloatLinear;
typedef TLookupTable<float, TConstrainedSplineInterpolator<float, float>> FloatSpline;
typedef TLookupTable<double, TNearestInterpolator<double, double>> DoubleNearest;
typedef TLookupTable<double, TLinearInterpolator<double, double>> DoubleLinear;
typedef TLookupTable<double, TConstrainedSplineInterpolator<double, double>> DoubleSpline;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double Identity(double x) { return x; }
float IdentityF(float x) { return x; }
double Cube(double x) { return x * x * x; }

// Includes the guards, so comparing the result also checks that they were built.
template <class Table>
std::vector<typename Table::ElementType> Entries(const Table& table) {
  return std::vector<typename Table::ElementType>(table.GetEntries(), table.GetEntries() + table.GetEntriesCount());
}

// Starts from an empty table that has the range, then sets the samples. Table cannot be deduced
// from the arguments, so callers name it and may pass a braced list.
template <class Table>
Table Make(std::vector<typename Table::ElementType> samples, double min, double max) {
  Table table(0, nullptr, typename Table::ElementType(min), typename Table::ElementType(max));
  table.SetValues(samples.data(), static_cast<int>(samples.size()));
  return table;
}

// What every policy shares: ends, clamping, NaN, a flat range, an empty table.
template <class Table>
class LookupTableCommon : public ::testing::Test {};
typedef ::testing::Types<FloatNearest, FloatLinear, FloatSpline, DoubleNearest, DoubleLinear, DoubleSpline> AllTables;
TYPED_TEST_SUITE(LookupTableCommon, AllTables);

}  // namespace

TYPED_TEST(LookupTableCommon, EndsClampingNaNAndDegenerateTables) {
  // Five samples over a width of 4 give scale 4 / 4 = 1, so x = 0 is position 2 and falls on the
  // sample 4 under every policy.
  TypeParam table = Make<TypeParam>({3, -1, 4, 1, 5}, -2, 2);
  EXPECT_EQ(5, table.GetCount());
  EXPECT_EQ(1, table.GetScale());
  EXPECT_EQ(3, table.Lookup(-2));
  EXPECT_EQ(5, table.Lookup(2));
  // NaN compares false with both ends, so a clamp made of plain comparisons could let it through
  // to the index.
  EXPECT_EQ(3, table.Lookup(kNaN));
  // Clamping has to come before the conversion to an index, which is undefined for values an int
  // cannot hold.
  EXPECT_EQ(3, table.Lookup(-1e300));
  EXPECT_EQ(5, table.Lookup(1e300));  // far outside float range too
  EXPECT_EQ(5, table.Lookup(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(4, table.Lookup(0));

  // min equal to max: the first sample everywhere.
  TypeParam flat = Make<TypeParam>({7, 8, 9}, 1, 1);
  // A width of zero would mean a division by zero in the scale formula.
  for (double x : {-5.0, 1.0, 5.0, kNaN}) EXPECT_EQ(7, flat.Lookup(x));

  // A single sample.
  TypeParam single = Make<TypeParam>({6}, 0, 1);
  for (double x : {-1.0, 0.5, 2.0}) EXPECT_EQ(6, single.Lookup(x));

  // An empty table reads nothing.
  TypeParam empty;
  EXPECT_EQ(0, empty.GetCount());
  EXPECT_EQ(0, empty.Lookup(0.5));
}

TYPED_TEST(LookupTableCommon, SetCountKeepsEntriesAndZeroesNewOnes) {
  TypeParam table = Make<TypeParam>({1, 2, 3}, 0, 2);
  table.SetCount(6);
  EXPECT_EQ(6, table.GetCount());
  EXPECT_EQ(TypeParam::kGuards + 6, table.GetEntriesCount());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(k + 1, table.Sample(k));
  // Starts at the old entry count, guards plus three, so slots that held the old trailing guards
  // are not checked. For a spline table these are entries 6 to 8 of 9.
  for (int i = TypeParam::kGuards + 3; i < table.GetEntriesCount(); ++i) EXPECT_EQ(0, table.GetEntries()[i]) << i;
  EXPECT_DOUBLE_EQ(5.0 / 2.0, table.GetScale());  // rescaled to the new count
  // A negative count acts as 0, and the guard entries remain.
  table.SetCount(-4);
  EXPECT_EQ(0, table.GetCount());
  EXPECT_EQ(TypeParam::kGuards, table.GetEntriesCount());
}

TYPED_TEST(LookupTableCommon, CopiesAreIndependent) {
  TypeParam table = Make<TypeParam>({1, 2, 3}, 0, 2);
  TypeParam copy(table);
  table.Sample(1) = 9;
  table.SetCount(10);
  EXPECT_EQ(3, copy.GetCount());
  EXPECT_EQ(2, copy.Lookup(1));
  TypeParam assigned;
  assigned.Assign(copy);
  EXPECT_EQ(Entries(copy), Entries(assigned));
  EXPECT_EQ(copy.GetScale(), assigned.GetScale());
}

// Without shrinking, a table keeps its storage when it gets fewer samples,
// so that coming back to a size it had allocates nothing; Reserve makes the
// room beforehand and changes nothing else.
TEST(LookupTable, KeepsItsStorageWhenNotAllowedToShrink) {
  DoubleSpline table = Make<DoubleSpline>({1, 2, 3, 4, 5, 6, 7, 8}, 0, 7);
  const double* storage = table.GetEntries();
  table.Resize(3, false);
  EXPECT_EQ(table.GetEntries(), storage);
  EXPECT_EQ(3, table.GetCount());
  // The range stays 0 to 7 while the count drops to 3, so the scale is 2 / 7.
  EXPECT_DOUBLE_EQ(2.0 / 7.0, table.GetScale());
  table.Resize(8, false);
  EXPECT_EQ(table.GetEntries(), storage);

  const DoubleSpline small = Make<DoubleSpline>({9, 10}, 0, 1);
  table.Assign(small, false);
  EXPECT_EQ(table.GetEntries(), storage);
  EXPECT_EQ(Entries(small), Entries(table));
  EXPECT_EQ(1, table.GetMax());

  DoubleSpline reserved = Make<DoubleSpline>({4, 5}, 0, 1);
  // The room has to cover guards too: the 100 samples assigned below take 103 entries and must fit
  // without the buffer moving.
  reserved.Reserve(100);
  const double* room = reserved.GetEntries();
  // One guard repeats the first sample in front and two repeat the last behind, so a spline
  // segment finds its four entries at either end.
  EXPECT_EQ((std::vector<double>{4, 4, 5, 5, 5}), Entries(reserved));
  reserved.Assign(Make<DoubleSpline>(std::vector<double>(100, 1.0), 0, 1), false);
  EXPECT_EQ(reserved.GetEntries(), room);
  EXPECT_EQ(100, reserved.GetCount());
}

TEST(LookupTable, NearestRoundsToTheNearestSample) {
  // The scale is 4 / 2 = 2. 0.24 is at position 2.48 and goes down to sample 2; 0.25 is at 2.5,
  // and the tie goes up to sample 3; -0.76 is at 0.48, sample 0.
  FloatNearest table = Make<FloatNearest>({10, 11, 12, 13, 14}, -1, 1);
  EXPECT_EQ(2, table.GetScale());
  EXPECT_EQ(12, table.Lookup(0.24));
  EXPECT_EQ(13, table.Lookup(0.25));
  EXPECT_EQ(10, table.Lookup(-0.76));
}

TEST(LookupTable, LinearInterpolatesAndHitsTheEndsExactly) {
  // Position 1.5 is halfway between 1 and 4, giving 2.5. The repeated 4 at the end is a right
  // neighbour for a lookup at max.
  DoubleLinear table = Make<DoubleLinear>({0, 1, 4}, 0, 2);
  EXPECT_EQ((std::vector<double>{0, 1, 4, 4}), Entries(table));
  EXPECT_DOUBLE_EQ(2.5, table.Lookup(1.5));
  EXPECT_DOUBLE_EQ(0.25, table.Lookup(0.25));
  EXPECT_EQ(4, table.Lookup(2));
  EXPECT_EQ(0, table.Lookup(0));
}

TEST(LookupTable, FillSamplesTheFunctionWithGuards) {
  // Sample k is the function at min + k * (max - min) / (count - 1), here 0, 0.5 and 1. The steps
  // in this test are exact in binary, so plain equality holds.
  DoubleSpline spline(3, Identity, 0, 1);
  EXPECT_EQ((std::vector<double>{0, 0, 0.5, 1, 1, 1}), Entries(spline));
  FloatLinear linear(5, IdentityF, -1, 1);
  EXPECT_EQ((std::vector<float>{-1, -0.5f, 0, 0.5f, 1, 1}), Entries(linear));
  DoubleNearest nearest(3, Cube, 1, 2);
  EXPECT_EQ((std::vector<double>{1, 1.5 * 1.5 * 1.5, 8}), Entries(nearest));
  // Without a function the samples are 0, but the scale still follows the range: 2 / 1 = 2.
  DoubleLinear zeroed(3, nullptr, 0, 1);
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0}), Entries(zeroed));
  EXPECT_EQ(2, zeroed.GetScale());
}

TEST(LookupTable, SplineGoesThroughSamplesWithoutOvershoot) {
  // Rises, peaks, falls: the peak stays the maximum and each segment stays
  // between its two samples.
  std::vector<double> samples = {0, 1, 3, 3.5, 1, 0};
  // Six samples over 0 to 5 give scale 1, so x is the sample index. At 2.9 the chord from 3 to 3.5
  // gives 3.45, and the flat slope at the peak lifts the curve above it.
  DoubleSpline table = Make<DoubleSpline>(samples, 0, 5);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(samples[k], table.Lookup(k));
  for (int k = 0; k < 5; ++k) {
    const double lo = std::min(samples[k], samples[k + 1]);
    const double hi = std::max(samples[k], samples[k + 1]);
    for (double t = 0.05; t < 1; t += 0.05) {
      const double y = table.Lookup(k + t);
      EXPECT_GE(y, lo - 1e-12) << k + t;
      EXPECT_LE(y, hi + 1e-12) << k + t;
    }
  }
  // Slope 0 at the peak: just left of it the curve is flatter than the chord.
  EXPECT_GT(table.Lookup(2.9), 3.5 - 0.5 * 0.1);
  // A straight line stays straight.
  DoubleSpline line(5, Identity, 0, 4);
  EXPECT_NEAR(2.3, line.Lookup(2.3), 1e-12);
}

TEST(LookupTable, SerializerWritesTheSamplesWithoutGuards) {
  FloatSpline table = Make<FloatSpline>({1, 2, 3}, -1, 1);
  CTestDataStream stream;
  EXPECT_TRUE(TLookupTableSerializer<FloatSpline>(table).Serialize(stream));
  EXPECT_EQ((std::vector<std::string>{"max", "min", "values", "valuesCount"}), stream.Names());
  EXPECT_EQ(CTestDataStream::Float, stream.TypeOf("min"));
  EXPECT_EQ(-1, stream.Find("min")->f);
  EXPECT_EQ(1, stream.Find("max")->f);
  EXPECT_EQ(3, stream.Find("valuesCount")->i);
  const std::vector<unsigned char>& bytes = stream.Find("values")->bytes;
  // Three floats, not the six entries the spline table holds.
  ASSERT_EQ(3 * sizeof(float), bytes.size());
  float samples[3];
  std::memcpy(samples, bytes.data(), sizeof(samples));
  EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(samples, samples + 3));

  CTestDataStream doubles;
  DoubleLinear other = Make<DoubleLinear>({1, 2}, 0, 1);
  EXPECT_TRUE(TLookupTableSerializer<DoubleLinear>(other).Serialize(doubles));
  EXPECT_EQ(CTestDataStream::Double, doubles.TypeOf("max"));
  EXPECT_EQ(2 * sizeof(double), doubles.Find("values")->bytes.size());

  doubles.FailWrites(true);
  EXPECT_FALSE(TLookupTableSerializer<DoubleLinear>(other).Serialize(doubles));
}

TEST(LookupTable, DeserializerRebuildsGuardsAndHandlesMissingItems) {
  DoubleSpline source = Make<DoubleSpline>({2, 4, 8}, 1, 3);
  CTestDataStream stream;
  ASSERT_TRUE(TLookupTableSerializer<DoubleSpline>(source).Serialize(stream));

  DoubleSpline target;
  EXPECT_TRUE(TLookupTableDeSerializer<DoubleSpline>(target).DeSerialize(stream));
  EXPECT_EQ(Entries(source), Entries(target));
  EXPECT_EQ(source.GetScale(), target.GetScale());

  // Missing "min": 0 and failure in a complete stream, kept and success in an
  // incremental one.
  stream.Remove("min");
  // Failure does not mean untouched here: the missing item becomes 0, while max, count and samples
  // are still loaded.
  DoubleSpline complete = Make<DoubleSpline>({1, 1}, 0.5, 1);
  EXPECT_FALSE(TLookupTableDeSerializer<DoubleSpline>(complete).DeSerialize(stream));
  EXPECT_EQ(0, complete.GetMin());
  EXPECT_EQ(3, complete.GetMax());
  EXPECT_EQ(3, complete.GetCount());
  stream.SetIncremental(true);
  DoubleSpline incremental = Make<DoubleSpline>({1, 1}, 0.5, 1);
  EXPECT_TRUE(TLookupTableDeSerializer<DoubleSpline>(incremental).DeSerialize(stream));
  EXPECT_EQ(0.5, incremental.GetMin());
  EXPECT_EQ(Entries(source), Entries(incremental));

  // Nothing at all from an incremental stream: nothing changes.
  CTestDataStream nothing(true);
  EXPECT_TRUE(TLookupTableDeSerializer<DoubleSpline>(incremental).DeSerialize(nothing));
  EXPECT_EQ(Entries(source), Entries(incremental));
}

// A count is only believed with the samples that back it: a small record
// must not be able to size a huge table.
TEST(LookupTable, DeserializerRefusesACountWithoutItsSamples) {
  const DoubleSpline source = Make<DoubleSpline>({2, 4, 8}, 1, 3);
  const struct {
    const char* what;
    bool incremental;
    int count;
    bool withValues;
    bool accepted;
  } cases[] = {
      {"samples of another count", false, 5, true, false},
      {"the largest count, no samples", false, kMaxLookupTableCount, false, false},
      {"the largest count, samples of another count", true, kMaxLookupTableCount, true, false},
      {"an incremental change of count without samples", true, 5, false, false},
      {"an incremental record keeping the count", true, 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTestDataStream stream(c.incremental);
    ASSERT_TRUE(TLookupTableSerializer<DoubleSpline>(source).Serialize(stream));
    // Replaces the count in a valid record of three samples, so a count of 5 comes with 24 bytes
    // instead of 40.
    stream.WriteInt("valuesCount", c.count);
    if (!c.withValues) stream.Remove("values");
    DoubleSpline table = Make<DoubleSpline>({9, 7}, 0, 1);
    const std::vector<double> before = Entries(table);
    EXPECT_EQ(c.accepted, TLookupTableDeSerializer<DoubleSpline>(table).DeSerialize(stream));
    // The samples stay the same in the accepted case too, since that record has none. The range
    // tells the cases apart: min becomes 1 when accepted and stays 0 when refused.
    EXPECT_EQ(before, Entries(table));
    EXPECT_EQ(c.accepted ? 1 : 0, table.GetMin());
  }
}

TEST(LookupTable, DeserializerRefusesBadCountsAndKeepsTheTable) {
  // These lie just outside the accepted counts and at the ends of int. Adding guards to the
  // largest int would overflow, so the count has to be checked first.
  for (int count : {-1, std::numeric_limits<int>::min(), kMaxLookupTableCount + 1, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(count);
    CTestDataStream stream;
    // This range differs from the table's -1 to 1, so the checks on min and max show that a
    // refused record changes neither.
    stream.WriteFloat("min", 0);
    stream.WriteFloat("max", 10);
    stream.WriteInt("valuesCount", count);
    stream.WriteData("values", nullptr, 0);
    FloatLinear table = Make<FloatLinear>({1, 2}, -1, 1);
    const std::vector<float> before = Entries(table);
    EXPECT_FALSE(TLookupTableDeSerializer<FloatLinear>(table).DeSerialize(stream));
    EXPECT_EQ(before, Entries(table));
    EXPECT_EQ(-1, table.GetMin());
    EXPECT_EQ(1, table.GetMax());
  }
}
