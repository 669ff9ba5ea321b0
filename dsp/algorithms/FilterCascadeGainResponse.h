// The linear magnitude, at a frequency in Hz, of a whole cascade: the
// product of the gains of its second-order sections and, when in use, of its
// first-order section. With no section at all it is 1 everywhere.
//
// Saved as "biquads" (a list with the prefix "filter": "filterCount", then
// "filter0", "filter1", ... each with the items of a second-order gain),
// "useOddStage" (bool) and "oddFilter" (the items of a first-order gain). A
// stream may name at most kMaxSections sections: a list of more (or of a
// negative count) is refused as a whole and leaves the response as it was.
#pragma once

#include "core/containers/DynamicVector.h"
#include "core/serialization/ObjectFactory.h"
#include "dsp/algorithms/FrequencyResponses.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CFilterCascadeGainResponse : public virtual Math::IFunction {
 public:
  typedef Core::TDynamicVector<CBiquadGain> CBiquads;

  static const char* ClassId() { return "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}"; }
  // Far above the 8 stages of the steepest slope the library designs.
  static constexpr int kMaxSections = 64;

  CFilterCascadeGainResponse() = default;
  CFilterCascadeGainResponse(const CFilterCascadeGainResponse&) = default;
  CFilterCascadeGainResponse& operator=(const CFilterCascadeGainResponse&) = default;

  // 1 / sampleRate (0 for a rate of 0) into every section.
  void SetSampleRate(double sampleRate);

  CBiquads& GetBiquads() { return m_biquads; }
  const CBiquads& GetBiquads() const { return m_biquads; }
  bool GetUseOddStage() const { return m_useOddStage; }
  void SetUseOddStage(bool use) { m_useOddStage = use; }
  CMonoQuadGain& GetOddFilter() { return m_oddFilter; }
  const CMonoQuadGain& GetOddFilter() const { return m_oddFilter; }

  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CFilterCascadeGainResponse(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // The three items are all read; true when all were, or for an incremental
  // stream. A complete stream without "useOddStage" clears it.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  CBiquads m_biquads;
  bool m_useOddStage = false;
  CMonoQuadGain m_oddFilter;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

// Registered at start-up by the library (see FilterCascadeGainResponse.cpp).
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CFilterCascadeGainResponse, Math::IFunction>;

}  // namespace Pollux
