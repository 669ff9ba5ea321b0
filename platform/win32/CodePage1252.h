// The ANSI code page, 1252: one byte a character. Bytes below 0x80 and from
// 0xA0 are the Unicode code points of the same value; 0x80 to 0x9F hold the
// euro sign, quotes, dashes and a few letters, and the five bytes without a
// character there keep their own value.
#pragma once

#include <string>

namespace Win32StandIn {

char16_t Windows1252ToUnicode(unsigned char character);

// The byte of a UTF-16 unit, or false when code page 1252 has no such
// character.
bool UnicodeToWindows1252(char16_t unit, unsigned char& character);

// Whole texts between code page 1252 and UTF-8, for names that cross from
// the ANSI calls to Linux and back (paths, folder entries): into 1252 a
// character it lacks, and an ill-formed UTF-8 sequence, become '?'.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);

}  // namespace Win32StandIn
