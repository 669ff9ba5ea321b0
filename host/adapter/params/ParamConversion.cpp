/*
 * Converts a plug-in value to the host's automation position and back. The parameter's own scale
 * comes first, then the sub-range and curve of its MIDI CC setting. Both directions take their
 * ends and curves from GetRange, and the way back runs the steps in reverse, curve first.
 */
#include "host/adapter/params/ParamConversion.h"

#include <cmath>

#include "datamodel/params/ParamValueCurve.h"

namespace PolluxExt {
namespace RTASPlugin {

using Pollux::Audio::Plugin::IMIDICCSetting;
using Pollux::DataModel::Objects::IConstParamInfo;

namespace {

// The parameter's position of a value; linear over its range when it has no
// mapper of its own.
double ToPosition(const IConstParamInfo& info, double value) {
  if (const auto* mapper = info.GetPositionMapper()) return mapper->ValueToPosition(value);
  const double span = info.GetMax() - info.GetMin();
  return span != 0.0 ? (value - info.GetMin()) / span : 0.0;
}

double FromPosition(const IConstParamInfo& info, double position) {
  if (const auto* mapper = info.GetPositionMapper()) return mapper->PositionToValue(position);
  return info.GetMin() + position * (info.GetMax() - info.GetMin());
}

struct AutomationRange {
  const Pollux::Math::IFunction* curve = nullptr;
  const Pollux::Math::IFunction* inverse = nullptr;
  double low = 0.0;
  double high = 1.0;
};

// The ends are kept as positions, not values, so the sub-range is measured on the mapper's scale.
// Without a setting both curves stay null, which the callers treat as linear.
AutomationRange GetRange(const IConstParamInfo& info, const IMIDICCSetting* setting) {
  AutomationRange range;
  if (setting == nullptr) {
    range.low = ToPosition(info, info.GetMin());
    range.high = ToPosition(info, info.GetMax());
    return range;
  }
  Pollux::DataModel::Objects::GetParamValueCurveFunctions(setting->GetCurve(), range.curve, range.inverse);
  range.low = ToPosition(info, setting->GetMin());
  range.high = ToPosition(info, setting->GetMax());
  return range;
}

}  // namespace

double ConvertValueToNormalized(const IConstParamInfo& info, const IMIDICCSetting* setting, double value) {
  const AutomationRange range = GetRange(info, setting);
  double position = 0.0;
  // With low 0.25 and high 0.75, a value at 0.5 gives 0.25 / 0.5 = 0.5. Reversed ends work too,
  // since both differences change sign.
  if (range.low != range.high) position = (ToPosition(info, value) - range.low) / (range.high - range.low);
  // Must precede the clamps: comparisons with NaN are false, so it would pass both and reach the
  // curve.
  if (std::isnan(position)) position = 0.0;
  if (position > 1.0) position = 1.0;
  if (position < 0.0) position = 0.0;
  return range.inverse != nullptr ? range.inverse->Evaluate(position) : position;
}

double ConvertNormalizedToValue(const IConstParamInfo& info, const IMIDICCSetting* setting, double position) {
  const AutomationRange range = GetRange(info, setting);
  const double shaped = range.curve != nullptr ? range.curve->Evaluate(position) : position;
  return FromPosition(info, range.low + shaped * (range.high - range.low));
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
