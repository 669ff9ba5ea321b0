/*
 * Checks the discrete, on/off and continuous controls: how each turns its 32-bit value into text
 * of a limited length, reads typed text back and decides which keys may be typed. The discrete
 * kinds answer unreadable text with a fallback value, whereas parsing a real number throws.
 * Controls are built in each test and share nothing but the constant ID and prefix table. The
 * continuous base needs a subclass for its scale, which a small linear one provides here.
 */
#include "host/library/controls/PluginControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/library/controls/ControlValueMapping.h"
#include "host/library/errors/DAEError.h"

namespace {

const uint32_t kBypass = 0x62797061;  // 'bypa'

std::string ValueText(const CPluginControl& control, int length, int32_t value) {
  char text[300];
  // The fill leaves no accidental terminator, so text that the control failed to end would show
  // trailing Z characters.
  std::memset(text, 'Z', sizeof text);
  control.ConvertValueToText(text, length, value);
  return text;
}

TEST(DiscreteControlTest, StartsAtItsDefaultAndConvertsSteps) {
  CPluginControl_Discrete control(kBypass, "Mode\nMd", 0, 100, 7, true);
  EXPECT_EQ(control.GetID(), kBypass);
  EXPECT_EQ(control.GetValueAsStep(), 7);
  EXPECT_EQ(control.GetValue(), control.GetDefaultValue());
  // Both ends count, so 0..100 has 101 steps; a step outside is clamped to the nearest end.
  EXPECT_EQ(control.GetNumSteps(), 101);
  EXPECT_EQ(control.ConvertStepToValue(101), INT32_MAX);
  EXPECT_EQ(control.ConvertStepToValue(-1), INT32_MIN);

  // A new default leaves the current value alone.
  control.SetDefaultValue(control.ConvertStepToValue(50));
  EXPECT_EQ(ControlValueToInt(control.GetDefaultValue(), 0, 100), 50);
  EXPECT_EQ(control.GetValueAsStep(), 7);

  char name[32];
  // The names are separated by a newline. "Mode" does not fit in three characters, so the shorter
  // one is given.
  control.GetNameOfLength(name, 3, 0);
  EXPECT_STREQ(name, "Md");
  EXPECT_EQ(control.IsContinuous(), 0);
  EXPECT_TRUE(control.IsAutomatable());
}

TEST(DiscreteControlTest, TextsBothWays) {
  CPluginControl_Discrete control(kBypass, "Mode", 0, 100, 0, false);
  // "100" needs three characters; a number that does not fit becomes a star rather than misleading
  // leading digits.
  EXPECT_EQ(ValueText(control, 2, control.ConvertStepToValue(100)), "*");
  EXPECT_EQ(ValueText(control, 2, control.ConvertStepToValue(7)), "7");
  EXPECT_EQ(ValueText(control, 0, control.ConvertStepToValue(7)), "");
  // Leading digits are read and the rest is ignored. Text without a number counts as 0, and
  // numbers beyond the range, even beyond 32 bits, are clamped instead of wrapping.
  EXPECT_EQ(control.ConvertTextToValue("42abc"), control.ConvertStepToValue(42));
  EXPECT_EQ(control.ConvertTextToValue("  -3"), INT32_MIN);
  EXPECT_EQ(control.ConvertTextToValue("abc"), control.ConvertStepToValue(0));
  EXPECT_EQ(control.ConvertTextToValue("99999999999999"), INT32_MAX);
  EXPECT_EQ(control.ConvertTextToValue(nullptr), INT32_MIN);

  CPluginControl_Discrete negative(kBypass, "N", -20, 20, 0, false);
  EXPECT_EQ(ValueText(negative, 10, negative.ConvertStepToValue(-12)), "-12");

  for (int key : std::initializer_list<int>{'0', '9', '.', '+', '-', ':', '|', 8, 28, 29})
    EXPECT_TRUE(control.IsKeyAllowed(key)) << key;
  for (int key : std::initializer_list<int>{'a', ' ', 0, 'O', 300}) EXPECT_FALSE(control.IsKeyAllowed(key)) << key;
}

TEST(DiscreteControlTest, StepBoundariesInATwoStepRange) {
  CPluginControl_Discrete control(kBypass, "B", 0, 1, 0, true);
  EXPECT_EQ(control.ConvertValueToStep(INT32_MIN), 0);
  EXPECT_EQ(control.ConvertValueToStep(INT32_MAX), 1);
  // The two steps split the values between -1 and 0, so the upper half, 0 included, is step 1.
  EXPECT_EQ(control.ConvertValueToStep(0), 1);
  EXPECT_EQ(control.ConvertValueToStep(-1), 0);
}

TEST(OnOffControlTest, TextsAndTypedEntry) {
  CPluginControl_OnOff control(kBypass, "Bypass\nByp", 0, true, nullptr, nullptr);
  EXPECT_EQ(control.GetNumSteps(), 2);
  EXPECT_EQ(control.GetValue(), INT32_MIN);
  // With one character the state is shown as a digit, because "On" would not fit. From two
  // characters on the text is used, cut if needed: "Off" becomes "Of".
  EXPECT_EQ(ValueText(control, 1, INT32_MAX), "1");
  EXPECT_EQ(ValueText(control, 1, INT32_MIN), "0");
  EXPECT_EQ(ValueText(control, 3, INT32_MAX), "On");
  EXPECT_EQ(ValueText(control, 3, INT32_MIN), "Off");
  EXPECT_EQ(ValueText(control, 2, INT32_MIN), "Of");
  for (const char* text : {"On", "on", "oN", "ON"}) EXPECT_EQ(control.ConvertTextToValue(text), INT32_MAX) << text;
  // Only the whole on text, in either case, switches on. A trailing space or the digit 1 does not,
  // although a one-character display shows "1".
  for (const char* text : {"Off", "OFF", "o", "On ", "", "1"}) {
    EXPECT_EQ(control.ConvertTextToValue(text), INT32_MIN) << text;
  }
  EXPECT_TRUE(control.IsKeyAllowed('O'));
  EXPECT_TRUE(control.IsKeyAllowed('n'));
  EXPECT_TRUE(control.IsKeyAllowed('5'));
  EXPECT_FALSE(control.IsKeyAllowed('x'));
}

TEST(OnOffControlTest, OwnTextsOnlyWhenBothAreGivenAndCopiedBounded) {
  // One text alone is not used: both fall back to the defaults, so the pair stays consistent.
  CPluginControl_OnOff onlyOne(kBypass, "B", 1, true, "Active", nullptr);
  EXPECT_STREQ(onlyOne.GetOnText(), "On");
  EXPECT_STREQ(onlyOne.GetOffText(), "Off");
  EXPECT_EQ(onlyOne.GetValue(), INT32_MAX);

  const std::string longText(400, 'L');
  CPluginControl_OnOff both(kBypass, "B", 0, true, "Active", longText.c_str());
  EXPECT_EQ(ValueText(both, 10, INT32_MAX), "Active");
  // The 400 characters are cut to 254 and terminated within the control's own storage.
  EXPECT_EQ(std::string(both.GetOffText()), std::string(254, 'L'));
  EXPECT_EQ(both.ConvertTextToValue("ACTIVE"), INT32_MAX);
}

TEST(CompareTextNoCaseTest, Cases) {
  EXPECT_TRUE(CompareTextNoCase(nullptr, nullptr));
  // Null equals only null, not the empty text.
  EXPECT_FALSE(CompareTextNoCase(nullptr, ""));
  EXPECT_FALSE(CompareTextNoCase("", nullptr));
  EXPECT_TRUE(CompareTextNoCase("", ""));
  EXPECT_TRUE(CompareTextNoCase("MiXed", "mixED"));
  EXPECT_FALSE(CompareTextNoCase("abc", "abcd"));
}

// A linear real control over a range, as a subclass would make one.
class LinearControl : public CPluginControl_Continuous {
 public:
  LinearControl(double minimum, double maximum, const ControlPrefixEntry* first, const ControlPrefixEntry* last)
      : CPluginControl_Continuous(kBypass, "Frequency\nFreq", minimum, maximum, 0, true, first, last) {}
  int32_t ConvertRealToValue(double real) const override {
    return DoubleToControlValue(real, GetMinReal(), GetMaxReal());
  }
  double ConvertValueToReal(int32_t value) const override {
    return ControlValueToDouble(value, GetMinReal(), GetMaxReal());
  }
  int32_t GetNumSteps() const override { return 0; }

