// The mid/side wrapper with its own parameter "Stereo Mode"
// ("Stereo;Mid-Side"): 0 analyses left and right (coefficient -1), 1 mid and
// side (coefficient 0); automation between the two blends the matrices
// sample by sample. The product's DSP object is this wrapper around the
// stereo pair of oscilloscopes, its texts "(1)" and "(2)".
#pragma once

#include "dsp/valuetext/EnumToText.h"
#include "dsp/filters/MidSideFromStereoFilterBase.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class Inner>
class TMSLRFromStereoFilter : public TMidSideFromStereoFilterBase<Inner> {
  typedef TMidSideFromStereoFilterBase<Inner> Base;

 public:
  // "Stereo Mode" goes first among the input parameters unless asked to go
  // last.
  explicit TMSLRFromStereoFilter(bool ownParamsLast = false) : Base("(1)", "(2)", ownParamsLast) {
    const DataModel::Objects::CParamInfo mode(0, 0.0, 1.0, 0.0, "Stereo Mode", "", "Left-Right or Mid-Side",
                                              new DataModel::Objects::CEnumToText("Stereo;Mid-Side", 0), nullptr);
    this->m_ownParams.SetAt(0, mode);
    this->m_terms[0] = mode.GetDefault() - 1.0;
  }
  TMSLRFromStereoFilter(const TMSLRFromStereoFilter& other) : IFilter(), Base(other) {}

  IFilter* Clone() const override { return new TMSLRFromStereoFilter(*this); }

 protected:
  // Term 0 is the mode value minus 1; the differences are taken as they are.
  void SetMatrixCoefficient(const Containers::IConstValueVector<double>& values, int term) override {
    if (term < 0 || term >= Base::kTerms || this->m_modeParamIndex >= values.GetCount()) return;
    const double value = values.GetValue(this->m_modeParamIndex);
    this->m_terms[term] = term == 0 ? value - 1.0 : value;
  }
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
