/*
 * Implements stepped controls and their two-step on/off form, with the text helpers they use. A
 * discrete control keeps its range in steps, while its value is a 32-bit control value;
 * ConvertStepToValue and ConvertValueToStep are the bridge, and the text conversions go through
 * them. The on/off control is a discrete one over steps 0 and 1 that replaces the number with two
 * words. Text is written through CopyControlText, which bounds it to the caller's length.
 */
#include "host/library/controls/PluginControl.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/text/TextUtilities.h"
#include "host/library/controls/ControlKeys.h"
#include "host/library/controls/ControlValueMapping.h"
#include "host/library/utilities/NameVariants.h"

namespace {

// The bounded copy of a text of at most kMaxTextLength characters.
void CopyOnOffText(char (&destination)[CPluginControl_OnOff::kMaxTextLength + 1], const char* text) {
  // strncpy writes no terminator when the text fills the limit, so the next line sets one.
  std::strncpy(destination, text, CPluginControl_OnOff::kMaxTextLength);
  destination[CPluginControl_OnOff::kMaxTextLength] = '\0';
}

}  // namespace

// Writes up to length characters plus a terminator, so the destination needs length + 1 bytes. A
// negative length counts as 0 and leaves an empty text.
void CopyControlText(char* destination, int length, const char* text) {
  if (length < 0) length = 0;
  size_t count = std::strlen(text);
  if (count > static_cast<size_t>(length)) count = static_cast<size_t>(length);
  std::memcpy(destination, text, count);
  destination[count] = '\0';
}

bool CompareTextNoCase(const char* a, const char* b) {
  // Null equals only null, not an empty text.
  if (a == nullptr || b == nullptr) return a == b;
  for (;; ++a, ++b) {
    // The casts matter because toupper is undefined for negative values other than EOF, which a
    // signed char can produce.
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    // The characters are known to match here, so both texts end together.
    if (*a == '\0') return true;
  }
}

// ---- Discrete ---------------------------------------------------------------

CPluginControl_Discrete::CPluginControl_Discrete(uint32_t identifier, const char* nameVariants, int32_t minStep,
                                                 int32_t maxStep, int32_t defaultStep, bool automatable)
    : CPluginControl(identifier),
      m_nameVariants(nameVariants != nullptr ? nameVariants : ""),
      m_minStep(minStep),
      m_maxStep(maxStep),
      m_defaultStep(defaultStep),
      m_automatable(automatable) {
  // Runs in the body, once the initialisers have stored the step range and the default step.
  SetValue(CPluginControl_Discrete::GetDefaultValue());
}

int32_t CPluginControl_Discrete::GetNumSteps() const {
  // The 64-bit sum keeps a wide range from overflowing; the full 32-bit range has 4294967296 steps
  // and answers INT32_MAX.
  const int64_t steps = static_cast<int64_t>(m_maxStep) - m_minStep + 1;
  return steps > INT32_MAX ? INT32_MAX : static_cast<int32_t>(steps);
}

// In steps 0..4, step 1 gives -1073741824, which ConvertValueToStep turns back into 1.
int32_t CPluginControl_Discrete::ConvertStepToValue(int32_t step) const {
  return IntToControlValue(step, m_minStep, m_maxStep);
}

int32_t CPluginControl_Discrete::ConvertValueToStep(int32_t value) const {
  return ControlValueToInt(value, m_minStep, m_maxStep);
}

int32_t CPluginControl_Discrete::ConvertTextToValue(const char* text) const {
  int step = 0;
  Pollux::CoreUtilities::ParseInteger(text, &step, 10);
  // A step outside the range is clamped by the conversion, so 99 in a range of 0..10 gives the top
  // value.
  return ConvertStepToValue(step);
}

bool CPluginControl_Discrete::IsKeyAllowed(int character) const {
  return ControlKeys::IsDigit(character) || ControlKeys::IsOneOf(character, ".+-:|") ||
         ControlKeys::IsEditing(character);
}

void CPluginControl_Discrete::GetNameOfLength(char* destination, int length, uint32_t /*controlType*/) const {
  SelectNameVariant(destination, m_nameVariants.c_str(), length);
}

void CPluginControl_Discrete::ConvertValueToText(char* destination, int length, int32_t value) const {
  char text[16];
  const int written = std::snprintf(text, sizeof text, "%d", static_cast<int>(ConvertValueToStep(value)));
  // A number that does not fit becomes a star, as cutting it would show a wrong value: 120 in two
  // characters would read 12.
  CopyControlText(destination, length, written > length ? "*" : text);
}

// ---- On/off -----------------------------------------------------------------

CPluginControl_OnOff::CPluginControl_OnOff(uint32_t identifier, const char* nameVariants, int32_t defaultStep,
                                           bool automatable, const char* onText, const char* offText)
    : CPluginControl_Discrete(identifier, nameVariants, 0, 1, defaultStep, automatable) {
  // The two texts are taken as a pair; if either is null, both defaults are used.
  const bool given = onText != nullptr && offText != nullptr;
  CopyOnOffText(m_onText, given ? onText : "On");
  CopyOnOffText(m_offText, given ? offText : "Off");
}

int32_t CPluginControl_OnOff::ConvertTextToValue(const char* text) const {
  // Anything but the on text, null included, means off; case is ignored.
  return ConvertStepToValue(CompareTextNoCase(text, m_onText) ? 1 : 0);
}

bool CPluginControl_OnOff::IsKeyAllowed(int character) const {
  return character == 'O' || character == 'n' || character == 'o' || CPluginControl_Discrete::IsKeyAllowed(character);
}

void CPluginControl_OnOff::ConvertValueToText(char* destination, int length, int32_t value) const {
  // Rounding to the nearest step splits the range in the middle: value -1 is off and value 0 is
  // on.
  const bool on = ConvertValueToStep(value) == 1;
  // One character cannot hold the default words usefully, so a digit stands in. From two
  // characters up the word is cut to fit, and "Off" in two becomes "Of".
  if (length < 2) {
    CopyControlText(destination, length, on ? "1" : "0");
  } else {
    CopyControlText(destination, length, on ? m_onText : m_offText);
  }
}
