/*
 * Formats numbers through a template. ValueToText walks the template and hands each name between
 * braces to the virtual AppendPlaceholder, which for "value" calls AppendNumber to round, scale,
 * format and trim. The format string reaches the formatting call unchecked there, so the
 * constructor and SetFormat let in only what IsValidFormat accepts.
 */
#include "dsp/valuetext/ParamValueToText.h"

#include "core/text/TextUtilities.h"
#include "dsp/valuetext/NumberRounding.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

const char kDefaultFormat[] = "%.2f";
const char kDefaultTemplate[] = "{value}";
const char kValueName[] = "value";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Trims the trailing zeros of the first fraction in the text (the digits
// after a '.' or ',' that follows a digit), and the separator when no digit
// is left after it. An exponent or other text after the fraction stays.
void DropTrailingZeros(char* text) {
  char* separator = nullptr;
  for (char* p = text; *p != '\0'; ++p) {
    // The digit required before the separator skips punctuation in a format's literal text, as in
    // "approx. %.2f".
    if ((*p == '.' || *p == ',') && p > text && IsDigit(p[-1])) {
      separator = p;
      break;
    }
  }
  if (separator == nullptr) return;
  char* end = separator + 1;
  while (IsDigit(*end)) ++end;
  char* keep = end;
  while (keep > separator + 1 && keep[-1] == '0') --keep;
  // "1.500e+03" becomes "1.5e+03", while "2.00" loses its separator too and becomes "2".
  if (keep == separator + 1) keep = separator;
  // The ranges may overlap, hence memmove; the extra byte carries the terminator along.
  if (keep != end) std::memmove(keep, end, std::strlen(end) + 1);
}

}  // namespace

// AppendNumber rounds only for digit counts above 0, so the initial -1 leaves numbers unrounded.
CParamValueToText::CParamValueToText(const char* format, bool useUnitPrefix, const char* textTemplate)
    : m_template(textTemplate != nullptr ? textTemplate : kDefaultTemplate),
      m_format(IsValidFormat(format) ? format : kDefaultFormat),
      m_useUnitPrefix(useUnitPrefix),
      m_significantDigits(-1),
      m_dropTrailingZeros(false),
      m_spaceAfterValue(false) {}

// m_changed is not taken over: a copy starts with an event provider of its own, without the
// listeners of the original.
CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(),
      m_template(other.m_template.GetCString()),
      m_format(other.m_format.GetCString()),
      m_useUnitPrefix(other.m_useUnitPrefix),
      m_significantDigits(other.m_significantDigits),
      m_dropTrailingZeros(other.m_dropTrailingZeros),
      m_spaceAfterValue(other.m_spaceAfterValue) {}

IParamValueToText* CParamValueToText::Clone() const { return new CParamValueToText(*this); }

