/*
 * Searches, compares, parses and matches zero-terminated texts independently of the locale. The
 * search functions return -1 when there is no answer, a null text included. ParseInteger and
 * ParseDouble return the number of bytes consumed, blanks and sign included, or 0 for failure, and
 * ParseValueText relies on that count. A null text leaves their out argument untouched, while
 * their other failures store 0 in it.
 */
#include "core/text/TextUtilities.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <system_error>

#include "core/text/CharString.h"

namespace Pollux {
namespace CoreUtilities {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// 99 lies above every allowed base, so it ends the digit loops.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

bool IsHexDigit(char c) { return DigitValue(c) < 16; }

// Whether an out-of-range number text (mantissa from p up to end, then its
// exponent) is too large rather than too small.
bool IsOverflow(const char* p, const char* end, bool hex) {
  // Estimates the exponent of the leading significant digit and adds the written exponent.
  // "0.001e400" has two zeros after the point, so -3 + 400 = 397 is above 0 and means too large.
  const int base = hex ? 16 : 10;
  long long integerDigits = 0;
  long long fractionZeros = 0;
  bool significant = false;
  bool afterPoint = false;
  for (; p < end; ++p) {
    if (*p == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    const int digit = DigitValue(*p);
    if (digit >= base) break;
    if (!afterPoint) {
      if (significant || digit != 0) {
        significant = true;
        ++integerDigits;
      }
    } else if (!significant) {
      if (digit == 0)
        ++fractionZeros;
      else
        significant = true;
    }
  }
  long long magnitude = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
  // A hex digit is worth four powers of two, the unit that a 'p' exponent counts in.
  if (hex) magnitude *= 4;
  long long exponent = 0;
  if (p < end && (*p == (hex ? 'p' : 'e') || *p == (hex ? 'P' : 'E'))) {
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      if (exponent < 1000000000LL) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

int GetTextLength(const char* text) { return text != nullptr ? int(std::strlen(text)) : 0; }

bool TextEquals(const char* a, const char* b) {
  // Null equals only null, not the empty text.
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

int FindCharInText(const char* text, char c, int start) {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  const int length = GetTextLength(text);
  if (start > length) return -1;
  // Covers one byte more than the rest of the text, so that the terminator can be found: searching
  // "ab" for '\0' gives 2.
  const void* found = std::memchr(text + start, c, std::size_t(length - start) + 1);
  return found != nullptr ? int(static_cast<const char*>(found) - text) : -1;
}

int FindInText(const char* text, const char* pattern, int start) {
  if (text == nullptr || pattern == nullptr) return -1;
  if (start < 0) start = 0;
  if (start >= GetTextLength(text)) return -1;
  const char* found = std::strstr(text + start, pattern);
  return found != nullptr ? int(found - text) : -1;
}

int SpanInText(const char* text, const char* chars, int start) {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  if (start >= GetTextLength(text)) return -1;
  return int(std::strcspn(text + start, chars != nullptr ? chars : ""));
}

int ReverseFindCharInText(const char* text, char c, int start) {
  if (text == nullptr) return -1;
  const int length = GetTextLength(text);
  const int from = (start > 0 && start <= length) ? start : length;
  for (int i = from; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int ParseInteger(const char* text, int* out, int base) {
  if (text == nullptr) return 0;
  *out = 0;
  if (base < 0 || base == 1 || base > 36) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The prefix counts only when a hex digit follows. "0x1F" gives 31 with 4 bytes consumed, while
  // "0xg" is read as the single digit 0 and stops at the 'x'.
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2])) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  const char* digits = p;
  const std::uint64_t limit = negative ? std::uint64_t(INT_MAX) + 1 : std::uint64_t(INT_MAX);
  std::uint64_t value = 0;
  for (int digit; (digit = DigitValue(*p)) < base; ++p) {
    value = value * std::uint64_t(base) + std::uint64_t(digit);
    // Holding at limit + 1 keeps the next product far inside 64 bits and still above the limit, so
    // "99999999999" ends as INT_MAX with 11 bytes consumed.
    if (value > limit) value = limit + 1;  // saturated; keep reading digits
  }
  if (p == digits) return 0;
  if (value > limit) value = limit;
  *out = negative ? int(-std::int64_t(value)) : int(value);
  return int(p - text);
}

int ParseDouble(const char* text, double* out) {
  if (text == nullptr) return 0;
  *out = 0.0;
  const char* end = text + std::strlen(text);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const bool hex =
      p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3])));
  // from_chars takes no "0x" prefix, so the mantissa begins behind it.
  const char* mantissa = hex ? p + 2 : p;
  // One sign only: the conversion below would take a second one.
  if (*mantissa == '+' || *mantissa == '-') return 0;
  double value = 0.0;
  const std::from_chars_result result =
      std::from_chars(mantissa, end, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0;
  // from_chars leaves value unchanged here but still reports where the number ends, so IsOverflow
  // chooses: "1e999" becomes HUGE_VAL and "1e-999" becomes 0.
  if (result.ec == std::errc::result_out_of_range) {
    value = IsOverflow(mantissa, result.ptr, hex) ? HUGE_VAL : 0.0;
  }
  *out = negative ? -value : value;
  return int(result.ptr - text);
}

bool ParseValueText(const char* text, double* out, int kind) {
  if (text == nullptr) return false;
  // Kind 2 parses a double, and so does a kind outside 0..3. The others parse an integer, and 0
  // and 3 then also take the four words. A number may be followed by other bytes, as "12abc" gives
  // 12, but a word must be the whole text.
  if (kind < 0 || kind > 3) kind = 2;
  if (kind == 2) {
    double value;
    if (ParseDouble(text, &value) == 0) return false;
    *out = value;
    return true;
  }
  int integer;
  if (ParseInteger(text, &integer, 10) > 0) {
    *out = double(integer);
    return true;
  }
  if (kind == 1) return false;
  if (std::strcmp(text, "true") == 0 || std::strcmp(text, "yes") == 0) {
    *out = 1.0;
    return true;
  }
  if (std::strcmp(text, "false") == 0 || std::strcmp(text, "no") == 0) {
    *out = 0.0;
    return true;
  }
  return false;
}

bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator) {
  if (text == nullptr) text = "";
  if (pattern == nullptr) pattern = "";
  // Both text and pattern also end at the terminator character: with ';' the text "ab;cd" is
  // matched as "ab".
  const auto ended = [terminator](const char* p) { return *p == '\0' || *p == terminator; };
  const auto fold = [caseSensitive](char c) {
    return (!caseSensitive && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  };

  const char* t = text;
  const char* p = pattern;
  const char* star = nullptr;     // pattern position after the last '*'
  const char* restart = nullptr;  // text position where that '*' was met
  for (;;) {
    while (!ended(t)) {
      if (!ended(p) && *p == '*') {
        star = ++p;
        restart = t;
        if (ended(p)) return true;
      } else if (!ended(p) && fold(*t) == fold(*p)) {
        ++t;
        ++p;
      } else if (star == nullptr) {
        return false;
      } else if (p == star) {
        ++t;
      } else {
        p = star;
        // The byte that broke the match may itself begin the next attempt, so it is compared with
        // the first byte after the '*' before moving on.
        if (fold(*t) == fold(*p)) ++p;
        ++t;
      }
    }
    while (!ended(p) && *p == '*') ++p;
    if (ended(p)) return true;
    if (restart == nullptr || ended(restart)) return false;
    // Retries the last '*' from a later start, as one pass can skip a valid one. For "aaab" and
    // "*aab" the first pass breaks at the third 'a', and a later pass from the second 'a'
    // succeeds.
    t = restart++;
    p = star;
  }
}

bool HasWildcard(const char* text) { return text != nullptr && std::strchr(text, '*') != nullptr; }

void IntToText(const int& value, Core::CCharString& out) {
  std::ostringstream stream;
  // Without this, a global locale with digit grouping could turn 1234 into "1,234".
  stream.imbue(std::locale::classic());
  stream << value;
  out.SetText(stream.str().c_str());
}

}  // namespace CoreUtilities
}  // namespace Pollux
