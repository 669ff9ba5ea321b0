#include "dsp/algorithms/CrossoverBandResponses.h"

#include "math/functions/ConstantFunction.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

// count fresh elements in place of the old ones.
template <class T>
void Renew(Core::TNCDynamicVector<T>& vector, int count) {
  vector.AttachBuffer(count > 0 ? new T[count] : nullptr, count, count);
}

// One or two slots; an empty first slot makes the operation 0. Never fewer
// than one slot, so that rewiring keeps the slot storage and allocates
// nothing.
template <class Operation>
void Wire(Operation& operation, Math::IFunction* first, Math::IFunction* second) {
  operation.SetCount(second != nullptr ? 2 : 1);
  operation.SetFunction(0, first);
  if (second != nullptr) operation.SetFunction(1, second);
}

// The low-pass gain of a cascade, with 1 / sampleRate unless the rate is 0.
void CopyLowPass(const TButterworthFilter<float>& lowPass, double sampleRate, CFilterCascadeGainResponse& response) {
  response.SetUseOddStage(lowPass.IsOdd());
  CFilterCascadeGainResponse::CBiquads& biquads = response.GetBiquads();
  // Storage kept when the order falls, so that a later rise allocates nothing.
  biquads.SetSize(lowPass.GetActiveStages(), false);
  const CFirstOrderStage& odd = lowPass.GetFirstOrderStage();
  response.GetOddFilter().SetCoefficients(odd.c0, odd.c1, odd.c2);
  if (sampleRate != 0.0) response.GetOddFilter().SetInvSampleRate(1.0 / sampleRate);
  for (int k = 0; k < lowPass.GetActiveStages(); ++k) {
    const CSecondOrderStage& stage = lowPass.GetStage(k);
    if (sampleRate != 0.0) biquads[k].SetInvSampleRate(1.0 / sampleRate);
    biquads[k].SetCoefficients(stage.c0, stage.c1, stage.c2, stage.c3, stage.c4);
  }
}

// A response that is 0 everywhere: the first-order section alone, zeroed.
void Silence(double sampleRate, CFilterCascadeGainResponse& response) {
  response.SetUseOddStage(true);
  response.GetBiquads().SetSize(0, false);
  response.GetOddFilter().SetCoefficients(0.0, 0.0, 0.0);
  if (sampleRate != 0.0) response.GetOddFilter().SetInvSampleRate(1.0 / sampleRate);
}

}  // namespace

void CCrossoverBandResponses::Build(const TButterworthCrossoverBank<float>& bank, double sampleRate) {
  const int capacity = bank.GetSectionCapacity();
  const int n = bank.GetActiveSections();
  if (capacity != m_sectionCapacity) {
    Renew(m_bands, capacity + 1);
    Renew(m_highs, capacity);
    Renew(m_lows, capacity);
    Renew(m_responses, capacity);
    m_sectionCapacity = capacity;
  }

  Math::IFunction* unit = &Math::GetUnitFunction();
  for (int i = 0; i < capacity; ++i) {
    CFilterCascadeGainResponse& response = m_responses[i];
    if (i < n) {
      CopyLowPass(bank.GetSection(i).GetLowPass(), sampleRate, response);
      Wire(m_highs[i], unit, &m_lows[i]);
    } else {
      Silence(sampleRate, response);
      Wire(m_highs[i], &response, nullptr);
    }
    Wire(m_lows[i], &response, &response);
  }

  Wire(m_bands[0], n > 0 ? static_cast<Math::IFunction*>(&m_lows[0]) : unit, nullptr);
  for (int d = 1; d < n; ++d) Wire(m_bands[d], &m_highs[d - 1], &m_lows[d]);
  if (n > 0) Wire(m_bands[n], &m_highs[n - 1], nullptr);
  for (int b = n + 1; b <= capacity; ++b) Wire(m_bands[b], nullptr, nullptr);
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