// Reads the format the way printf does, because a second conversion or one of another type would
// fetch an argument that is never passed.
bool CParamValueToText::IsValidFormat(const char* format) {
  if (format == nullptr) return false;
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    int digits = 0;
    while (IsDigit(*p)) {
      ++p;
      // A third digit is refused: "%12.3f" passes, "%123f" does not. This bounds the length of the
      // formatted number.
      if (++digits > 2) return false;
    }
    if (*p == '.') {
      ++p;
      digits = 0;
      while (IsDigit(*p)) {
        ++p;
        if (++digits > 2) return false;
      }
    }
    // The end of the text needs its own test, as strchr also finds the terminator. Without it
    // "100%" would count as a conversion and the loop would step past the end.
    if (*p == '\0' || std::strchr("feEgG", *p) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1;
}

void CParamValueToText::SetTextTemplate(const char* textTemplate) {
  if (m_template.EqualsText(textTemplate)) return;
  m_template.SetText(textTemplate);
  m_changed.Notify();
}

bool CParamValueToText::SetFormat(const char* format) {
  if (!IsValidFormat(format)) return false;
  // Setting the same format again succeeds without a notification.
  if (!m_format.EqualsText(format)) {
    m_format.SetText(format);
    m_changed.Notify();
  }
  return true;
}

void CParamValueToText::SetUseUnitPrefix(bool use) {
  if (m_useUnitPrefix == use) return;
  m_useUnitPrefix = use;
  m_changed.Notify();
}

void CParamValueToText::SetSignificantDigits(int digits) {
  if (m_significantDigits == digits) return;
  m_significantDigits = digits;
  m_changed.Notify();
}

void CParamValueToText::SetDropTrailingZeros(bool drop) {
  if (m_dropTrailingZeros == drop) return;
  m_dropTrailingZeros = drop;
  m_changed.Notify();
}

void CParamValueToText::SetSpaceAfterValue(bool space) {
  if (m_spaceAfterValue == space) return;
  m_spaceAfterValue = space;
  m_changed.Notify();
}

void CParamValueToText::AppendNumber(double value, Core::CCharString& out) const {
  double x = value;
  // Rounding comes before the choice of prefix, so that the prefix fits the number shown: 999.96
  // at 3 digits becomes 1000 and takes "k".
  if (m_significantDigits > 0) x = RoundToSignificantDigits(x, m_significantDigits);

  const char* prefix = nullptr;
  // The logarithm needs a finite number above zero; other values are shown without a prefix.
  if (m_useUnitPrefix && std::isfinite(x) && x > 0) {
    const int exponent = static_cast<int>(std::trunc(std::log10(x)));
    // 4700 has exponent 3, so k is 1 and the text 4.70 with "k". 0.0005 has exponent -3 and takes
    // "m", but 0.05 has -1, which gives k = 0 and no prefix.
    const int k = exponent / 3;  // truncates toward zero
    switch (k) {
      case 4:
        prefix = "T";
        break;
      case 3:
        prefix = "G";
        break;
      case 2:
        prefix = "M";
        break;
      case 1:
        prefix = "k";
        break;
      case -1:
        prefix = "m";
        break;
      case -2:
        prefix = "\xB5";
        break;  // micro sign, Windows-1252
      case -3:
        prefix = "n";
        break;
      default:
        break;
    }
    if (prefix != nullptr) {
      const float factor = static_cast<float>(IntegerPower(10.0, -3 * k));
      x *= static_cast<double>(factor);
    }
  }

  // The format was checked when it was set: one double conversion. Numbers
  // take the "C" locale's form whatever locale the host has set; the text is
  // bounded to the buffer.
  Core::CCharString formatted;
  formatted.Format(m_format.GetCString(), x);
  // Trimming needs a text it can write to. The largest double with 99 decimals takes 309 + 1 + 99
  // = 409 characters; longer literal text in the format is cut at the buffer's end.
  char number[512];
  std::snprintf(number, sizeof(number), "%s", formatted.GetCString());
  if (m_dropTrailingZeros) DropTrailingZeros(number);

  out.Append(number, false);
  // The space goes between number and prefix, so that "{value}Hz" can read "4.70 kHz".
  if (m_spaceAfterValue) out.Append(" ", false);
  if (prefix != nullptr) out.Append(prefix, false);
}

// For "Gain: {value} dB" and 1.5 the loop copies "Gain: ", appends "1.50" and moves start behind
// the '}'; the copy after the loop adds " dB".
void CParamValueToText::ValueToText(double value, char*& text) const {
  const char* t = m_template.GetCString();
  const int length = m_template.GetLength();
  Core::CCharString out("");

  int start = 0;  // first byte of literal text not yet copied
  const char* brace = std::strchr(t, '{');
  while (brace != nullptr) {
    const int i = static_cast<int>(brace - t);
    if (i > start) out.AppendChars(t + start, i - start, false);
    start = i;
    int next = i + 1;
    if (i + 1 < length && t[i + 1] == '{') {
      out.Append("{", false);
      start = i + 2;
      next = i + 2;
    } else if (const char* close = std::strchr(brace, '}')) {
      const int c = static_cast<int>(close - t);
      // A name nobody knows is copied with both its braces.
      if (!AppendPlaceholder(brace + 1, c - i - 1, value, out)) out.AppendChars(brace, c - i + 1, false);
      start = c + 1;
      next = c + 1;
    }
    // A lone '{' without '}' stays in the pending literal text.
    brace = next < length ? std::strchr(t + next, '{') : nullptr;
  }
  if (start < length) out.AppendChars(t + start, length - start, false);
  // The caller receives a copy to free, since out ends with this call.
  text = out.Duplicate();
}

bool CParamValueToText::AppendPlaceholder(const char* name, int length, double value, Core::CCharString& out) const {
  // sizeof counts the terminator, so 1 is taken off to give 5.
  const int valueLength = static_cast<int>(sizeof(kValueName)) - 1;
  if (length != valueLength || std::strncmp(name, kValueName, valueLength) != 0) return false;
  AppendNumber(value, out);
  return true;
}

// The template and the prefix setting are not consulted here: the whole text goes to the parser.
bool CParamValueToText::TextToValue(const char* text, double& value) const {
  if (text == nullptr) return false;
  return CoreUtilities::ParseValueText(text, &value, 2);
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
