/*
 * Pins down how attribute text becomes numbers, colours and paths, and what comes back when the
 * text is missing or unusable. The tests fill a small attribute set and call one reader on it,
 * mostly from tables of input and expected result. Numbers and colours fall back to the caller's
 * default, while a missing path gives null.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>

#include "core/objects/NamedAttributes.h"
#include "skin/attributes/AttributeReaders.h"

namespace Tests {
namespace {

using namespace Pollux::AppEngine;
using Pollux::Containers::CNamedAttributes;
using Pollux::Graphics::CRGBColor;

CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

TEST(AttributeReaders, NumbersReadFromTheStartOfTheTextOrGiveTheDefault) {
  // Reading stops at the first character that does not fit: "1e3" is 1 as an integer but 1000 as a
  // double. An integer too large for int is clamped to 2147483647.
  const struct {
    const char* text;  // null: attribute missing
    int asInt;
    double asDouble;
  } cases[] = {
      {"12px", 12, 12},  {"-7", -7, -7},      {" 12", 12, 12},   {"", 99, 99.5},
      {"abc", 99, 99.5}, {nullptr, 99, 99.5}, {"2.75", 2, 2.75}, {"99999999999", 2147483647, 99999999999.0},
      {"1e3", 1, 1000},
  };
  for (const auto& c : cases) {
    CNamedAttributes attributes;
    if (c.text != nullptr) attributes.SetAttribute("n", c.text);
    EXPECT_EQ(c.asInt, GetIntAttribute(attributes, "n", 99)) << (c.text ? c.text : "(missing)");
    EXPECT_DOUBLE_EQ(c.asDouble, GetDoubleAttribute(attributes, "n", 99.5)) << (c.text ? c.text : "(missing)");
    // 99999999999 is not representable as a float, so this row passes only if the reader returns
    // its result in double precision.
    EXPECT_DOUBLE_EQ(c.asDouble, GetFloatAttribute(attributes, "n", 99.5f));
  }
}

TEST(AttributeReaders, DecimalPointDoesNotFollowTheProcessLocale) {
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no comma locale installed";
  // With a decimal comma in force, a locale-dependent parser would stop at the dot and give 0.
  const double value = GetDoubleAttribute(Attributes({{"n", "0.5"}}), "n", 0);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_DOUBLE_EQ(0.5, value);
}

TEST(AttributeReaders, AttributeEqualsComparesExactly) {
  const CNamedAttributes attributes = Attributes({{"a", "true"}, {"e", ""}});
  EXPECT_TRUE(AttributeEquals(attributes, "a", "true"));
  EXPECT_FALSE(AttributeEquals(attributes, "a", "TRUE"));
  EXPECT_TRUE(AttributeEquals(attributes, "e", ""));
  EXPECT_FALSE(AttributeEquals(attributes, "missing", ""));
}

TEST(AttributeReaders, ColoursAreHexadecimalAfterTheFirstCharacter) {
  const CRGBColor fallback(1, 2, 3);
  // The digits after the first character form one number whose low 24 bits are the colour. "#FFF"
  // is 0x000FFF, so (0, 15, 255), and "#1FF8000" loses its leading 1. In "x#00FF00" the second
  // character is no digit, which gives 0.
  const struct {
    const char* text;
    CRGBColor expected;
  } cases[] = {
      {"#FF8000", CRGBColor(255, 128, 0)}, {"#FFF", CRGBColor(0, 15, 255)}, {"red", fallback},
      {"x#00FF00", CRGBColor(0, 0, 0)},    {"#", CRGBColor(0, 0, 0)},       {"#1FF8000", CRGBColor(255, 128, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, GetColorAttribute(Attributes({{"c", c.text}}), "c", fallback)) << c.text;
  }
  EXPECT_EQ(fallback, GetColorAttribute(CNamedAttributes(), "c", fallback));
}

TEST(AttributeReaders, PathsJoinTheBaseFolderAndNormalise) {
  const CNamedAttributes attributes = Attributes({{"img", "img/knob.png"}, {"abs", "D:\\x.png"}});
  const struct {
    const char* name;
    const char* base;
    const char* expected;
  } cases[] = {
      {"img", "C:\\data\\", "C:\\data\\img\\knob.png"},
      {"img", "C:\\data", "C:\\data\\img\\knob.png"},
      {"img", "", "img\\knob.png"},
      {"abs", "C:\\data\\", "C:\\data\\D:\\x.png"},
  };
  for (const auto& c : cases) {
    // The reader returns an array the caller must release with delete[].
    std::unique_ptr<char[]> path(GetPathAttribute(attributes, c.name, c.base));
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ(c.expected, path.get());
  }
  EXPECT_EQ(nullptr, GetPathAttribute(attributes, "missing", "C:\\"));
}

}  // namespace
}  // namespace Tests
