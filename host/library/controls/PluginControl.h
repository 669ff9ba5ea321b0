// Host controls: the library's model of one automatable parameter as the
// host sees it. A four-character identifier, names of several lengths, the
// current value in the host's 32-bit control value encoding, a default, a
// number of steps, value <-> text conversions for the host's displays and
// typed entry, and a few flags.
#pragma once

#include <cstdint>
#include <string>

class CPluginControl {
 public:
  explicit CPluginControl(uint32_t identifier) : m_identifier(identifier), m_value(INT32_MIN) {}

  // The current value; the owning process raises the notifications.
  int32_t GetValue() const { return m_value; }
  void SetValue(int32_t value) { m_value = value; }

  virtual uint32_t GetID() const = 0;
  virtual int32_t GetDefaultValue() const = 0;
  virtual void SetDefaultValue(int32_t /*value*/) {}
  virtual int32_t GetNumSteps() const = 0;
  // The control value a typed text means.
  virtual int32_t ConvertTextToValue(const char* text) const = 0;
  // Whether the character may be typed into a value text.
  virtual bool IsKeyAllowed(int character) const = 0;
  // The name variant that fits length characters, with a terminator;
  // controlType is ignored by the library's kinds.
  virtual void GetNameOfLength(char* destination, int length, uint32_t controlType) const = 0;
  virtual int32_t GetOptionA() const = 0;
  virtual int32_t GetOptionB() const = 0;
  virtual int IsContinuous() const = 0;
  // The text of a value: at most length characters and a terminator.
  virtual void ConvertValueToText(char* destination, int length, int32_t value) const = 0;
  virtual bool IsAutomatable() const = 0;
  virtual ~CPluginControl() {}

 protected:
  uint32_t GetIdentifier() const { return m_identifier; }

 private:
  uint32_t m_identifier;
  int32_t m_value;
};

// Copies text into destination, at most length characters and a terminator
// (length below 0 counts as 0).
void CopyControlText(char* destination, int length, const char* text);

// Whole-number steps from a minimum to a maximum step.
class CPluginControl_Discrete : public CPluginControl {
 public:
  CPluginControl_Discrete(uint32_t identifier, const char* nameVariants, int32_t minStep, int32_t maxStep,
                          int32_t defaultStep, bool automatable);

  uint32_t GetID() const override { return GetIdentifier(); }
  int32_t GetDefaultValue() const override { return ConvertStepToValue(m_defaultStep); }
  void SetDefaultValue(int32_t value) override { m_defaultStep = ConvertValueToStep(value); }
  int32_t GetNumSteps() const override;
  // The text's leading integer (strtol's reading; none is 0), clamped into the range.
  int32_t ConvertTextToValue(const char* text) const override;
  bool IsKeyAllowed(int character) const override;
  void GetNameOfLength(char* destination, int length, uint32_t controlType) const override;
  int32_t GetOptionA() const override { return 0; }
  int32_t GetOptionB() const override { return 0; }
  int IsContinuous() const override { return 0; }
  // The step in decimal; "*" when that does not fit.
  void ConvertValueToText(char* destination, int length, int32_t value) const override;
  bool IsAutomatable() const override { return m_automatable; }

  int32_t GetValueAsStep() const { return ConvertValueToStep(GetValue()); }
  int32_t ConvertStepToValue(int32_t step) const;
  int32_t ConvertValueToStep(int32_t value) const;
  int32_t GetMinStep() const { return m_minStep; }
  int32_t GetMaxStep() const { return m_maxStep; }

 private:
  std::string m_nameVariants;
  int32_t m_minStep;
  int32_t m_maxStep;
  int32_t m_defaultStep;
  bool m_automatable;
};

// Two steps: 0 is off, 1 is on, each with its text.
class CPluginControl_OnOff : public CPluginControl_Discrete {
 public:
  enum { kMaxTextLength = 254 };

