/*
 * Checks the parameter value vectors: one with a fixed count, one that can be resized, and a
 * read-only view that shows two vectors as one. Reads and writes outside a fixed set are ignored,
 * and operations on two sets refuse differing counts by returning false. ValuesOf reads them
 * through their common interface, so the same comparison serves for all three.
 */
#include "dsp/filters/ConstParamsValuesMux.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/ParamsValues.h"

#include <gtest/gtest.h>

#include <vector>

using Pollux::Audio::DSP::CConstParamsValuesMux;
using Pollux::Audio::DSP::CDynamicParamsValues;
using Pollux::Audio::DSP::CParamsValues;
using Pollux::Containers::IConstValueVector;

namespace {

std::vector<double> ValuesOf(const IConstValueVector<double>& v) {
  std::vector<double> out;
  for (int i = 0; i < v.GetCount(); ++i) out.push_back(v.GetValue(i));
  return out;
}

TEST(ParamsValues, FixedSetToleratesIndexesOutsideIt) {
  const double init[] = {1, 2, 3};
  CParamsValues values(3, init);
  EXPECT_EQ(values.GetValue(3), 0.0);
  EXPECT_EQ(values.GetValue(-1), 0.0);
  values.SetValue(-1, 9);
  values.SetValue(3, 9);
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{1, 2, 3}));

  EXPECT_EQ(CParamsValues(0, init).GetCount(), 0);
  EXPECT_EQ(CParamsValues(-4, init).GetCount(), 0);
  // Without initial values the set still has its count, filled with zeros.
  EXPECT_EQ(ValuesOf(CParamsValues(2, nullptr)), (std::vector<double>{0, 0}));
}

TEST(ParamsValues, CopiesAreIndependent) {
  const double init[] = {1, 2};
  CParamsValues source(2, init);
  CParamsValues copy(source);
  CParamsValues assigned;
  assigned = source;
  // Changing the source after both copies were made shows that neither shares its storage.
  source.SetValue(0, 7);
  EXPECT_EQ(copy.GetValue(0), 1.0);
  EXPECT_EQ(assigned.GetValue(0), 1.0);
  EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(ParamsValues, CompareCopyAndRampNeedMatchingCounts) {
  const double a[] = {1, 2, 3};
  const double b[] = {3, 2, 1};
  CParamsValues values(3, a);
  CParamsValues other(3, b);
  CParamsValues shorter(2, b);

  EXPECT_TRUE(values.IsEqualTo(CParamsValues(3, a)));
  EXPECT_FALSE(values.IsEqualTo(other));
  EXPECT_FALSE(values.IsEqualTo(CParamsValues(2, a)));

  EXPECT_FALSE(values.CopyValuesFrom(shorter));
  // Equal counts are not enough: copying between two empty sets reports false as well.
  EXPECT_FALSE(CParamsValues().CopyValuesFrom(CParamsValues()));
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(values.CopyValuesFrom(other));
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{3, 2, 1}));

  // End values (3, 2, 1) from start (1, 2, 3) over 4 samples.
  EXPECT_FALSE(values.MakeRampFrom(shorter, 4));
  // The set holds the end values on entry and the step per sample on return: (3 - 1) / 4 = 0.5, (2
  // - 2) / 4 = 0 and (1 - 3) / 4 = -0.5.
  EXPECT_TRUE(values.MakeRampFrom(CParamsValues(3, a), 4));
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{0.5, 0, -0.5}));
  // A zero length gives no ramp rather than a division by zero.
  CParamsValues zeroLength(3, b);
  EXPECT_TRUE(zeroLength.MakeRampFrom(CParamsValues(3, a), 0));
  EXPECT_EQ(ValuesOf(zeroLength), (std::vector<double>{0, 0, 0}));
}

TEST(DynamicParamsValues, BuildsCopiesAndResizes) {
  const double init[] = {1, 2, 3};
  CDynamicParamsValues values(3, init);
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ValuesOf(CDynamicParamsValues(2)), (std::vector<double>{0, 0}));
  EXPECT_EQ(ValuesOf(CDynamicParamsValues(CParamsValues(2, init))), (std::vector<double>{1, 2}));

  CDynamicParamsValues copy(values);
  values.SetValue(0, 5);
  EXPECT_EQ(copy.GetValue(0), 1.0);
  // Assignment takes over the count too: three values become the single value 3 found at init + 2.
  copy = CDynamicParamsValues(1, init + 2);
  EXPECT_EQ(ValuesOf(copy), (std::vector<double>{3}));

  // Shrinking keeps the storage, so growing back within it allocates nothing
  // and grown storage starts at 0.
  const double* storage = values.GetData();
  values.SetCount(1);
  values.SetCount(3);
  EXPECT_EQ(values.GetData(), storage);
  // Five exceeds the three values held so far. The old ones must move along, including the 2 and 3
  // that were hidden while the count was 1.
  values.SetCount(5);
  EXPECT_EQ(ValuesOf(values), (std::vector<double>{5, 2, 3, 0, 0}));
}

TEST(ConstParamsValuesMux, ShowsBothVectorsInOrder) {
  const double a[] = {1, 2};
  const double b[] = {3, 4, 5};
  CParamsValues first(2, a);
  CDynamicParamsValues second(3, b);
  CConstParamsValuesMux mux(&first, &second);
  EXPECT_EQ(mux.GetCount(), 5);
  // Index 2 is the first one past the two values of the first vector, so it maps to index 0 of the
  // second.
  EXPECT_EQ(mux.GetValue(2), 3.0);
  EXPECT_EQ(ValuesOf(mux), (std::vector<double>{1, 2, 3, 4, 5}));
  // Counts are asked afresh.
  second.SetCount(1);
  EXPECT_EQ(ValuesOf(mux), (std::vector<double>{1, 2, 3}));
}

}  // namespace
