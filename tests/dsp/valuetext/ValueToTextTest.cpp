/*
 * Drives parameter formatters from value to display text and back, and checks the rounding helpers
 * by themselves. A format case builds a formatter, sets its options and compares the text that
 * TextOf collects. Tests of the change event attach a counter after construction, so it sees just
 * the later setter calls. The enum tests follow the same path with a semicolon-separated label
 * list and an offset in place of a format and a template.
 */
#include "dsp/valuetext/EnumToText.h"
#include "dsp/valuetext/NumberRounding.h"
#include "dsp/valuetext/ParamValueToText.h"
#include "tests/dsp/support/ChangeCounter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Pollux::DataModel::Objects::CEnumToText;
using Pollux::DataModel::Objects::CParamValueToText;
using Pollux::DataModel::Objects::IntegerPower;
using Pollux::DataModel::Objects::IParamValueToText;
using Pollux::DataModel::Objects::RoundToNearestPowerOfTwo;
using Pollux::DataModel::Objects::RoundToSignificantDigits;
using Tests::CChangeCounter;

namespace {

// ValueToText hands back a new array that the caller must release with delete[], so the text is
// copied into a string first. A null result becomes "<null>", which keeps it apart from the empty
// string that an empty template yields.
std::string TextOf(const IParamValueToText& formatter, double value) {
  char* text = nullptr;
  formatter.ValueToText(value, text);
  std::string result = text != nullptr ? text : "<null>";
  delete[] text;
  return result;
}

// One row of the table below. The rows are filled by position, so a new or moved field means
// changing each of them.
struct FormatCase {
  const char* format;
  const char* textTemplate;
  bool prefix;
  bool space;
  bool dropZeros;
  // -1 turns rounding off: 3.14159 still prints as 3.14. RoundToSignificantDigits itself treats a
  // count below 1 as one digit, so the formatter cannot simply pass -1 on.
  int digits;
  double value;
  const char* expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// The rows run all options through one path, so a row shows how they combine: 1500 with prefix,
// space and trimming becomes 1.50 k and then 1.5 k. A token other than {value}, or one without its
// closing brace, stays in the text as written, and {{ gives one brace.
TEST(ParamValueToText, FormatsThroughTemplatePrefixRoundingAndTrimming) {
  // A small prefix is taken when the value lies below that prefix's own unit: 0.0002 is below
  // 0.001 and prints 0.20m, while 0.0015 is not and prints 0.00 unscaled. Likewise 5e-8 stays
  // above 1e-9 and uses the micro sign, a single byte here and not UTF-8. Values past the largest
  // prefix, as 1e16, and negative, zero, infinite or NaN values are printed without one.
  const FormatCase cases[] = {
      {"%.2f", "{value}", false, false, false, -1, 3.14159, "3.14"},
      {"%.2f", "Gain: {value} dB", false, false, false, -1, 3.14159, "Gain: 3.14 dB"},
      {"%.0f", "a{{b{value}c", false, false, false, -1, 1, "a{b1c"},
      {"%.0f", "{unit}", false, false, false, -1, 1, "{unit}"},
      {"%.0f", "{text_value} {unit}", false, false, false, -1, 1, "{text_value} {unit}"},
      {"%.0f", "x{value", false, false, false, -1, 1, "x{value"},
      {"%.0f", "{value}{", false, false, false, -1, 1, "1{"},
      // A token holding a brace is copied once.
      {"%.0f", "{a{b}{value}", false, false, false, -1, 1, "{a{b}1"},
      {"%.0f", "{value}/{value}", false, false, false, -1, 2, "2/2"},
      {"%.0f", "", false, false, false, -1, 2, ""},
      // Unit prefixes.
      {"%.2f", "{value}", true, false, false, -1, 1500, "1.50k"},
      {"%.2f", "{value}", true, true, false, -1, 1500, "1.50 k"},
      {"%.2f", "{value}", true, false, false, -1, 999.9, "999.90"},
      {"%.2f", "{value}", true, false, false, -1, 0.0002, "0.20m"},
      {"%.2f", "{value}", true, false, false, -1, 0.0015, "0.00"},
      {"%.2f", "{value}", true, false, false, -1, 2.5e-10, "0.25n"},
      {"%.2f", "{value}", true, false, false, -1, 5e-8, "0.05\xB5"},
      {"%.2f", "{value}", true, false, false, -1, 2.5e6, "2.50M"},
      {"%.2f", "{value}", true, false, false, -1, 3e9, "3.00G"},
      {"%.2f", "{value}", true, false, false, -1, 1e13, "10.00T"},
      {"%.0f", "{value}", true, false, false, -1, 1e16, "10000000000000000"},
      {"%.2f", "{value}", true, false, false, -1, -1500, "-1500.00"},
      {"%.2f", "{value}", true, false, false, -1, 0, "0.00"},
      {"%.2f", "{value}", true, false, false, -1, kInf, "inf"},
      {"%.2f", "{value}", true, false, false, -1, kNaN, "nan"},
      // Trailing zeros.
      {"%.2f", "{value}", false, false, true, -1, 2.5, "2.5"},
      {"%.2f", "{value}", false, false, true, -1, 3, "3"},
      {"%.2f", "{value}", false, false, true, -1, 100, "100"},
      {"%.0f", "{value}", false, false, true, -1, 100, "100"},
      {"%.0f", "{value}", false, false, true, -1, 0, "0"},
      {"%.2f", "{value}", true, true, true, -1, 1500, "1.5 k"},
      // Only the fraction is trimmed, never an exponent.
      {"%.3e", "{value}", false, false, true, -1, 1500, "1.5e+03"},
      {"%.1e", "{value}", false, false, true, -1, 1, "1e+00"},
      {"%g", "{value}", false, false, true, -1, 1.5e10, "1.5e+10"},
      // Significant digits.
      {"%.0f", "{value}", false, false, false, 3, 123456, "123000"},
      {"%.4f", "{value}", false, false, false, 2, 0.012345, "0.0100"},
      {"%.2f", "{value}", false, false, false, 2, kNaN, "nan"},
      // The format's own text and escaped percent signs.
      {"%.1f%%", "{value}", false, false, false, -1, 12.34, "12.3%"},
      {"%%%6.1f dB", "{value}", false, false, false, -1, 1.5, "%   1.5 dB"},
  };
  // A fresh formatter per row keeps one row's settings out of the next.
  for (const FormatCase& c : cases) {
    CParamValueToText formatter(c.format, c.prefix, c.textTemplate);
    formatter.SetSpaceAfterValue(c.space);
    formatter.SetDropTrailingZeros(c.dropZeros);
    formatter.SetSignificantDigits(c.digits);
    EXPECT_EQ(TextOf(formatter, c.value), c.expected) << c.format << " " << c.textTemplate << " " << c.value;
  }
}

// The format must consume exactly one double. With "%s", "%d", a second conversion or a "*", a
// printf-style call would read an argument that was never passed, which is undefined behaviour.
// Escaped percent signs and plain text around the conversion are fine.
TEST(ParamValueToText, AcceptsOnlyOneFloatingPointConversion) {
  // "%-+ #012.10G" splits into the flags "-+ #0", the width 12 and the precision 10. A leading
  // zero counts as a flag, so it does not use up one of the two width digits. "%.f" shows that a
  // precision may have no digits.
  const char* accepted[] = {"%f", "%.2f", "%8.3e", "%-+ #012.10G", "%g%%", "%% %.1f dB", "value: %5.1E", "%.f"};
  // Width and precision of three digits are refused, as are length modifiers, positional arguments
  // and the conversions F and a. "%.2f%" fails on its dangling percent sign although the
  // conversion before it is good.
  const char* refused[] = {nullptr, "",  "dB",  "%d", "%s",  "%.2f %.2f", "%123f", "%.123f", "%*.2f", "%.*f", "%lf",
                           "%n",    "%", "%.2", "%%", "%Lf", "%.2F",      "%a",    "%1$f",   "%.2f%", "%p"};
  for (const char* format : accepted) EXPECT_TRUE(CParamValueToText::IsValidFormat(format)) << format;
  for (const char* format : refused) {
    EXPECT_FALSE(CParamValueToText::IsValidFormat(format)) << (format ? format : "null");
  }
}

// A refused format returns false, leaves the stored format alone and raises no event, so listeners
// never see an unusable state.
TEST(ParamValueToText, RefusedFormatKeepsThePreviousOne) {
  CParamValueToText formatter("%.1f", false, "{value}");
  CChangeCounter changes(formatter.GetChangedEventProvider());

  EXPECT_FALSE(formatter.SetFormat("%s%s%s"));
  EXPECT_FALSE(formatter.SetFormat(nullptr));
  EXPECT_STREQ(formatter.GetFormat(), "%.1f");
  EXPECT_EQ(changes.Count(), 0);
  // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit: 2.2, not
  // 2.3.
  EXPECT_EQ(TextOf(formatter, 2.25), "2.2");

  EXPECT_TRUE(formatter.SetFormat("%.3f"));
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(TextOf(formatter, 2.25), "2.250");

  // The constructor has no result with which to refuse, so a bad format or a null template falls
  // back to a usable default.
  CParamValueToText fallback("%d items", false, nullptr);
  EXPECT_STREQ(fallback.GetFormat(), "%.2f");
  EXPECT_STREQ(fallback.GetTextTemplate(), "{value}");
}

TEST(ParamValueToText, LongTextsStayBounded) {
  // The largest width and precision the check lets through. The value has 309 digits before the
  // point; with sign, point and 99 decimals that makes 410 characters, still below the limit of
  // 511.
  CParamValueToText formatter("%99.99f", false, "{value}");
  const std::string text = TextOf(formatter, -1.7e308);
  EXPECT_LE(text.size(), 511u);
  EXPECT_EQ(text.substr(0, 2), "-1");

  // Length alone does not make a format invalid. The text is cut after 511 characters, so the
  // number behind the 2000 letters never shows.
  std::string longFormat(2000, 'x');
  longFormat += "%.1f";
  ASSERT_TRUE(formatter.SetFormat(longFormat.c_str()));
  EXPECT_EQ(TextOf(formatter, 1), std::string(511, 'x'));
}

TEST(ParamValueToText, SettersNotifyOnlyOnChange) {
  CParamValueToText formatter("%.2f", false, "{value}");
  CChangeCounter changes(formatter.GetChangedEventProvider());
  // The first round changes six settings and the second sets the same values again, so the count
  // must be 6 and not 12.
  for (int round = 0; round < 2; ++round) {
    formatter.SetTextTemplate("{value} Hz");
    formatter.SetFormat("%.1f");
    formatter.SetUseUnitPrefix(true);
    formatter.SetSignificantDigits(3);
    formatter.SetDropTrailingZeros(true);
    formatter.SetSpaceAfterValue(true);
  }
  EXPECT_EQ(changes.Count(), 6);
}

TEST(ParamValueToText, CloneKeepsEverySettingWithoutTheListeners) {
  CParamValueToText formatter("%.3f", true, "{value}Hz");
  formatter.SetSignificantDigits(2);
  formatter.SetDropTrailingZeros(true);
  formatter.SetSpaceAfterValue(true);
  CChangeCounter changes(formatter.GetChangedEventProvider());

  std::unique_ptr<IParamValueToText> clone(formatter.Clone());
  // Two digits turn 12345 into 12000, shown as 12.000 with the prefix k; trimming leaves 12, and
  // the space goes between number and prefix, ahead of the template's Hz.
  EXPECT_EQ(TextOf(*clone, 12345), "12 kHz");
  EXPECT_EQ(TextOf(*clone, 12345), TextOf(formatter, 12345));
  // Changing the clone must not reach the listener of the formatter it came from.
  static_cast<CParamValueToText&>(*clone).SetFormat("%.1f");
  EXPECT_EQ(changes.Count(), 0);
}

// Parsing takes the leading number and ignores what follows, so text that begins with anything
// else fails. Formatting and parsing are therefore no round trip once a prefix is shown.
TEST(ParamValueToText, ReadsANumberFromTheStartOfTheText) {
  CParamValueToText formatter("%.2f", true, "{value}");
  double value = 0;
  EXPECT_TRUE(formatter.TextToValue("3.5 dB", value));
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_TRUE(formatter.TextToValue("1.5k", value));
  EXPECT_DOUBLE_EQ(value, 1.5);  // the prefix is not undone
  EXPECT_FALSE(formatter.TextToValue("dB 3", value));
  EXPECT_FALSE(formatter.TextToValue(nullptr, value));
}

// The value is rounded to the nearest integer and the offset subtracted to find the label.
TEST(EnumToText, LabelsByRoundedValueFromTheOffset) {
  CEnumToText modes("Flow;Loop;Trigger", 0);
  // With offset 0, -1 still shows the first label, and -0.6 rounds to it; -1.6 rounds to -2 and is
  // out. The huge values and NaN fit no int, and converting them unchecked would be undefined
  // behaviour.
  const struct {
    double value;
    const char* expected;
  } cases[] = {{0, "Flow"},
               {1.4, "Loop"},
               {1.5, "Trigger"},
               {3, "Out Of Bounds"},
               {-0.6, "Flow"},
               {-1, "Flow"},
               {-1.6, "Out Of Bounds"},
               {1e300, "Out Of Bounds"},
               {-1e300, "Out Of Bounds"},
               {kNaN, "Out Of Bounds"}};
  for (const auto& c : cases) EXPECT_EQ(TextOf(modes, c.value), c.expected) << c.value;

  // With offset 1 the value 1 is label 0. Here 0, one below the first value, is out of bounds,
  // unlike -1 with offset 0.
  CEnumToText onOff("Off;On", 1);
  EXPECT_EQ(TextOf(onOff, 1), "Off");
  EXPECT_EQ(TextOf(onOff, 2), "On");
  EXPECT_EQ(TextOf(onOff, 0), "Out Of Bounds");
}

// Labels are matched first, by exact case, and give index plus offset: "On" is index 1, so the
// value is 2. Text that matches no label is then tried as an integer.
TEST(EnumToText, ReadsLabelsThenIntegers) {
  CEnumToText modes("Flow;Loop;Trigger", 0);
  CEnumToText onOff("Off;On", 1);
  double value = -5;
  EXPECT_TRUE(modes.TextToValue("Loop", value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(onOff.TextToValue("On", value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(onOff.TextToValue("2", value));
  EXPECT_EQ(value, 2);  // a number is taken as it is, without the offset
  EXPECT_FALSE(modes.TextToValue("loop", value));
  EXPECT_FALSE(modes.TextToValue(nullptr, value));
}

// An empty label between two separators keeps its place, so later labels do not shift, and empty
// text finds it at index 1.
TEST(EnumToText, SplitsKeepingEmptyLabels) {
  CEnumToText labels("a;;b", 0);
  ASSERT_EQ(labels.GetLabelCount(), 3);
  EXPECT_STREQ(labels.GetLabel(1), "");
  EXPECT_EQ(TextOf(labels, 2), "b");
  double value = -1;
  EXPECT_TRUE(labels.TextToValue("", value));
  EXPECT_EQ(value, 1);

  // An empty list has no labels at all, rather than a single empty one.
  EXPECT_EQ(CEnumToText("", 0).GetLabelCount(), 0);
  EXPECT_EQ(CEnumToText(nullptr, 0).GetLabelCount(), 0);
  EXPECT_EQ(TextOf(CEnumToText("", 0), 0), "Out Of Bounds");

  // The source is a temporary that dies at the end of this statement, so the clone must own its
  // labels. 6 minus the offset 5 is index 1.
  std::unique_ptr<IParamValueToText> clone(CEnumToText("Up;Down", 5).Clone());
  EXPECT_EQ(TextOf(*clone, 6), "Down");
}

TEST(EnumToText, LongListsAreReadInOnePassAndCapped) {
  // Each label's text is one allocation and the label array one more: a
  // list that grew its array label by label would copy every label again.
  std::string list = "l0";
  for (int i = 1; i < 5000; ++i) list += ";l" + std::to_string(i);
  int64_t allocations = 0;
  {
    // Started after the list string is built, so that string's allocations are not counted.
    TestSupport::CAllocationCounter counter;
    CEnumToText labels(list.c_str(), 0);
    // Read before the assertions, so nothing they allocate can add to the count.
    allocations = counter.GetCount();
    ASSERT_EQ(labels.GetLabelCount(), 5000);
    EXPECT_STREQ(labels.GetLabel(4999), "l4999");
  }
  ASSERT_LE(allocations, 5000 + 8);  // before a list long enough to take minutes when quadratic

  // So many separators would make kMaxLabels + 101 empty labels without the cap.
  std::string huge(CEnumToText::kMaxLabels + 100, ';');
  CEnumToText capped(huge.c_str(), 0);
  EXPECT_EQ(capped.GetLabelCount(), CEnumToText::kMaxLabels);
}

TEST(NumberRounding, SignificantDigits) {
  // Halves round away from zero, a count below 1 acts as 1, and a carry may add a digit: 999.5
  // becomes 1000. Below 1 the zeros after the point use up the count, so 0.012345 at 2 gives 0.01,
  // not 0.012.
  const struct {
    double x;
    int digits;
    double expected;
  } cases[] = {{123456, 3, 123000}, {-123456, 3, -123000}, {0.012345, 2, 0.01}, {0.98765, 2, 0.99},
               {0, 3, 0},           {2.5, 0, 3},           {-2.5, -1, -3},      {999.5, 3, 1000}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundToSignificantDigits(c.x, c.digits), c.expected) << c.x;

  EXPECT_TRUE(std::isnan(RoundToSignificantDigits(kNaN, 3)));
  EXPECT_EQ(RoundToSignificantDigits(kInf, 3), kInf);
  EXPECT_EQ(RoundToSignificantDigits(-kInf, 3), -kInf);
  // Near the ends of the double range the value stays finite.
  EXPECT_TRUE(std::isfinite(RoundToSignificantDigits(4.9e-324, 3)));
  // Scaling by a power of ten can overflow or vanish at these magnitudes, which would turn the
  // result into infinity or NaN.
  EXPECT_TRUE(std::isfinite(RoundToSignificantDigits(1.7e308, 3)));
  // More digits than a double holds leave the value as it is, also for a
  // digit count at the end of the int range.
  for (double x : {1e-300, 0.5, 123.0, 1e300})
    for (int digits : {400, INT_MAX}) EXPECT_EQ(RoundToSignificantDigits(x, digits), x) << x << " " << digits;
}

TEST(NumberRounding, IntegerPowerAndNearestPowerOfTwo) {
  EXPECT_EQ(IntegerPower(2, 10), 1024);
  EXPECT_EQ(IntegerPower(2, -2), 0.25);
  EXPECT_EQ(IntegerPower(10, 0), 1);
  EXPECT_EQ(IntegerPower(-3, 3), -27);
  // INT_MIN has no positive counterpart in int, so the exponent cannot just be negated. The true
  // result is too small for a double and comes out as 0.
  EXPECT_EQ(IntegerPower(2, INT_MIN), 0);

  // A tie goes down: 6 lies midway between 4 and 8 and gives 4, 3 gives 2. Zero and negative input
  // give 0.
  const int cases[][2] = {{5, 4}, {6, 4}, {7, 8}, {1024, 1024}, {1, 1}, {0, 0}, {3, 2}, {2, 2}, {-4, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundToNearestPowerOfTwo(c[0]), c[1]) << c[0];
  // The nearest power, 2 to the 31st, does not fit an int, so the largest one that does is
  // returned.
  EXPECT_EQ(RoundToNearestPowerOfTwo(INT_MAX), 1 << 30);
}
