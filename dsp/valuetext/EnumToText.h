#pragma once

#include "core/text/CharString.h"
#include "core/containers/DynamicVector.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Enumerations as text: a ';'-separated list of labels ("Flow;Loop;Trigger"),
// the first standing for the value offset, the next for offset + 1, ...
class CEnumToText : public IParamValueToText {
 public:
  // The most labels kept: a longer list keeps its first kMaxLabels.
  static constexpr int kMaxLabels = 65536;

  // Empty labels are kept ("a;;b" gives three); an empty or null list gives
  // no label. Reading the list takes time in proportion to its length.
  CEnumToText(const char* labels, int offset);
  CEnumToText(const CEnumToText& other);
  CEnumToText& operator=(const CEnumToText&) = delete;

  // The label of trunc(value + 0.5) - offset, or "Out Of Bounds".
  void ValueToText(double value, char*& text) const override;
  // A label gives offset + its index; otherwise the text is read as a
  // decimal integer, taken as it is.
  bool TextToValue(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

  int GetLabelCount() const { return m_labels.GetSize(); }
  const char* GetLabel(int index) const { return m_labels[index].GetCString(); }
  int GetOffset() const { return m_offset; }

 private:
  Core::TDynamicVector<Core::CCharString> m_labels;
  int m_offset;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
