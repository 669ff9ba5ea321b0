/*
 * Converts a continuous control's real value to display text and back, and decides which keys may
 * be typed into it. Both directions share the unit text and an optional table of prefixes, each
 * with a multiplier: formatting divides by the chosen multiplier, parsing multiplies by the
 * matching one. The table is given by its first and last entries, both included. Formatting
 * shortens its text until it fits, while parsing throws kUnexpected for text it cannot read in
 * full.
 */
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/text/CharString.h"
#include "core/text/TextUtilities.h"
#include "host/library/controls/ControlKeys.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/errors/DAEError.h"
#include "host/library/utilities/NameVariants.h"

using Pollux::Core::CCharString;

namespace {

// More decimals than a double holds are never shown.
const int kMaxDigits = 15;

int TextLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

const char* SkipBlanks(const char* text) {
  while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

}  // namespace

// The two prefix pointers are kept together or both dropped, so the other methods need to test
// only m_firstPrefix before walking to m_lastPrefix.
CPluginControl_Continuous::CPluginControl_Continuous(uint32_t identifier, const char* nameVariants, double minimum,
                                                     double maximum, double defaultReal, bool automatable,
                                                     const ControlPrefixEntry* firstPrefix,
                                                     const ControlPrefixEntry* lastPrefix)
    : CPluginControl(identifier),
      m_nameVariants(nameVariants != nullptr ? nameVariants : ""),
      m_minimum(minimum),
      m_maximum(maximum),
      m_defaultReal(defaultReal),
      m_automatable(automatable),
      m_digits(1),
      m_firstPrefix(firstPrefix != nullptr && lastPrefix != nullptr ? firstPrefix : nullptr),
      m_lastPrefix(firstPrefix != nullptr && lastPrefix != nullptr ? lastPrefix : nullptr) {}

void CPluginControl_Continuous::GetNameOfLength(char* destination, int length, uint32_t /*controlType*/) const {
  SelectNameVariant(destination, m_nameVariants.c_str(), length);
}

bool CPluginControl_Continuous::IsKeyAllowed(int character) const {
  if (ControlKeys::IsDigit(character) || ControlKeys::IsOneOf(character, ".+-") || ControlKeys::IsEditing(character)) {
    return true;
  }
  if (ControlKeys::IsOneOf(character, m_unit.c_str())) return true;
  // m_lastPrefix points at the last entry itself, not past it, hence the <=.
  for (const ControlPrefixEntry* entry = m_firstPrefix; entry != nullptr && entry <= m_lastPrefix; ++entry) {
    if (entry->text != nullptr && ControlKeys::IsOneOf(character, entry->text)) return true;
  }
  return false;
}

// The destination needs room for length characters plus the terminator.
void CPluginControl_Continuous::FormatRealValue(char* destination, int length, double real) const {
  if (length < 0) length = 0;

  // The last prefix whose multiplier lies below the magnitude, else the first.
  const char* prefix = "";
  double multiplier = 1;
  if (m_firstPrefix != nullptr && real != 0) {
    prefix = m_firstPrefix->text;
    multiplier = m_firstPrefix->multiplier;
    for (const ControlPrefixEntry* entry = m_firstPrefix; entry <= m_lastPrefix; ++entry) {
      // The walk stops at the first multiplier that is not below the magnitude, so the entries
      // must rise. With 1 and 1000, 1500 is shown as 1.5 with the second prefix, but exactly 1000
      // stays with the first.
      if (!(std::fabs(real) > entry->multiplier)) break;
      prefix = entry->text;
      multiplier = entry->multiplier;
    }
    if (prefix == nullptr) prefix = "";
    if (multiplier == 0) multiplier = 1;
  }

  int digits = m_digits < 0 ? 0 : (m_digits > kMaxDigits ? kMaxDigits : m_digits);
  if (real < 0 && real > -std::pow(10.0, -digits)) real = 0;  // no negative zero is shown

  const int prefixLength = TextLength(prefix);
  CCharString number;
  number.Format("%.*f", digits, real / multiplier);
  // Decimals go before the unit or prefix does. Each pass formats the value afresh, so it is
  // rounded and not cut: 12.36 in four characters becomes 12.4. The unit is not counted here, as
  // it can still be left out below.
  while (number.GetLength() + prefixLength > length && digits > 0) {
    --digits;
    number.Format("%.*f", digits, real / multiplier);
  }

  const bool wantSpace = !m_unit.empty();
  CCharString text;
  auto fits = [&](const char* numberText, bool space, bool withUnit) {
    text.Format("%s%s%s%s", numberText, space ? " " : "", prefix, withUnit ? m_unit.c_str() : "");
    return text.GetLength() <= length;
  };
  // Each call of fits overwrites text, and the chain stops at the first form that fits, leaving it
  // there. For 1.5 with prefix k and unit Hz the order is "1.5 kHz", "1.5kHz", "1.5k", then the
  // same three with a star for the number. Six characters thus give "1.5kHz" and four give "1.5k".
  if (!(wantSpace && fits(number.GetCString(), true, true)) && !fits(number.GetCString(), false, true) &&
      !fits(number.GetCString(), false, false) && !(wantSpace && fits("*", true, true)) && !fits("*", false, true) &&
      !fits("*", false, false)) {
    text = "*";
  }
  CopyControlText(destination, length, text.GetCString());
}

// Reads a number and at most one suffix word: with unit Hz and a prefix k of 1000, "1.5 kHz" gives
// 1500. The result is not limited to the control's minimum and maximum here.
double CPluginControl_Continuous::ParseRealValue(const char* text) const {
  if (text == nullptr) throw CDAEError(DAEErrorCode::kUnexpected);
  double number = 0;
  const int consumed = Pollux::CoreUtilities::ParseDouble(text, &number);
  if (consumed == 0) throw CDAEError(DAEErrorCode::kUnexpected);

  // The suffix: the next word, which may follow the number without a blank.
  const char* suffixStart = SkipBlanks(text + consumed);
  const char* suffixEnd = suffixStart;
  while (*suffixEnd != '\0' && !std::isspace(static_cast<unsigned char>(*suffixEnd))) ++suffixEnd;
  // Only blanks may follow the suffix, so "1.5 k Hz" is refused.
  if (*SkipBlanks(suffixEnd) != '\0') throw CDAEError(DAEErrorCode::kUnexpected);
  std::string suffix(suffixStart, suffixEnd);

  // The unit is optional and compared with case. It comes off the end first, so that what remains
  // can be matched as a whole prefix.
  if (!m_unit.empty() && suffix.size() >= m_unit.size() &&
      suffix.compare(suffix.size() - m_unit.size(), m_unit.size(), m_unit) == 0) {
    suffix.resize(suffix.size() - m_unit.size());
  }

  if (m_firstPrefix == nullptr) {
    if (!suffix.empty()) throw CDAEError(DAEErrorCode::kUnexpected);
    return number;
  }
  for (const ControlPrefixEntry* entry = m_firstPrefix; entry <= m_lastPrefix; ++entry) {
    // A null entry text matches an empty suffix. When a table is present, a number without a
    // prefix is accepted only if some entry has a null or empty text.
    if (suffix == (entry->text != nullptr ? entry->text : "")) return number * entry->multiplier;
  }
  throw CDAEError(DAEErrorCode::kUnexpected);
}
