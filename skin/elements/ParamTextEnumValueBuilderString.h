// A writable string of ';'-separated labels that relabels a parameter: every
// new text becomes the enumeration formatter of the parameter's description,
// its first label standing for the description's minimum (rounded). So a
// label list published in a skin model can change at run time and the
// parameter's displayed texts follow.
#pragma once

#include "datamodel/capture/CaptureString.h"
#include "dsp/descriptions/ParamInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CParamTextEnumValueBuilderString : public CCaptureString {
 public:
  // info is not owned and must outlive the string's last change.
  explicit CParamTextEnumValueBuilderString(CParamInfo& info) : m_info(&info) {}

  // Stores the text, then installs a formatter over its labels (owned by
  // the description, so that it never outlives what it formats).
  void AssignValue(const char* text) override;

 private:
  CParamInfo* m_info;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
