/*
 * Checks numbers written as decimal text into length-prefixed buffers, and conversions for
 * decibels, fixed point and byte order. The append functions add to what the buffer holds, so a
 * test that reuses one sets its length byte to 0 first, while FormatTwoDecimals replaces the
 * content. The expected values show which functions round and which truncate.
 */
#include "host/library/utilities/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/library/utilities/SampleConversions.h"

namespace {

std::string Text(const unsigned char* counted) {
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

TEST(NumberTextTest, DecimalsRoundAndDropTheSignOfZero) {
  // Halves go away from zero: -1.25 gives -1.3 and 2.5 gives 3. The sign is dropped when all
  // digits round to zero, as for -0.001. Without keepZero a lone 0 before the point is left out,
  // so 0.5 gives .50. A request for 40 digits is held to 15.
  struct Case {
    double value;
    int digits;
    bool keepZero;
    const char* expected;
  } cases[] = {
      {0.996, 2, true, "1.00"}, {-0.001, 2, true, "0.00"},
      {-1.25, 1, true, "-1.3"}, {2.5, 0, true, "3"},
      {0.5, 2, false, ".50"},   {12.5, 2, false, "12.50"},
      {-0.5, 2, false, "-.50"}, {3.14159, 40, true, "3.141590000000000"},
  };
  for (const Case& c : cases) {
    unsigned char destination[256] = {0};
    AppendDecimalsBoundedOptionalZero(c.value, destination, c.digits, 255, c.keepZero);
    EXPECT_EQ(Text(destination), c.expected) << c.value;
  }
}

TEST(NumberTextTest, TwoDecimalsAndTruncatedDecimals) {
  unsigned char destination[256] = {0};
  AppendTwoDecimalsBounded(2.5, destination, 255);
  EXPECT_EQ(Text(destination), "2.50");
  destination[0] = 0;
  AppendTwoDecimalsBounded(7, destination, 255);
  EXPECT_EQ(Text(destination), "7.00");
  destination[0] = 0;
  // The maximum of 3 cuts -3.14 after the point.
  AppendTwoDecimalsBounded(-3.14159, destination, 3);
  EXPECT_EQ(Text(destination), "-3.");

  FormatTwoDecimals(-1.234, destination);
  EXPECT_EQ(Text(destination), "-1.23");

  destination[0] = 0;
  // The digits are cut off here; rounding would give 1.235.
  AppendThousandths(1.23456, destination);
  EXPECT_EQ(Text(destination), "1.234");
  destination[0] = 0;
  AppendDecimals(-0.05, destination, 1);
  EXPECT_EQ(Text(destination), "-0.0");  // truncation keeps the sign of the real
}

TEST(NumberTextTest, HugeAndNonFiniteValuesStayInsideTheBuffer) {
  // The text for infinity and for not-a-number is left open; it must only be nonempty and keep to
  // the maximum of 20.
  for (double value : {1e300, -1e300, HUGE_VAL, std::nan("")}) {
    unsigned char destination[256] = {0};
    AppendDecimalsBounded(value, destination, 2, 20);
    EXPECT_LE(destination[0], 20);
    EXPECT_GT(destination[0], 0);
  }
}

TEST(SampleConversionsTest, Decibels) {
  // Zero and negative amplitudes have no logarithm and 1e-9 would be -180, so all of them answer
  // the floor of -144.
  EXPECT_EQ(AmplitudeToDecibels(0), -144);
  EXPECT_EQ(AmplitudeToDecibels(1e-9), -144);
  EXPECT_EQ(AmplitudeToDecibels(-1), -144);
  EXPECT_DOUBLE_EQ(AmplitudeToDecibels(1), 0);
  EXPECT_NEAR(AmplitudeToDecibels(0.5), -6.0206, 1e-4);
  EXPECT_NEAR(DecibelsToAmplitude(-6.0206), 0.5, 1e-5);
}

TEST(SampleConversionsTest, FixedPointAndByteOrder) {
  EXPECT_DOUBLE_EQ(Fixed24ToDouble(-8388608), -1.0);
  // Input past 24 bits counts as the largest 24-bit value, 8388607.
  EXPECT_DOUBLE_EQ(Fixed24ToDouble(INT32_MAX), 8388607.0 / 8388608.0);
  EXPECT_EQ(DoubleToFixed24(1.0), 8388607);
  // The scale in this direction is 8388607, not 8388608: -4194303.5 is cut toward zero.
  EXPECT_EQ(DoubleToFixed24(-0.5), -4194303);
  // Values out of range stop at the 32-bit limits, not at the 24-bit ones.
  EXPECT_EQ(DoubleToFixed24(1e12), INT32_MAX);
  EXPECT_EQ(DoubleToFixed24(-1e12), INT32_MIN);
  EXPECT_EQ(FixedToRoundedInt(0x00018000), 2);  // 1.5
  // -1.5 gives -1, so halves go up here and not away from zero.
  EXPECT_EQ(FixedToRoundedInt(-0x00018000), -1);
  EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
  // The bytes of each word are swapped, and the first word becomes the high half.
  EXPECT_EQ(ReadBigEndian64(0x44332211u, 0x88776655u), 0x1122334455667788ull);
}

}  // namespace
