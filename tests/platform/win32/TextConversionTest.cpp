#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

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

TEST(TextConversion, IllFormedInputIsReplacedOrRefused) {
  // A lone continuation byte, an overlong form, an encoded surrogate, a cut sequence.
  EXPECT_EQ(ToWide("a\x80"
                   "b"),
            u"a\uFFFDb");
  EXPECT_EQ(ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(ToWide("\xE2\x82"), u"\uFFFD");
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  const char16_t lone[] = {u'a', 0xD800, u'b'};
  char out[8] = {};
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
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 7);
  EXPECT_EQ(std::u16string(wide), u"a\u00E9\u20AC\u201C\u201D\u0081");
}

TEST(TextConversion, BadArgumentsFailWithTheirError) {
  WCHAR small[2];
  BOOL used = FALSE;
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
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
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

}  // namespace