  // Both texts are copied (cut to 254 characters) when both are given;
  // otherwise the texts are "On" and "Off".
  CPluginControl_OnOff(uint32_t identifier, const char* nameVariants, int32_t defaultStep, bool automatable,
                       const char* onText, const char* offText);

  int32_t GetNumSteps() const override { return 2; }
  // The on-text in any letter case is on; anything else is off.
  int32_t ConvertTextToValue(const char* text) const override;
  bool IsKeyAllowed(int character) const override;
  // "1"/"0" below two characters, else the on- or off-text, cut to length.
  void ConvertValueToText(char* destination, int length, int32_t value) const override;

  const char* GetOnText() const { return m_onText; }
  const char* GetOffText() const { return m_offText; }

 private:
  char m_onText[kMaxTextLength + 1];
  char m_offText[kMaxTextLength + 1];
};

// One entry of a prefix table: a prefix text (a multiplier letter) and its
// multiplier. Tables lie in consecutive entries by rising multiplier.
struct ControlPrefixEntry {
  const char* text;
  double multiplier;
};

// Real values shown with digits, a unit and prefixes. The real mapping and
// the step count belong to a subclass.
class CPluginControl_Continuous : public CPluginControl {
 public:
  // The prefix table runs from firstPrefix to lastPrefix (both included; null
  // for none) and is not owned. Digits start at 1, the unit empty; the
  // current value is left for the owner to set.
  CPluginControl_Continuous(uint32_t identifier, const char* nameVariants, double minimum, double maximum,
                            double defaultReal, bool automatable, const ControlPrefixEntry* firstPrefix,
                            const ControlPrefixEntry* lastPrefix);

  virtual int32_t ConvertRealToValue(double real) const = 0;
  virtual double ConvertValueToReal(int32_t value) const = 0;

  uint32_t GetID() const override { return GetIdentifier(); }
  int32_t GetDefaultValue() const override { return ConvertRealToValue(m_defaultReal); }
  void SetDefaultValue(int32_t value) override { m_defaultReal = ConvertValueToReal(value); }
  // Throws CDAEError -7401 when the text is not a number with a known suffix.
  int32_t ConvertTextToValue(const char* text) const override { return ConvertRealToValue(ParseRealValue(text)); }
  bool IsKeyAllowed(int character) const override;
  void GetNameOfLength(char* destination, int length, uint32_t controlType) const override;
  int32_t GetOptionA() const override { return 0; }
  int32_t GetOptionB() const override { return 0; }
  int IsContinuous() const override { return 1; }
  void ConvertValueToText(char* destination, int length, int32_t value) const override {
    FormatRealValue(destination, length, ConvertValueToReal(value));
  }
  bool IsAutomatable() const override { return m_automatable; }

  // The real with the best prefix, the digits that fit, and the unit.
  void FormatRealValue(char* destination, int length, double real) const;
  // A number, then optionally a prefix and the unit ("12.5k", "12.5 kHz").
  double ParseRealValue(const char* text) const;

  double GetValueAsReal() const { return ConvertValueToReal(GetValue()); }
  double GetMinReal() const { return m_minimum; }
  double GetMaxReal() const { return m_maximum; }
  void SetRealRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }
  int32_t GetDigits() const { return m_digits; }
  void SetDigits(int32_t digits) { m_digits = digits; }
  const char* GetUnit() const { return m_unit.c_str(); }
  void SetUnit(const char* unit) { m_unit = unit != nullptr ? unit : ""; }

 private:
  std::string m_nameVariants;
  double m_minimum;
  double m_maximum;
  double m_defaultReal;
  bool m_automatable;
  int32_t m_digits;
  std::string m_unit;
  const ControlPrefixEntry* m_firstPrefix;
  const ControlPrefixEntry* m_lastPrefix;
};

// Equal when the upper-cased characters match pairwise and the lengths are
// equal; two null texts are equal, a null text equals no other.
bool CompareTextNoCase(const char* a, const char* b);
