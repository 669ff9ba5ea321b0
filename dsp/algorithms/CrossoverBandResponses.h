// The magnitude curve of every band of a crossover bank, for display.
//
// Each crossover section's low-pass gain is copied into a cascade response
// r_i; the section's low band is r_i^2 (its low-pass runs twice) and its high
// band 1 - r_i^2. With n active sections:
//   band 0      r_0^2                      (1 when n is 0)
//   band d      (1 - r_(d-1)^2) r_d^2      for 1 <= d < n
//   band n      1 - r_(n-1)^2
// Bands beyond n evaluate to 0. The curves reflect the coefficients copied by
// the last Build; later designs reach them at the next Build.
//
// The band curves are operations whose slots point into this object's own
// vectors and at the shared unit curve, so the object is neither copied nor
// moved. The vectors are sized at the first Build for the bank's section
// capacity, and only again (with fresh curves) for a bank of another
// capacity; every Build rewires every slot, so each curve stays at its
// address and always follows the latest Build. Storage only grows: once a
// Build has seen every section at the bank's highest order, later Builds
// allocate nothing.
#pragma once

#include "core/containers/DynamicVector.h"
#include "dsp/algorithms/ButterworthCrossover.h"
#include "dsp/algorithms/FilterCascadeGainResponse.h"
#include "math/functions/FunctionsOperation.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CCrossoverBandResponses {
 public:
  CCrossoverBandResponses() = default;
  CCrossoverBandResponses(const CCrossoverBandResponses&) = delete;
  CCrossoverBandResponses& operator=(const CCrossoverBandResponses&) = delete;

  // Copies the low-pass coefficients of the bank's active sections (and
  // 1 / sampleRate unless sampleRate is 0, which keeps the rates held) and
  // wires the band curves.
  void Build(const TButterworthCrossoverBank<float>& bank, double sampleRate);

  // The bank's section capacity + 1 after the first Build, 0 before.
  int GetBandCount() const { return m_bands.GetSize(); }
  // Band b's magnitude over frequency in Hz, for 0 <= b < GetBandCount().
  Math::IFunction& GetBand(int b) { return m_bands[b]; }
  const Math::IFunction& GetBand(int b) const { return m_bands[b]; }
  // The low-pass gain of section i, for 0 <= i < GetBandCount() - 1.
  const CFilterCascadeGainResponse& GetResponse(int i) const { return m_responses[i]; }

 private:
  // Destroyed in reverse order: the bands, highs and lows before the
  // responses they point at.
  Core::TNCDynamicVector<CFilterCascadeGainResponse> m_responses;
  Core::TNCDynamicVector<Math::CFunctionsProduct> m_lows;      // r_i^2
  Core::TNCDynamicVector<Math::CFunctionsDifference> m_highs;  // 1 - r_i^2
  Core::TNCDynamicVector<Math::CFunctionsProduct> m_bands;
  int m_sectionCapacity = -1;  // what the vectors are sized for
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
