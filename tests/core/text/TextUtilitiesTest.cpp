/*
 * Checks the free text helpers: null-tolerant searches, number parsing, integer output and
 * wildcard matching. Most tests walk a table and name the current row with SCOPED_TRACE, so a
 * failure shows its input. The parsers report through their return value and write through a
 * pointer, so outputs start at a marker value that tells a written zero from an untouched
 * variable. The wildcard matcher is also compared with a small recursive one over every short text
 * and pattern of a tiny alphabet.
 */
#include "core/text/TextUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "core/text/CharString.h"

using namespace Pollux::CoreUtilities;
using Pollux::Core::CCharString;

namespace {

TEST(TextSearch, NullSafeHelpers) {
  EXPECT_EQ(0, GetTextLength(nullptr));
  EXPECT_EQ(3, GetTextLength("abc"));

  EXPECT_TRUE(TextEquals(nullptr, nullptr));
  EXPECT_FALSE(TextEquals(nullptr, ""));
  EXPECT_FALSE(TextEquals("", nullptr));
  EXPECT_TRUE(TextEquals("ab", "ab"));
  EXPECT_FALSE(TextEquals("ab", "aB"));

  EXPECT_EQ(-1, FindCharInText(nullptr, 'a', 0));
  // The terminator itself can be found, at index 3, so a start equal to the length is still in
  // range; start 4 lies beyond it.
  EXPECT_EQ(3, FindCharInText("abc", '\0', 0));
  EXPECT_EQ(2, FindCharInText("abc", 'c', 1));
  EXPECT_EQ(-1, FindCharInText("abc", 'a', 4));

  EXPECT_EQ(-1, FindInText("abc", "c", 3));
  EXPECT_EQ(1, FindInText("abcbc", "bc", 1));
  EXPECT_EQ(3, FindInText("abcbc", "bc", 2));
  EXPECT_EQ(-1, FindInText(nullptr, "a", 0));

  EXPECT_EQ(-1, SpanInText("abc", "c", 3));
  // The result counts from the start, not from the beginning of the text: only b lies between
  // index 1 and c, giving 1 where an index would be 2.
  EXPECT_EQ(1, SpanInText("abc", "c", 1));
  EXPECT_EQ(-1, SpanInText(nullptr, "c", 0));

  // Start 0 means "from the end" here, unlike CCharString::ReverseFindChar.
  EXPECT_EQ(2, ReverseFindCharInText("aba", 'a', 0));
  EXPECT_EQ(0, ReverseFindCharInText("aba", 'a', 1));
  // A start past the end is treated as the end, so the last a is found.
  EXPECT_EQ(2, ReverseFindCharInText("aba", 'a', 7));
  EXPECT_EQ(-1, ReverseFindCharInText(nullptr, 'a', 0));
}

TEST(TextNumbers, ParseIntegerFollowsStrtolAndSaturatesToInt) {
  struct Case {
    const char* text;
    int base;
    int consumed;
    int value;
  };
  // Consumed counts leading blanks and the sign: two blanks plus -42 make 5. A 0x without digits
  // counts just its zero. Base 0 takes the base from the prefix, so 017 is 8 + 7 = 15.
  // Out-of-range numbers are still consumed whole.
  const Case cases[] = {
      {"42", 10, 2, 42},
      {"  -42abc", 10, 5, -42},
      {"+7", 10, 2, 7},
      {"0x1F", 16, 4, 31},
      {"0x1F", 0, 4, 31},
      {"0x", 16, 1, 0},
      {"017", 0, 3, 15},
      {"z", 36, 1, 35},
      {"99999999999", 10, 11, INT_MAX},
      {"-2147483648", 10, 11, INT_MIN},
      {"-99999999999", 10, 12, INT_MIN},
      {"abc", 10, 0, 0},
      {"", 10, 0, 0},
      {"- 1", 10, 0, 0},
      {"12", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
    // Failed rows expect 0 here, so a parse that consumes nothing still overwrites the marker;
    // only null text leaves it alone.
    int value = 12345;
    EXPECT_EQ(c.consumed, ParseInteger(c.text, &value, c.base));
    EXPECT_EQ(c.value, value);
  }
  int untouched = 9;
  EXPECT_EQ(0, ParseInteger(nullptr, &untouched, 10));
  EXPECT_EQ(9, untouched);
}

TEST(TextNumbers, ParseDoubleFollowsStrtodSyntax) {
  struct Case {
    const char* text;
    int consumed;
    double value;
  };
  // An exponent without digits is given back, so 1e consumes one character. Range is judged on the
  // whole value: 12345678901234567890e300 is about 1.2e319 and overflows although e300 alone would
  // fit, and 0.000001e-400 underflows to 0 with all 13 characters consumed.
  const Case cases[] = {
      {"2.5", 3, 2.5},
      {"  -1.25e2x", 9, -125.0},
      {"+.5", 3, 0.5},
      {"1e", 1, 1.0},
      {"1e+", 1, 1.0},
      {"0x1.8p1", 7, 3.0},
      {"-0x10", 5, -16.0},
      {"0x", 1, 0.0},
      {"1e5000", 6, HUGE_VAL},
      {"-1e5000", 7, -HUGE_VAL},
      {"1e-5000", 7, 0.0},
      {"0.000001e-400", 13, 0.0},
      {"12345678901234567890e300", 24, HUGE_VAL},
      {"inf", 3, HUGE_VAL},
      {"-Infinity", 9, -HUGE_VAL},
      {".", 0, 0.0},
      {"x1", 0, 0.0},
      {"", 0, 0.0},
      {"--5", 0, 0.0},
      {"+-5", 0, 0.0},
      {"- 5", 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 777.0;
    EXPECT_EQ(c.consumed, ParseDouble(c.text, &value));
    EXPECT_EQ(c.value, value);
  }
  double nan = 0.0;
  EXPECT_EQ(3, ParseDouble("nan", &nan));
  // NaN never equals itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(nan));
  double untouched = 9.0;
  EXPECT_EQ(0, ParseDouble(nullptr, &untouched));
  EXPECT_EQ(9.0, untouched);
}

TEST(TextNumbers, ParseValueTextByKind) {
  struct Case {
    const char* text;
    int kind;
    bool ok;
    double value;
  };
  // The words are accepted under kinds 0 and 3, in lower case only, and refused under 1 and 2.
  // Kind 1 drops the fraction, 2.5 becoming 2. Trailing text after a number is ignored, and a
  // refused text leaves the -1 in place.
  const Case cases[] = {
      {"yes", 0, true, 1.0},   {"true", 0, true, 1.0}, {"no", 0, true, 0.0},     {"false", 3, true, 0.0},
      {"Yes", 0, false, -1.0}, {"7", 3, true, 7.0},    {"2.5", 1, true, 2.0},    {"2.5", 9, true, 2.5},
      {"2.5", -1, true, 2.5},  {"2.5", 2, true, 2.5},  {"12abc", 2, true, 12.0}, {"yes", 1, false, -1.0},
      {"yes", 2, false, -1.0}, {"", 0, false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
    double value = -1.0;
    EXPECT_EQ(c.ok, ParseValueText(c.text, &value, c.kind));
    EXPECT_EQ(c.value, value);
  }
  double value = -1.0;
  EXPECT_FALSE(ParseValueText(nullptr, &value, 2));
}

TEST(TextNumbers, IntToTextWritesPlainDecimal) {
  CCharString out("old");
  IntToText(-1234567, out);
  EXPECT_STREQ("-1234567", out.GetCString());
  // The magnitude of INT_MIN does not fit an int, so simply negating the value would overflow.
  IntToText(INT_MIN, out);
  EXPECT_STREQ("-2147483648", out.GetCString());
  IntToText(0, out);
  EXPECT_STREQ("0", out.GetCString());
}

TEST(TextWildcard, MatchesKnownCases) {
  struct Case {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    char terminator;
    bool match;
  };
  // A star must be able to take more after a partial match: in mississippi, si at index 3 is
  // followed by s, and sip is only found at index 6. A star in the text is an ordinary character,
  // and the terminator ends text and pattern alike.
  const Case cases[] = {
      {"dsp.output1", "dsp.*", true, '\0', true},
      {"abc", "a*c", true, '\0', true},
      {"ab", "abc", true, '\0', false},
      {"DSP.X", "dsp.*", true, '\0', false},
      {"DSP.X", "dsp.*", false, '\0', true},
      {"", "", true, '\0', true},
      {"x", "", true, '\0', false},
      {"", "*", true, '\0', true},
      {"abc", "a*b", true, '\0', false},
      {"a*b", "a*", true, '\0', true},
      {"mississippi", "*sip*", true, '\0', true},
      {"mississippi", "m*iss*ppi", true, '\0', true},
      {"mississippi", "m*iss*pi*x", true, '\0', false},
      {"abc;rest", "a*c", true, ';', true},
      {"abc", "a*c;ignored", true, ';', true},
      {nullptr, nullptr, true, '\0', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " ~ " + (c.pattern ? c.pattern : "(null)"));
    EXPECT_EQ(c.match, MatchWildcard(c.text, c.pattern, c.caseSensitive, c.terminator));
  }
  EXPECT_TRUE(HasWildcard("a*"));
  EXPECT_FALSE(HasWildcard("a"));
  EXPECT_FALSE(HasWildcard(nullptr));
}

// Plain recursive matcher the iterative one must agree with.
bool ReferenceMatch(const char* t, const char* p) {
  if (*p == '\0') return *t == '\0';
  // A star either matches nothing, and the pattern moves on, or takes one character and stays.
  // Checking for the end of the text keeps the second branch from running past the terminator.
  if (*p == '*') return ReferenceMatch(t, p + 1) || (*t != '\0' && ReferenceMatch(t + 1, p));
  // The pattern character is not the terminator here, so an exhausted text fails the comparison
  // before either pointer advances.
  return *t == *p && ReferenceMatch(t + 1, p + 1);
}

TEST(TextWildcard, AgreesWithAReferenceMatcherOnAllShortTexts) {
  // The empty string is seeded by hand because grow adds only extended prefixes.
  std::vector<std::string> texts{""};
  std::vector<std::string> patterns{""};
  const std::function<void(std::string, const std::string&, size_t, std::vector<std::string>&)> grow =
      [&](std::string prefix, const std::string& alphabet, size_t length, std::vector<std::string>& out) {
        if (prefix.size() == length) return;
        for (char c : alphabet) {
          out.push_back(prefix + c);
          grow(prefix + c, alphabet, length, out);
        }
      };
  grow("", "ab", 6, texts);
  // Lengths 0 to 6 over two letters give 127 texts, and 0 to 5 over three give 364 patterns: 46228
  // pairs, few enough for the recursive matcher.
  grow("", "ab*", 5, patterns);
  for (const std::string& pattern : patterns) {
    for (const std::string& text : texts) {
      ASSERT_EQ(ReferenceMatch(text.c_str(), pattern.c_str()), MatchWildcard(text.c_str(), pattern.c_str(), true, '\0'))
          << "text '" << text << "' pattern '" << pattern << "'";
    }
  }
}

}  // namespace
