/*
 * Extends the number formatter with placeholders filled from a parameter description. The base
 * class scans the template and calls AppendPlaceholder for each name between braces; the override
 * here answers from m_info and leaves the other names to the base.
 */
#include "dsp/valuetext/ParamDataToText.h"

#include <cstring>
#include <memory>

#include "core/text/TextUtilities.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

// The name points into the template and has no terminator of its own, so the lengths must agree
// before the bytes are compared.
bool IsName(const char* name, int length, const char* expected) {
  return static_cast<int>(std::strlen(expected)) == length && std::strncmp(name, expected, length) == 0;
}

}  // namespace

CParamDataToText::CParamDataToText(const char* format, bool useUnitPrefix, const char* textTemplate)
    : CParamValueToText(format, useUnitPrefix, textTemplate) {}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : CParamValueToText(other) {}

IParamValueToText* CParamDataToText::Clone() const { return new CParamDataToText(*this); }

void CParamDataToText::SetParamInfo(const IConstParamInfo& info) {
  // GetParamInfo hands out m_info itself, so a caller may pass it back; the copy is then skipped,
  // but listeners are still notified.
  if (&info != &m_info) m_info.CopyFrom(info);
  NotifyChanged();
}

bool CParamDataToText::AppendPlaceholder(const char* name, int length, double value, Core::CCharString& out) const {
  if (IsName(name, length, "unit")) {
    out.Append(m_info.GetUnit(), false);
  } else if (IsName(name, length, "name")) {
    out.Append(m_info.GetName(), false);
  } else if (IsName(name, length, "comment")) {
    out.Append(m_info.GetDescription(), false);
  } else if (IsName(name, length, "min")) {
    AppendNumber(m_info.GetMin(), out);
  } else if (IsName(name, length, "max")) {
    AppendNumber(m_info.GetMax(), out);
  } else if (IsName(name, length, "default")) {
    AppendNumber(m_info.GetDefault(), out);
  } else if (IsName(name, length, "text_value")) {
    // Without a formatter of its own the parameter adds nothing, and the placeholder still counts
    // as known.
    if (const IParamValueToText* own = m_info.GetValueToText()) {
      char* text = nullptr;
      own->ValueToText(value, text);
      // Takes ownership of the new text, so that it is freed with array delete after being
      // appended.
      std::unique_ptr<char[]> held(text);
      out.Append(text, false);
    }
  } else {
    return CParamValueToText::AppendPlaceholder(name, length, value, out);
  }
  return true;
}

bool CParamDataToText::TextToValue(const char* text, double& value) const {
  if (text == nullptr) return false;
  const IParamValueToText* own = m_info.GetValueToText();
  // Asked first so that a label can win over a reading as a number.
  if (own != nullptr && own->TextToValue(text, value)) return true;
  return CoreUtilities::ParseValueText(text, &value, m_info.GetType());
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
