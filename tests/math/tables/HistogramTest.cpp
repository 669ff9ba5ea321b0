/*
 * Checks a sliding histogram: a value becomes a bin index, the index is counted while it stays
 * among the latest ones, and normalizing scales the counts into a curve. The tests set up a
 * histogram through Configure, feed it single indices or blocks of samples, and read the raw
 * counts through Bin. Normalize has to run before the curve is read, so that its scale matches the
 * counts. Where the range runs from 0 to the bin count less one, a bin's index equals its position
 * on the axis.
 */
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/tables/Histogram.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Pollux::Math::CConstantFunction;
using Pollux::Math::CFloatNearestLUTFunction;
using Pollux::Math::CHistogram;
using Pollux::Math::IFunction;
using Tests::CTestDataStream;

namespace {

// bins on [min, max] with a window of `window` earlier values.
void Configure(CHistogram& histogram, int bins, float min, float max, int window) {
  // The counts are cleared last, so each test starts from empty bins and an empty history whatever
  // the resizing steps did.
  histogram.SetCount(bins);
  histogram.GetBinsTable().SetMin(min);
  histogram.GetBinsTable().SetMax(max);
  histogram.ConfigureWindow(window);
  histogram.ClearCounts();
}

// b must lie in [0, bins), because the table's entries are indexed here without a check.
float Bin(const CHistogram& histogram, int b) { return histogram.GetBinsTable().GetEntries()[b]; }

}  // namespace

