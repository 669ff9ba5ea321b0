// The text a parameter description's formatter shows for a value.
#pragma once

#include <string>

#include "dsp/descriptions/ParamInfo.h"

namespace TestSupport {

inline std::string ParamText(const Pollux::DataModel::Objects::IConstParamInfo& info, double value) {
  if (info.GetValueToText() == nullptr) return "(no formatter)";
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "(null)";
  delete[] text;
  return result;
}

}  // namespace TestSupport
