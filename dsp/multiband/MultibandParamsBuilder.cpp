/*
 * Lays out the flat parameter table of a multiband filter by appending rows to a caller's
 * collection. The input path grows the collection once by GetInputParamCount, then fills the new
 * rows through a running index: the band count, then band by band the switches, the copied
 * parameters and, between bands, a crossover. The output path does the same with copied rows
 * alone. The count formula and the fill loop must change together, since rows are addressed by
 * index.
 */
#include "dsp/multiband/MultibandParamsBuilder.h"

#include <cmath>

#include "core/text/CharString.h"
#include "dsp/valuetext/EnumToText.h"
#include "dsp/valuetext/LogPositionMapper.h"
#include "dsp/valuetext/NumberRounding.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace Pollux {
namespace Audio {
namespace DSP {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CLogPositionMapper;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstParamInfo;

namespace {

const char* const kNone = "";
// Where the default crossovers start, and the top of their first half.
const double kLowestDefault = 80.0;
const double kFirstHalfTop = 22000.0;

// Zero and negative band counts become 1, in the row count as well as in the loops, so that both
// agree on the table's size.
int AtLeastOne(int bands) { return bands > 1 ? bands : 1; }

CParamValueToText* WholeNumbers() { return new CParamValueToText("%.0f", false, "{value}"); }

// label + "<band>-<band + 1>", band 1-based.
Core::CCharString CrossoverName(const char* label, int band) {
  Core::CCharString numbers;
  numbers.Format("%d-%d", band, band + 1);
  Core::CCharString name(label);
  name.AppendString(numbers, true);
  return name;
}

// "6 dB/oct;12 dB/oct;..." for count choices.
Core::CCharString SlopeLabels(int count) {
  Core::CCharString labels;
  for (int k = 1; k <= count; ++k) {
    Core::CCharString label;
    label.Format("%d dB/oct", 6 * k);
    // The separator goes before every label but the first, so a count of 3 gives "6 dB/oct;12
    // dB/oct;18 dB/oct".
    if (k > 1) labels.Append(";", true);
    labels.AppendString(label, true);
  }
  return labels;
}

// Writes a copy of every description from row `row` on, each named prefix +
// its name; returns the row after them.
int WritePrefixed(CMultibandParamsBuilder::CParamsCollection& target, int row,
                  const CMultibandParamsBuilder::IParamsInfo& source, const Core::CCharString& prefix) {
  for (int i = 0; i < source.GetCount(); ++i, ++row) {
    const IConstParamInfo* description = source.GetAt(i);
    CParamInfo& item = target.GetItem(row);
    // A null description still uses up its row, so the rows after it keep the positions the count
    // was based on. The copy has to come before SetName, or it would replace the prefixed name.
    if (description != nullptr) item = *description;
    Core::CCharString name(prefix);
    name.Append(description != nullptr ? description->GetName() : kNone, true);
    item.SetName(name.GetCString());
  }
  return row;
}

}  // namespace

Core::CCharString MultibandBandPrefix(int band) {
  Core::CCharString prefix;
  prefix.Format("B%d ", band);
  return prefix;
}

int CMultibandParamsBuilder::GetInputParamCount(const IParamsInfo& bandParams, int bands) const {
  // One "Bands" row, n blocks of P + f rows and n - 1 crossovers of two rows each. Seven bands
  // with 4 parameters and 3 switches need 7 * 9 - 1 = 62.
  return AtLeastOne(bands) * (bandParams.GetCount() + SwitchCount() + 2) - 1;
}

double CMultibandParamsBuilder::GetDefaultCrossoverFrequency(int b, int bands) const {
  const int n = AtLeastOne(bands);
  const int half = n / 2;
  double f;
  if (b < half) {
    // The weight moves f on a log scale. For 7 bands half is 3, and b = 0, 1, 2 give w = 0, 2/7,
    // 4/7: 80, about 398 and about 1982 Hz before rounding.
    const double w = 2.0 * b / n;
    f = std::pow(kLowestDefault, 1.0 - w) * std::pow(kFirstHalfTop, w);
  } else {
    // With maxFrequency at 22000, f0 is the unrounded 1982 Hz of the last first-half crossover. x
    // starts one step further on, so f0 is not repeated: b = 3, 4, 5 give about 3942, 7841 and
    // 15598 Hz.
    const double w0 = 2.0 * (half - 1) / n;
    const double f0 = std::pow(kLowestDefault, 1.0 - w0) * std::pow(maxFrequency, w0);
    const double x = 2.0 * (b - half + 1) / n;
    f = std::pow(f0, 1.0 - x) * std::pow(maxFrequency, x);
  }
  if (defaultDigits > 0) f = DataModel::Objects::RoundToSignificantDigits(f, defaultDigits);
  return f;
}

void CMultibandParamsBuilder::BuildInputParams(CParamsCollection& target, const IParamsInfo& bandParams,
                                               int bands) const {
  const int n = AtLeastOne(bands);
  int row = target.GetCount();
  target.SetCount(row + GetInputParamCount(bandParams, n));

  target.GetItem(row++) = CParamInfo(1, 1, n, (n + 1) / 2, "Bands", kNone, kNone, WholeNumbers(), nullptr);
  const Core::CCharString slopeLabels = SlopeLabels(slopeCount);
  const char* const switches[3] = {"Bypass", "Mute", "Solo"};
  const bool enabled[3] = {withBypass, withMute, withSolo};
  for (int b = 1; b <= n; ++b) {
    const Core::CCharString prefix = MultibandBandPrefix(b);
    for (int s = 0; s < 3; ++s) {
      // A disabled switch takes no row, so everything after it moves up by one.
      if (!enabled[s]) continue;
      Core::CCharString name(prefix);
      name.Append(switches[s], true);
      target.GetItem(row++) =
          CParamInfo(0, 0, 1, 0, name.GetCString(), kNone, kNone, new CEnumToText("Off;On", 0), nullptr);
    }
    row = WritePrefixed(target, row, bandParams, prefix);
    if (b == n) break;
    // b counts from 1 here, while GetDefaultCrossoverFrequency counts crossovers from 0.
    target.GetItem(row++) = CParamInfo(2, minFrequency, maxFrequency, GetDefaultCrossoverFrequency(b - 1, n),
                                       CrossoverName("Freq ", b).GetCString(), "Hz", kNone, WholeNumbers(),
                                       new CLogPositionMapper(2, minFrequency, maxFrequency));
    target.GetItem(row++) = CParamInfo(1, 1, slopeCount, defaultSlope, CrossoverName("Slope ", b).GetCString(), kNone,
                                       kNone, new CEnumToText(slopeLabels.GetCString(), 1), nullptr);
  }
}

void CMultibandParamsBuilder::BuildOutputParams(CParamsCollection& target, const IParamsInfo& bandParams,
                                                int bands) const {
  const int n = AtLeastOne(bands);
  int row = target.GetCount();
  target.SetCount(row + n * bandParams.GetCount());
  for (int b = 1; b <= n; ++b) row = WritePrefixed(target, row, bandParams, MultibandBandPrefix(b));
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
