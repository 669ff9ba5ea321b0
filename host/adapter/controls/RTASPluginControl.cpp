/*
 * Translates between the host's 32-bit control values and one parameter's plug-in values, names
 * and texts. Type, range and formatter are read from the adapter's parameter info, so little
 * beside the default and the output flag is kept here. The default is held in plug-in units and
 * converted through the adapter when the host asks for it. Names and value texts leave through one
 * truncating copy, which keeps them within the caller's buffer.
 */
#include "host/adapter/controls/RTASPluginControl.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "host/library/errors/DAEError.h"

namespace PolluxExt {
namespace RTASPlugin {

using Pollux::DataModel::Objects::kParamTypeBoolean;
using Pollux::DataModel::Objects::kParamTypeInteger;
using Pollux::DataModel::Objects::kParamTypeTwoState;

void CopyTextTruncated(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  if (text == nullptr) {
    buffer[0] = '\0';
    return;
  }
  const std::size_t length = std::strlen(text);
  // The strict comparison leaves room for the terminator: with size 4, "abc" is copied whole and
  // "abcd" is cut to "abc".
  const std::size_t count = length < static_cast<std::size_t>(size) ? length : static_cast<std::size_t>(size) - 1;
  std::memcpy(buffer, text, count);
  buffer[count] = '\0';
}

CRTASPluginControl::CRTASPluginControl(CRTASParamAdapter& adapter, bool isOutput)
    : CPluginControl(static_cast<uint32_t>(adapter.GetControlIndex())),
      m_adapter(adapter),
      m_isOutput(isOutput),
      m_defaultValue(adapter.GetInfo().GetDefault()) {
  SetValue(GetDefaultValue());
}

void CRTASPluginControl::SetPlugInValue(double value) {
  // The default has to change first, since GetDefaultValue converts m_defaultValue into the value
  // set next.
  m_defaultValue = value;
  SetValue(GetDefaultValue());
}

int32_t CRTASPluginControl::GetNumSteps() const {
  const auto& info = m_adapter.GetInfo();
  switch (info.GetType()) {
    case kParamTypeBoolean:
    case kParamTypeTwoState:
      return 2;
    case kParamTypeInteger: {
      // Both ends count, so a range of 0 to 3 has 4 steps; a reversed range counts the same.
      const double steps = std::fabs(info.GetMax() - info.GetMin()) + 1.0;
      // A count too large for int32_t is capped, because casting such a double would be undefined.
      return steps < 2147483647.0 ? static_cast<int32_t>(steps) : INT32_MAX;
    }
    default:
      return -1;
  }
}

int CRTASPluginControl::IsContinuous() const {
  const int type = m_adapter.GetInfo().GetType();
  return type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTwoState ? 0 : 1;
}

int32_t CRTASPluginControl::ConvertTextToValue(const char* text) const {
  const auto* formatter = m_adapter.GetInfo().GetValueToText();
  double value = 0.0;
  if (formatter == nullptr || text == nullptr || !formatter->TextToValue(text, value))
    throw CDAEError(DAEErrorCode::kUnexpected);
  return m_adapter.ValueToHostValue(value);
}

void CRTASPluginControl::GetNameOfLength(char* destination, int length, uint32_t /*controlType*/) const {
  const char* name = m_adapter.GetInfo().GetName();
  if (!m_isOutput) {
    CopyTextTruncated(name, destination, length);
    return;
  }
  const std::string prefixed = std::string("OUT:") + (name != nullptr ? name : "");
  CopyTextTruncated(prefixed.c_str(), destination, length);
}

void CRTASPluginControl::ConvertValueToText(char* destination, int length, int32_t value) const {
  if (destination == nullptr) return;
  const auto* formatter = m_adapter.GetInfo().GetValueToText();
  if (formatter == nullptr) {
    CopyTextTruncated("", destination, length);
    return;
  }
  char* text = nullptr;
  formatter->ValueToText(m_adapter.HostValueToValue(value), text);
  // Takes over the formatter's array and frees it with delete[] after the copy; a text left null
  // becomes the empty text.
  std::unique_ptr<char[]> owned(text);
  CopyTextTruncated(text, destination, length);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
