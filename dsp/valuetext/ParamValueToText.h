#pragma once

#include "core/text/CharString.h"
#include "core/events/EventProvider.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Turns a parameter value into display text and typed text back into a value.
class IParamValueToText {
 public:
  // Writes a new text (array new; the caller frees it with array delete).
  virtual void ValueToText(double value, char*& text) const = 0;
  // True when the text was understood; value is then set.
  virtual bool TextToValue(const char* text, double& value) const = 0;
  // A new formatter equal to this one, owned by the caller.
  virtual IParamValueToText* Clone() const = 0;
  virtual ~IParamValueToText() {}
};

// Numbers as text: a printf number format, an optional engineering unit
// prefix (T G M k m µ n), rounding to significant digits, trimming of
// trailing zeros, and a text template whose "{value}" is replaced by the
// formatted number ("{{" gives one '{'; other placeholders pass through).
//
// The number format comes from skins, so it is checked before use: it must
// hold exactly one floating-point conversion (flags, at most two digits of
// width and of precision, one of f e g E G); "%%" may appear anywhere. A
// format that does not pass is refused and the previous one stays.
class CParamValueToText : public IParamValueToText {
 public:
  // An unusable format falls back to "%.2f"; a null template gives "{value}".
  CParamValueToText(const char* format, bool useUnitPrefix, const char* textTemplate);
  CParamValueToText(const CParamValueToText& other);
  CParamValueToText& operator=(const CParamValueToText&) = delete;

  void ValueToText(double value, char*& text) const override;
  bool TextToValue(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

  // Each setter notifies the changed event only when the setting changes.
  void SetTextTemplate(const char* textTemplate);
  // False (and nothing changes) when the format is refused.
  bool SetFormat(const char* format);
  void SetUseUnitPrefix(bool use);
  void SetSignificantDigits(int digits);
  void SetDropTrailingZeros(bool drop);
  void SetSpaceAfterValue(bool space);

  const char* GetTextTemplate() const { return m_template.GetCString(); }
  const char* GetFormat() const { return m_format.GetCString(); }
  bool GetUseUnitPrefix() const { return m_useUnitPrefix; }
  int GetSignificantDigits() const { return m_significantDigits; }
  bool GetDropTrailingZeros() const { return m_dropTrailingZeros; }
  bool GetSpaceAfterValue() const { return m_spaceAfterValue; }
  Core::IEventProvider& GetChangedEventProvider() { return m_changed; }

  // Whether a number format is one this formatter accepts (see above).
  static bool IsValidFormat(const char* format);

 protected:
  void NotifyChanged() { m_changed.Notify(); }
  // Appends value as "{value}" shows it (format, digits, prefix, trimming).
  void AppendNumber(double value, Core::CCharString& out) const;
  // Appends the text of the placeholder whose name (the bytes between the
  // braces, `length` of them) is given, for the value being shown; false
  // when the name is not one this formatter knows (the placeholder is then
  // copied as it stands). This formatter knows "value".
  virtual bool AppendPlaceholder(const char* name, int length, double value, Core::CCharString& out) const;

 private:
  Core::CCharString m_template;
  Core::CCharString m_format;
  bool m_useUnitPrefix;
  Core::CEventProvider m_changed;
  int m_significantDigits;
  bool m_dropTrailingZeros;
  bool m_spaceAfterValue;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
