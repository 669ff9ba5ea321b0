#pragma once

#include "dsp/descriptions/ParamInfo.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// A number formatter that also shows the parameter a value belongs to. It
// keeps its own copy of a parameter description (SetParamInfo), and its
// template understands, besides "{value}":
//   "{unit}", "{name}", "{comment}"   the copy's unit, name and description;
//   "{min}", "{max}", "{default}"     the copy's numbers, formatted as "{value}";
//   "{text_value}"                     the text the copy's own formatter gives.
// Typed text is parsed by the copy's own formatter first, then as a number
// of the copy's type. A clone starts with an empty description again.
class CParamDataToText : public CParamValueToText {
 public:
  CParamDataToText(const char* format, bool useUnitPrefix, const char* textTemplate);
  CParamDataToText(const CParamDataToText& other);
  CParamDataToText& operator=(const CParamDataToText&) = delete;

  bool TextToValue(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

  // Copies the whole description (clones of its formatter and position
  // mapper included), then notifies the changed event.
  void SetParamInfo(const IConstParamInfo& info);
  const IConstParamInfo& GetParamInfo() const { return m_info; }

 protected:
  bool AppendPlaceholder(const char* name, int length, double value, Core::CCharString& out) const override;

 private:
  CParamInfo m_info;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