TEST(Histogram, ValuesFallIntoTheNearestBin) {
  CHistogram histogram;
  // The step is 2/150, so a bin reaches about 0.00667 to either side of its centre: 0.0066 still
  // rounds to bin 75 and 0.0067 to bin 76. Values beyond the range go to the end bins, and NaN
  // goes to bin 0.
  Configure(histogram, 151, -1, 1, 10);
  const struct {
    double value;
    int bin;
  } cases[] = {{-1, 0},      {0, 75},      {1, 150},
               {0.0066, 75}, {0.0067, 76}, {-0.9934, 0},
               {5, 150},     {-5, 0},      {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(histogram.GetBinIndex(c.value), c.bin) << c.value;
  // Without bins there is no index to give, so the result is -1, not 0.
  EXPECT_EQ(CHistogram().GetBinIndex(0), -1);
}

TEST(Histogram, WindowZeroCountsNothing) {
  CHistogram histogram;
  Configure(histogram, 3, 0, 2, 0);
  for (int i = 0; i < 5; ++i) histogram.AddValue(1);
  EXPECT_EQ(Bin(histogram, 1), 0);
  // Normalizing with every count at zero must leave a curve of zeros, not the NaN that a division
  // by the peak would give.
  histogram.Normalize();
  for (double x : {0.0, 1.0, 2.0}) EXPECT_EQ(histogram.GetCurve().Evaluate(x), 0);
}

TEST(Histogram, CountsTheLastWindowPlusOneValues) {
  CHistogram histogram;
  Configure(histogram, 4, 0, 3, 3);
  // The newest value and the 3 before it are counted, so the fifth add pushes the first one out
  // and the count stays at 4.
  for (int i = 0; i < 5; ++i) histogram.AddValue(2);  // window + 2 values
  EXPECT_EQ(Bin(histogram, 2), 4);

  // Four more values push out all four 2s, and the repeated 3 counts twice.
  for (int b : {0, 1, 3, 3}) histogram.AddValue(b);
  EXPECT_EQ(Bin(histogram, 0), 1);
  EXPECT_EQ(Bin(histogram, 1), 1);
  EXPECT_EQ(Bin(histogram, 2), 0);
  EXPECT_EQ(Bin(histogram, 3), 2);

  histogram.ClearCounts();
  histogram.AddValue(1);
  EXPECT_EQ(Bin(histogram, 1), 1);
  EXPECT_EQ(Bin(histogram, 3), 0);
}

TEST(Histogram, AWindowThatIsAPowerOfTwoKeepsItsMeaning) {
  // The history has to hold window + 1 values, so its size is the next power of two strictly above
  // the window: 65536 gives 131072, not 65536.
  EXPECT_EQ(CHistogram().ConfigureWindow(44100), 65536);
  EXPECT_EQ(CHistogram().ConfigureWindow(65536), 131072);

  CHistogram histogram;
  Configure(histogram, 2, 0, 1, 4);
  EXPECT_EQ(histogram.GetHistorySize(), 8);
  // A history of 4 places could not hold the 5 counted values. With 8 places, the five ones push
  // out exactly the five zeros.
  for (int i = 0; i < 5; ++i) histogram.AddValue(0);
  for (int i = 0; i < 5; ++i) histogram.AddValue(1);
  EXPECT_EQ(Bin(histogram, 0), 0);
  EXPECT_EQ(Bin(histogram, 1), 5);

  // A window set beyond the history is held below it.
  histogram.SetWindow(100);
  EXPECT_EQ(histogram.GetWindow(), 7);
}

TEST(Histogram, IndicesOutsideTheBinsAreIgnored) {
  CHistogram histogram;
  Configure(histogram, 8, 0, 7, 3);
  for (int b : {7, 6, 5, 4}) histogram.AddValue(b);
  // An ignored index takes no place in the history either. If these two did, they would push out 7
  // and 6 and the sum below would be 2.
  histogram.AddValue(-1);
  histogram.AddValue(8);
  EXPECT_EQ(Bin(histogram, 7) + Bin(histogram, 6) + Bin(histogram, 5) + Bin(histogram, 4), 4);

  // Fewer bins without clearing the history: stale indices leave nothing
  // negative and touch nothing outside the table.
  histogram.SetCount(2);
  // The first four adds push out the stale 7, 6, 5 and 4, and the last two push out ones, which
  // leaves 4 counted.
  for (int i = 0; i < 6; ++i) histogram.AddValue(1);
  EXPECT_EQ(Bin(histogram, 0), 0);
  EXPECT_EQ(Bin(histogram, 1), 4);
}

// Values added a block at a time are binned and counted as by AddValue of
// GetBinIndex one value at a time: with short windows that a block overruns
// many times, values outside the range or not a number, without bins, and on
// a range given upside down.
TEST(Histogram, BlocksCountAsSingleValues) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const int sizes[] = {1, 2, 3, 7, 130, 300, 16};
  for (int bins : {0, 1, 5, 151}) {
    for (int window : {0, 1, 2, 5, 127, 200}) {
      // Window 5 is the case with the upside-down range, from 1 down to -1.
      const float top = window == 5 ? -1.0f : 1.0f;
      CHistogram block, single;
      Configure(block, bins, -top, top, window);
      Configure(single, bins, -top, top, window);
      // t runs on across the rounds, so the signal does not restart with each block and the NaN
      // and 7.0 samples fall at changing places in the blocks.
      int t = 0;
      for (int round = 0; round < 40; ++round) {
        const int n = sizes[round % 7];
        std::vector<float> values;
        for (int i = 0; i < n; ++i, ++t)
          values.push_back(t % 23 == 4 ? kNaN : t % 29 == 3 ? 7.0f : float(std::sin(0.05 * t) + 0.3 * std::sin(t)));
        block.AddValues(values.data(), n);
        for (float v : values) single.AddValue(single.GetBinIndex(v));
        for (int b = 0; b < bins; ++b)
          ASSERT_EQ(Bin(block, b), Bin(single, b))
              << bins << " bins, window " << window << ", t " << t << ", bin " << b;
      }
    }
  }
}

TEST(Histogram, NormalizedCurvePeaksAtOne) {
  CHistogram histogram;
  // A window of 100 is longer than the 14 values, so none of them is dropped.
  Configure(histogram, 3, 0, 2, 100);
  for (int b : {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}) histogram.AddValue(b);
  histogram.Normalize();
  // The fullest bin holds 8 values, so the scale is 1/8 and the counts 2, 8 and 4 become 0.25, 1
  // and 0.5. These are exact in binary, hence the exact comparisons.
  EXPECT_EQ(histogram.GetScale().GetValue(), 0.125);
  EXPECT_EQ(histogram.GetCurve().Evaluate(0), 0.25);
  EXPECT_EQ(histogram.GetCurve().Evaluate(1.2), 1);
  EXPECT_EQ(histogram.GetCurve().Evaluate(2), 0.5);

  // A copy counts on its own.
  CHistogram copy(histogram);
  histogram.ClearCounts();
  histogram.Normalize();
  EXPECT_EQ(histogram.GetCurve().Evaluate(1), 0);
  EXPECT_EQ(copy.GetCurve().Evaluate(1), 1);
  copy.AddValue(0);
  EXPECT_EQ(Bin(copy, 0), 3);
}

TEST(Histogram, CurveSavesAsAProductOfScaleAndBins) {
  CHistogram histogram;
  Configure(histogram, 3, 0, 2, 10);
  // The counts are 1, 2 and 1, so the scale is 0.5 and the curve reads 0.5, 1, 0.5.
  for (int b : {0, 1, 1, 2}) histogram.AddValue(b);
  histogram.Normalize();

  CTestDataStream stream;
  ASSERT_TRUE(histogram.GetCurve().Serialize(stream));
  CTestDataStream* functions = stream.Child("functions");
  ASSERT_NE(functions, nullptr);
  EXPECT_EQ(functions->Find("itemCount")->i, 2);
  EXPECT_EQ(functions->Child("item0")->Find("type")->text, CConstantFunction::ClassId());
  EXPECT_EQ(functions->Child("item1")->Find("type")->text, CFloatNearestLUTFunction::ClassId());

  // The reader is made from the curve's own class id, which shows that the saved product can be
  // rebuilt without a histogram.
  std::unique_ptr<IFunction> read(static_cast<IFunction*>(
      Pollux::Runtime::CreateObject(histogram.GetCurve().GetClassId(), IFunction::InterfaceId())));
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(read->DeSerialize(stream));
  for (double x : {0.0, 1.0, 2.0}) EXPECT_EQ(read->Evaluate(x), histogram.GetCurve().Evaluate(x));

  std::unique_ptr<IFunction> clone(histogram.GetCurve().Clone());
  histogram.ClearCounts();
  EXPECT_EQ(clone->Evaluate(1), 1);
}
