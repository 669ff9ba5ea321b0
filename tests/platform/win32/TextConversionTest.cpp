/*
 * Checks both text conversion functions for UTF-8 and for the ANSI code page, which is 1252 here.
 * Conversions mostly follow the usual two steps: a call without a buffer measures the result, and
 * a second one fills a buffer of that size. The tests go from well-formed text through ill-formed
 * text and characters the code page lacks to arguments that must be refused. A result of 0 means
 * failure, and the reason is then read from GetLastError.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Converts in two calls, the first with no buffer to learn the length. The explicit count keeps
// the terminator out of the result. If measuring fails, size is 0 and the answer is empty text.
std::u16string ToWide(const std::string& text, DWORD flags = 0) {
  const int size = MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(size), u'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

TEST(TextConversion, UTF8AndUTF16EachWay) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // The cases cover each UTF-8 length: one byte per letter in "Scope", two for U+00E9, three for
  // U+20AC and four for U+1F3B5, which takes two UTF-16 units.
  const Case cases[] = {
      {"Scope", u"Scope"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},  // a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.utf8), c.utf16) << c.utf8;
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, c.utf16.data(), static_cast<int>(c.utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string back(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, c.utf16.data(), static_cast<int>(c.utf16.size()), &back[0], size, nullptr, nullptr);
    EXPECT_EQ(back, c.utf8);
  }
  // -1 takes the terminator along.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
}

// The literals below are split after the escape because a hex escape takes in every hex digit that
// follows: "\x80b" would be read as one character.
TEST(TextConversion, IllFormedInputIsReplacedOrRefused) {
  // A lone continuation byte, an overlong form, an encoded surrogate, a cut sequence.
  EXPECT_EQ(ToWide("a\x80"
                   "b"),
            u"a\uFFFDb");
  // The number of replacements shows how the input is cut up. C0 starts no valid sequence, so it
  // and AF are replaced one by one, and ED may not be followed by A0, so all three bytes go
  // singly. E2 82 is the valid start of a longer sequence and gives one replacement in total.
  EXPECT_EQ(ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(ToWide("\xE2\x82"), u"\uFFFD");
  SetLastError(0);
  // Even a call that only measures has to refuse ill-formed text when this flag is set.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  const char16_t lone[] = {u'a', 0xD800, u'b'};
  char out[8] = {};
  // The lone surrogate becomes U+FFFD, three bytes in UTF-8, so the total is 1 + 3 + 1 = 5.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 3, out, sizeof out, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(out, 5),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, out, sizeof out, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(TextConversion, TheAnsiCodePageIs1252ByteForByte) {
  // ASCII, Latin-1, the euro and quotes of 0x80 to 0x9F, an unassigned byte.
  const char text[] = "a\xE9\x80\x93\x94\x81";
  WCHAR wide[8] = {};
  // Six bytes and the terminator, which a count of -1 includes, make 7 units.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 7);
  EXPECT_EQ(std::u16string(wide), u"a\u00E9\u20AC\u201C\u201D\u0081");
}

TEST(TextConversion, IntoTheAnsiCodePageACharacterItLacksBecomesTheDefaultCharacter) {
  struct Case {
    std::u16string wide;
    const char* defaultChar;
    std::string ansi;
    BOOL used;
  };
  // Each case gives the wide text, the default character (null for the standard "?"), the bytes
  // expected, and whether the default character was needed.
  const Case cases[] = {
      {u"caf\u00E9 \u2013 \u20AC\u201C\u0081", nullptr, "caf\xE9 \x96 \x80\x93\x81", FALSE},
      {u"\u03A9 \U0001F3B5 \xD800!", nullptr, "? ? ?!", TRUE},  // a pair, as a lone surrogate, is one character
      {u"\u0101", "#", "#", TRUE},                                // no best fit to 'a'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansi);
    // Both flag values must give the same result, because characters are not swapped for similar
    // ones even when the flag does not forbid it.
    for (const DWORD flags : {DWORD{0}, static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)}) {
      const int count = static_cast<int>(c.wide.size());
      // 2 is neither TRUE nor FALSE, so the check below also proves that the function wrote the
      // flag.
      BOOL used = 2;
      const int size = WideCharToMultiByte(CP_ACP, flags, c.wide.data(), count, nullptr, 0, c.defaultChar, &used);
      ASSERT_EQ(size, static_cast<int>(c.ansi.size()));
      std::string ansi(static_cast<size_t>(size), '\0');
      EXPECT_EQ(WideCharToMultiByte(CP_ACP, flags, c.wide.data(), count, &ansi[0], size, c.defaultChar, &used), size);
      EXPECT_EQ(ansi, c.ansi);
      EXPECT_EQ(used, c.used);
    }
  }
  // Back from 1252 every byte comes home.
  std::string all;
  // Byte 0 is left out because it would end the text early when the count is -1. The 255 others
  // and the terminator give the 256 expected below.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  WCHAR wide[256] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, all.c_str(), -1, wide, 256), 256);
  char back[256] = {};
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 256, nullptr, nullptr), 256);
  EXPECT_EQ(std::string(back), all);
}

TEST(TextConversion, BadArgumentsFailWithTheirError) {
  WCHAR small[2];
  BOOL used = FALSE;
  // The call is stored as a function because the cases differ in function and arguments; they
  // share only the result 0 and an error code.
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  // The two buffers are too small because "abc" with its terminator needs four places and they
  // have two. For UTF-8, merely passing a default character or a pointer for the used flag is an
  // error, whatever the text holds.
  const Case cases[] = {
      {"short buffer", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2); }, ERROR_INSUFFICIENT_BUFFER},
      {"other code page", [] { return MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0); }, ERROR_INVALID_PARAMETER},
      {"no text", [] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, nullptr, 0); }, ERROR_INVALID_PARAMETER},
      {"empty count", [] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 0, nullptr, 0); }, ERROR_INVALID_PARAMETER},
      {"unknown flag", [] { return MultiByteToWideChar(CP_UTF8, 1, "abc", -1, nullptr, 0); }, ERROR_INVALID_FLAGS},
      {"default flag for UTF-8",
       [&] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, nullptr, 0, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"default character for UTF-8",
       [] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, nullptr, 0, "?", nullptr); }, ERROR_INVALID_PARAMETER},
      {"UTF-8's error flag for 1252",
       [] { return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, u"abc", -1, nullptr, 0, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {"short buffer for 1252",
       [] {
         char two[2];
         return WideCharToMultiByte(CP_ACP, 0, u"abc", -1, two, 2, nullptr, nullptr);
       },
       ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the error of the case before cannot pass for this one.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

}  // namespace
