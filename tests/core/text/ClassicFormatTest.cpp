/*
 * Pins the exact text that printf-style formatting gives, and checks that numbers are written and
 * read the same way while the process locale uses a decimal comma. The plain tests go through
 * Formatted, which hands its arguments to FormatClassic as a va_list and copies the resulting
 * buffer into a std::string. CommaLocale changes process-wide state, so its teardown must restore
 * both the C and the C++ locale before another test runs.
 */
#include "core/text/ClassicFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <string>

#include "core/text/CharString.h"
#include "core/text/TextUtilities.h"

using Pollux::Core::CCharString;
using namespace Pollux::CoreUtilities;

namespace {

// Arguments arrive unchecked through C varargs, so each must already have the type its conversion
// reads; hence the suffixes and casts at the calls.
std::string Formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CFormatBuffer out;
  const bool ok = FormatClassic(out, format, args);
  va_end(args);
  EXPECT_TRUE(ok);
  return std::string(out.GetData(), out.GetLength());
}

TEST(ClassicFormat, ConversionsMatchPrintfInTheCLocale) {
  EXPECT_EQ("plain text", Formatted("plain text"));
  EXPECT_EQ("100%", Formatted("%d%%", 100));
  EXPECT_EQ("[  -42|-42  |+0042]", Formatted("[%5d|%-5d|%+05d]", -42, -42, 42));
  // A negative width taken from an argument left-justifies: -4 pads the 7 on its right to four
  // columns.
  EXPECT_EQ("[   7|7   ]", Formatted("[%*d|%*d]", 4, 7, -4, 7));
  EXPECT_EQ("ff FF 0x1f 17", Formatted("%x %X %#x %o", 255u, 255u, 31u, 15u));
  EXPECT_EQ("-1 255 65535", Formatted("%hhd %hhu %hu", 255, 255, 65535));
  EXPECT_EQ("-9223372036854775807 18446744073709551615",
            Formatted("%lld %llu", -9223372036854775807LL, 18446744073709551615ULL));
  EXPECT_EQ("123 45 -6", Formatted("%zu %jd %td", size_t(123), intmax_t(45), ptrdiff_t(-6)));
  EXPECT_EQ("x|abc|ab|(null)", Formatted("%c|%s|%.2s|%s", 'x', "abc", "abc", static_cast<const char*>(nullptr)));
  EXPECT_EQ("3.14 3.141593 1.5e+00 0.0001 1e+20 0X1.8P+1",
            Formatted("%.2f %f %.1e %g %g %A", 3.14159, 3.1415926, 1.5, 0.0001, 1e20, 3.0));
  EXPECT_EQ("   2.50|2.|1.50000", Formatted("%7.2f|%#.0f|%#g", 2.5, 2.0, 1.5));
  EXPECT_EQ("2.5", Formatted("%.1Lf", 2.5L));
  EXPECT_EQ("[%y]", Formatted("[%y]"));
  EXPECT_EQ("end%", Formatted("end%"));

  char pointerText[32];
  int anchor = 0;
  std::snprintf(pointerText, sizeof(pointerText), "%p", static_cast<void*>(&anchor));
  EXPECT_EQ(pointerText, Formatted("%p", static_cast<void*>(&anchor)));
}

TEST(ClassicFormat, LongPiecesAreKeptWhole) {
  // 600 padded columns, the bar and 400 letters make 1001; the five characters of 1.000 end the
  // field, so they start at 595.
  const std::string wide = Formatted("%600.3f|%s", 1.0, std::string(400, 'q').c_str());
  ASSERT_EQ(1001u, wide.size());
  EXPECT_EQ("1.000|", wide.substr(595, 6));
}

// Switches LC_ALL (and the C++ global locale) to a locale whose decimal
// point is a comma, when the machine has one; restores "C" afterwards.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8", "fr_FR.utf8",
                           "fr_FR",       "nl_NL.UTF-8", "ru_RU.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"};
    for (const char* name : names) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      char probe[16];
      std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
      if (std::string(probe) == "1,5") {
        try {
          // std::locale throws for a name the C++ library rejects; the test then still runs, with
          // just the C locale switched.
          std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
        }
        m_active = true;
        return;
      }
    }
    // A candidate that loaded but printed no comma is still set here, so it is undone before
    // skipping.
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a comma decimal point is installed";
  }
  void TearDown() override {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
  bool m_active = false;
};

TEST_F(CommaLocale, NumbersStayInTheClassicForm) {
  ASSERT_TRUE(m_active);
  CCharString s;
  s.Format("%.2f;%g;%e;%s", 1.5, 0.25, 2.0, "a,b");
  EXPECT_STREQ("1.50;0.25;2.000000e+00;a,b", s.GetCString());

  double value = 0.0;
  EXPECT_EQ(4, ParseDouble("2.75", &value));
  EXPECT_EQ(2.75, value);
  // Parsing stops at the comma: one character consumed and the value 2, although this locale
  // itself would read 2.75.
  EXPECT_EQ(1, ParseDouble("2,75", &value));
  EXPECT_EQ(2.0, value);
  EXPECT_TRUE(ParseValueText("0.5", &value, 2));
  EXPECT_EQ(0.5, value);
  EXPECT_TRUE(CCharString("1e3").ToDouble(&value));
  EXPECT_EQ(1000.0, value);

  CCharString text;
  IntToText(1234567, text);
  EXPECT_STREQ("1234567", text.GetCString());
}

}  // namespace
