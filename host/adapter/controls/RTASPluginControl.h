// The host control of one plug-in parameter: the host sees the parameter's
// adapter through it. Its identifier is the adapter's control index.
#pragma once

#include "host/adapter/params/RTASParamAdapter.h"
#include "host/library/controls/PluginControl.h"

namespace PolluxExt {
namespace RTASPlugin {

// Copies text into a buffer of size bytes, terminator included: the whole
// text when it fits, else its first size - 1 characters. Nothing for a null
// buffer or a size below 1; a null text gives the empty text.
void CopyTextTruncated(const char* text, char* buffer, int size);

class CRTASPluginControl : public CPluginControl {
 public:
  // The adapter is not owned and must outlive the control. The default and
  // the current value start at the parameter's default.
  CRTASPluginControl(CRTASParamAdapter& adapter, bool isOutput);

  // The plug-in's value becomes the default and the current value, so that a
  // host reset returns to it.
  void SetPlugInValue(double value);
  double GetDefaultPlugInValue() const { return m_defaultValue; }
  bool IsOutput() const { return m_isOutput; }

  uint32_t GetID() const override { return static_cast<uint32_t>(m_adapter.GetControlIndex()); }
  int32_t GetDefaultValue() const override { return m_adapter.ValueToHostValue(m_defaultValue); }
  void SetDefaultValue(int32_t value) override { m_defaultValue = m_adapter.HostValueToValue(value); }
  // Two for on/off types, the count of whole numbers in the range for
  // integer types, -1 (continuous) otherwise.
  int32_t GetNumSteps() const override;
  // Throws CDAEError -7401 when the parameter's formatter does not read the text.
  int32_t ConvertTextToValue(const char* text) const override;
  bool IsKeyAllowed(int /*character*/) const override { return true; }
  // "OUT:" and the parameter name for an output, the name alone otherwise,
  // in length bytes with the terminator.
  void GetNameOfLength(char* destination, int length, uint32_t controlType) const override;
  int32_t GetOptionA() const override { return 0; }
  int32_t GetOptionB() const override { return 0; }
  int IsContinuous() const override;
  // The formatter's text of the value, in length bytes with the terminator.
  void ConvertValueToText(char* destination, int length, int32_t value) const override;
  bool IsAutomatable() const override { return true; }

 private:
  CRTASParamAdapter& m_adapter;
  bool m_isOutput;
  double m_defaultValue;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
