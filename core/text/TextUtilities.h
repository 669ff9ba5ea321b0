// Null-safe helpers on plain C strings: length, equality, search, number
// parsing in the "C" locale's form, a typed value parser and a '*' wildcard
// matcher. Every function accepts a null text.
#pragma once

namespace Pollux {
namespace Core {
class CCharString;
}

namespace CoreUtilities {

// strlen; 0 for null.
int GetTextLength(const char* text);
// Byte-wise equality; a null text equals only another null text.
bool TextEquals(const char* a, const char* b);
// First index i, start <= i <= length (the terminator counts), holding c;
// -1 when absent or text is null. A negative start counts as 0.
int FindCharInText(const char* text, char c, int start);
// Index of the first occurrence of pattern at or after start; -1 when start
// is at or beyond the length, or when absent.
int FindInText(const char* text, const char* pattern, int start);
// Number of leading bytes from start that are not in chars; -1 when start
// is at or beyond the length.
int SpanInText(const char* text, const char* chars, int start);
// Scans down to index 0 from start when 0 < start <= length, otherwise from
// the length (so 0 means "from the end").
int ReverseFindCharInText(const char* text, char c, int start);

// strtol over text in the "C" locale's form (leading blanks, sign, base
// prefixes as strtol), saturated to the int range. out receives the value
// (0 when nothing was read); returns the bytes consumed. A null text returns
// 0 and leaves out untouched.
int ParseInteger(const char* text, int* out, int base);
// The same with strtod's syntax (decimal and hexadecimal forms, inf, nan);
// the decimal point is always '.'.
int ParseDouble(const char* text, double* out);
// Typed parse by parameter kind: 1 integer, 2 real (also any kind outside
// 0..3), 0 and 3 boolean (an integer, or "true"/"yes" = 1, "false"/"no" = 0).
// A number may be followed by other text. out is untouched on failure.
bool ParseValueText(const char* text, double* out, int kind);

// Matches text against a pattern in which '*' stands for any run of bytes.
// Both end at their zero byte or at the terminator character. Without
// caseSensitive, A-Z compare as a-z. A null text or pattern is empty.
bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator);
// True when text holds a '*'.
bool HasWildcard(const char* text);

// The decimal form of value, without digit grouping.
void IntToText(const int& value, Core::CCharString& out);

}  // namespace CoreUtilities
}  // namespace Pollux