  // Formats a real number directly, so rounding on the 32-bit scale cannot change the digits under
  // test.
  std::string Format(double real, int length) const {
    char text[300];
    FormatRealValue(text, length, real);
    return text;
  }
};

const ControlPrefixEntry kPrefixes[] = {{"", 1}, {"k", 1000}};

TEST(ContinuousControlTest, PrefixChoiceAndDigits) {
  // The second pointer is the last prefix itself, not one past it; otherwise "k" would be left
  // out.
  LinearControl control(-100000, 100000, &kPrefixes[0], &kPrefixes[1]);
  EXPECT_EQ(control.GetValue(), INT32_MIN);  // not set by the constructor
  EXPECT_EQ(control.IsContinuous(), 1);
  // 1000 keeps the empty prefix, while 1500 moves to k. When space is short the decimals go first:
  // 12345 is "12.3k" in six characters and "12k" in four. If the whole digits do not fit either, a
  // star replaces them, with the prefix if there is room. -0.04 rounds to zero and loses its minus
  // sign.
  struct Case {
    double real;
    int length;
    const char* expected;
  } cases[] = {
      {1000, 31, "1000.0"}, {1500, 31, "1.5k"},  {0.5, 31, "0.5"},  {-0.04, 31, "0.0"}, {-1500, 31, "-1.5k"},
      {12345, 4, "12k"},    {12345, 6, "12.3k"}, {123456, 3, "*k"}, {123456, 1, "*"},   {0, 31, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(control.Format(c.real, c.length), c.expected) << c.real << " " << c.length;
}

TEST(ContinuousControlTest, UnitGetsASpaceWhenItFits) {
  LinearControl control(0, 100000, &kPrefixes[0], &kPrefixes[1]);
  control.SetUnit("Hz");
  control.SetDigits(2);
  // "1.50 kHz" needs eight characters. At seven the space goes, at five the unit, and at four a
  // decimal, so the prefix outlives the unit; without it the number would read a thousand times
  // too small.
  struct Case {
    double real;
    int length;
    const char* expected;
  } cases[] = {
      {1500, 31, "1.50 kHz"}, {1500, 7, "1.50kHz"}, {1500, 5, "1.50k"}, {1500, 4, "1.5k"}, {150000, 2, "*k"},
  };
  for (const Case& c : cases) EXPECT_EQ(control.Format(c.real, c.length), c.expected) << c.length;
  // The letters of the prefixes and the unit become allowed keys.
  EXPECT_TRUE(control.IsKeyAllowed('k'));
  EXPECT_TRUE(control.IsKeyAllowed('H'));
  EXPECT_TRUE(control.IsKeyAllowed('z'));
  EXPECT_FALSE(control.IsKeyAllowed('x'));
  EXPECT_FALSE(control.IsKeyAllowed(':'));
}

TEST(ContinuousControlTest, ParsesNumbersWithPrefixAndUnit) {
  LinearControl control(0, 100000, &kPrefixes[0], &kPrefixes[1]);
  control.SetUnit("Hz");
  // Spaces around the number and before the prefix are accepted. -3 comes back unclamped although
  // the control starts at 0.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"1.5k", 1500}, {"1.5 k", 1500}, {" 2.5 kHz ", 2500}, {"7Hz", 7}, {"7", 7}, {"-3", -3}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(control.ParseRealValue(c.text), c.expected) << c.text;
  // A prefix needs a number before it, and no space may part it from the unit. The cast gives null
  // the type of the other items, without which the list's type could not be deduced.
  for (const char* bad : {"k", "", "1.5 M", "1.5 k Hz", "abc", static_cast<const char*>(nullptr)}) {
    try {
      control.ParseRealValue(bad);
      ADD_FAILURE() << bad;
    } catch (const CDAEError& error) {
      EXPECT_EQ(error.GetCode(), -7401);
    }
  }
  EXPECT_EQ(control.ConvertTextToValue("1.5k"), DoubleToControlValue(1500, 0, 100000));

  // Without a prefix table only the bare number is read, and "k" is an error.
  LinearControl plain(0, 10, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(plain.ParseRealValue("2.5"), 2.5);
  EXPECT_THROW(plain.ParseRealValue("2.5k"), CDAEError);
}

}  // namespace
