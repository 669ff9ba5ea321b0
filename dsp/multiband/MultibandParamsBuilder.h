// The parameter table of a multiband filter built from its band filter's
// descriptions: one flat list of inputs
//   "Bands" (1 ... n, default (n + 1) / 2)
//   per band b = 1 ... n: the enabled switches "Bb Bypass", "Bb Mute",
//     "Bb Solo" ("Off;On"), a copy of every band parameter named "Bb " +
//     its name, and, but for the last band, the crossover to band b + 1:
//     "Freq b-(b+1)" (Hz, on a log scale) and "Slope b-(b+1)" (choice k
//     labelled 6k dB/oct)
// and the band filter's outputs once per band, named the same way. The
// positions produced are the positions at which the multiband reads its
// values: with all three switches and P band parameters, band b's (0-based)
// values start at 1 + b (P + 5).
//
// Default crossovers: the first half of them spread geometrically from
// 80 Hz towards 22000 Hz, the second half from the last of those towards
// the maximum frequency, rounded to defaultDigits significant digits.
#pragma once

#include "core/text/CharString.h"
#include "dsp/filters/BaseCoreDSPFilter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// "B<band> ", band 1-based: the prefix of a band's copies of its band
// filter's descriptions.
Core::CCharString MultibandBandPrefix(int band);

class CMultibandParamsBuilder {
 public:
  typedef CBaseCoreDSPFilter::CParamsInfo CParamsCollection;
  typedef Containers::IConstVector<DataModel::Objects::IConstParamInfo> IParamsInfo;

  // Appends the input rows for bands bands (at least 1) to the collection.
  void BuildInputParams(CParamsCollection& target, const IParamsInfo& bandParams, int bands) const;
  // Appends bands blocks of copies of the band filter's output (or private
  // output) descriptions.
  void BuildOutputParams(CParamsCollection& target, const IParamsInfo& bandParams, int bands) const;
  // The number of rows BuildInputParams adds: n (P + f + 2) - 1, f the
  // number of enabled switches.
  int GetInputParamCount(const IParamsInfo& bandParams, int bands) const;
  // The default frequency of crossover b (between bands b + 1 and b + 2,
  // 1-based) of a bands-band split.
  double GetDefaultCrossoverFrequency(int b, int bands) const;

  bool withBypass = true;
  bool withMute = true;
  bool withSolo = true;
  // Range of every crossover frequency, Hz.
  double minFrequency = 20.0;
  double maxFrequency = 22000.0;
  // Significant digits of the default crossovers; 0 or less: no rounding.
  int defaultDigits = 2;
  int slopeCount = 10;
  // 1-based.
  int defaultSlope = 4;

 private:
  int SwitchCount() const { return int(withBypass) + int(withMute) + int(withSolo); }
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
