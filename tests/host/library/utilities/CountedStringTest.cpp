/*
 * Checks length-prefixed strings, whose first byte holds the length and whose text starts at the
 * second, and the choice of a name from a newline-separated list. Each case builds its strings in
 * marker-filled buffers, calls one function and reads the result back through the length byte.
 * Many cases sit right at a limit, where the text just fits or just fails to.
 */
#include "host/library/utilities/CountedString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/library/utilities/NameVariants.h"

namespace {

// A counted string in a 256-byte buffer, filled past its end with a marker
// so that overruns show.
struct Counted {
  unsigned char bytes[kLargeCountedStringSize];
  explicit Counted(const char* text = "") {
    // The marker goes in first; filling after the copy would wipe the text.
    std::memset(bytes, 0xEE, sizeof bytes);
    SetCountedString(bytes, text);
  }
  // Takes the length from byte 0 and looks for no terminator, so a wrong length byte shows as a
  // wrong text.
  std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

TEST(CountedStringTest, BoundedCopiesClampTheLengthToWhatWasCopied) {
  const std::string longText(200, 'x');
  Counted source(longText.c_str());
  Counted small, medium, large;
  CopyCountedStringToSmall(source.bytes, small.bytes);
  CopyCountedStringToMedium(source.bytes, medium.bytes);
  CopyCountedString(source.bytes, large.bytes);
  // The length byte and 31 characters fill bytes 0 to 31, so byte 32 is the first one the copy
  // must leave alone; for the medium size it is byte 64.
  EXPECT_EQ(small.Text(), std::string(31, 'x'));
  EXPECT_EQ(small.bytes[32], 0xEE);
  EXPECT_EQ(medium.Text(), std::string(63, 'x'));
  EXPECT_EQ(medium.bytes[64], 0xEE);
  EXPECT_EQ(large.Text(), longText);

  Counted shortSource("abc"), shortCopy;
  CopyCountedStringToSmall(shortSource.bytes, shortCopy.bytes);
  EXPECT_EQ(shortCopy.Text(), "abc");
}

TEST(CountedStringTest, AppendStopsAtTheMaximumLength) {
  // With maximum 4, "abc" takes only the d of "de". A maximum below the present length, such as 2
  // or -1, appends nothing and does not shorten the destination either.
  struct Case {
    int maximum;
    const char* destination;
    const char* source;
    const char* expected;
  } cases[] = {
      {4, "abc", "de", "abcd"}, {10, "abc", "de", "abcde"}, {3, "abc", "de", "abc"},
      {2, "abc", "de", "abc"},  {300, "", "xy", "xy"},      {-1, "ab", "c", "ab"},
  };
  for (const Case& c : cases) {
    Counted destination(c.destination), source(c.source);
    StringPtr end = AppendCountedString(c.maximum, source.bytes, destination.bytes);
    EXPECT_EQ(destination.Text(), c.expected) << c.maximum;
    // The result points one past the last character, which for "abcd" is bytes + 5.
    EXPECT_EQ(end, destination.bytes + 1 + destination.bytes[0]);
  }
  // 255 is the limit whatever the caller asks.
  Counted full(std::string(250, 'a').c_str()), more("bcdefghij");
  // 250 and 9 characters would make 259, more than a length byte can hold, so only five of the
  // nine fit.
  AppendCountedString(1000, more.bytes, full.bytes);
  EXPECT_EQ(full.bytes[0], 255);
}

TEST(CountedStringTest, Equality) {
  Counted abc("abc"), abc2("abc"), abd("abd"), ab("ab");
  EXPECT_TRUE(EqualCountedStrings(nullptr, nullptr));
  EXPECT_FALSE(EqualCountedStrings(abc.bytes, nullptr));
  EXPECT_FALSE(EqualCountedStrings(nullptr, abc.bytes));
  EXPECT_TRUE(EqualCountedStrings(abc.bytes, abc2.bytes));
  EXPECT_FALSE(EqualCountedStrings(abc.bytes, abd.bytes));
  // "ab" is a prefix of "abc", so the lengths must be compared as well as the characters.
  EXPECT_FALSE(EqualCountedStrings(abc.bytes, ab.bytes));
}

TEST(CountedStringTest, AppendNumberPadsToTheMinimumDigits) {
  // The minimum counts the minus sign, so -7 with 3 gives -07. The maximum bounds the whole
  // string: with 4, the x leaves room for 123 and the low digits are lost.
  struct Case {
    long number;
    int minimumDigits;
    int maximum;
    const char* expected;
  } cases[] = {
      {7, 3, 255, "x007"}, {1234, 2, 255, "x1234"}, {-7, 3, 255, "x-07"}, {0, 0, 255, "x0"}, {123456, 1, 4, "x123"},
  };
  for (const Case& c : cases) {
    Counted destination("x");
    AppendNumberBounded(c.number, destination.bytes, c.minimumDigits, c.maximum);
    EXPECT_EQ(destination.Text(), c.expected);
  }
  Counted destination;
  AppendNumber(7, destination.bytes, 3);
  EXPECT_EQ(destination.Text(), "007");
}

TEST(NameVariantsTest, PicksTheFirstVariantThatFits) {
  // A variant of exactly the maximum length fits, so 6 still gives Bypass and 5 moves on to Byp.
  // When none fits, the text is cut to the maximum. An empty variant fits too, which is why the
  // list with two newlines in a row never gets to X.
  struct Case {
    const char* variants;
    int maximum;
    const char* expected;
  } cases[] = {
      {"Bypass\nByp", 31, "Bypass"}, {"Bypass\nByp", 6, "Bypass"}, {"Bypass\nByp", 5, "Byp"}, {"Bypass\nByp", 3, "Byp"},
      {"Bypass\nByp", 2, "By"},      {"Bypass\nByp", 0, ""},       {nullptr, 10, ""},         {"Single", 4, "Sing"},
      {"Long name\n\nX", 3, ""},
  };
  for (const Case& c : cases) {
    char destination[40];
    // The filler holds no terminator, so the comparison works only if the function writes its own
    // zero, also for a null list or a maximum of 0.
    std::memset(destination, 'Z', sizeof destination);
    SelectNameVariant(destination, c.variants, c.maximum);
    EXPECT_STREQ(destination, c.expected) << c.maximum;
  }
}

}  // namespace
