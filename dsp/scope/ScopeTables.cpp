/*
 * Builds the constant tables that describe the oscilloscope's inputs and outputs. A builder lays
 * the entries out in a local array and hands them to a collection, which the matching getter keeps
 * in a function-local static. Entries are found by position, so their order must follow the enums
 * in the header.
 */
#include "dsp/scope/ScopeTables.h"

#include "dsp/valuetext/EnumToText.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace PluginsFilters {

using Pollux::DataModel::Objects::CCurveInfo;
using Pollux::DataModel::Objects::CEnumToText;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::CParamValueToText;

namespace {

// Texts the tables leave empty.
const char* const kNone = "";

COscilloscopeParamsInfo BuildParams() {
  // The enum's count is the array bound, so an entry too many fails to compile; a swapped pair
  // would not be noticed.
  const CParamInfo params[kOscilloscopeParamCount] = {
      CParamInfo(1, 0, 2, 0, "View Mode", kNone, kNone, new CEnumToText("Flow;Loop;Trigger", 0), nullptr),
      CParamInfo(3, 0, 1, 0, "Sync", kNone, kNone, new CParamValueToText("%.0f", false, "{value}"), nullptr),
      CParamInfo(2, 0, 300, 0, "Delay", "ms", kNone, new CParamValueToText("%.2f", false, "{value}"), nullptr),
      CParamInfo(2, -1, 1, 0, "Trigger Value", kNone, kNone, new CParamValueToText("%.2f", false, "{value}"), nullptr),
      CParamInfo(2, 0, 1, 0, "Trigger Direction", kNone, kNone, new CEnumToText("Up;Down", 0), nullptr),
  };
  return COscilloscopeParamsInfo(kOscilloscopeParamCount, params);
}

// Axes get no text converter; just name, unit and range differ between them.
CParamInfo Axis(const char* name, const char* unit, double min, double max) {
  return CParamInfo(2, min, max, 0, name, unit, kNone, nullptr, nullptr);
}

COscilloscopeCurvesInfo BuildCurves() {
  const CCurveInfo curves[kOscilloscopeCurveCount] = {
      CCurveInfo("Waveform", kNone, Axis("Time", "s", -1, 0), Axis("Value", kNone, -1, 1), nullptr),
      CCurveInfo("Histogram", kNone, Axis("Values", kNone, -1, 1), Axis("Normalized", kNone, 0, 1), nullptr),
  };
  return COscilloscopeCurvesInfo(kOscilloscopeCurveCount, curves);
}

}  // namespace

const COscilloscopeParamsInfo& GetOscilloscopeParamsInfo() {
  // The language runs this initialiser once, even when several threads make the first call
  // together.
  static const COscilloscopeParamsInfo s_params = BuildParams();
  return s_params;
}

const COscilloscopeCurvesInfo& GetOscilloscopeCurvesInfo() {
  static const COscilloscopeCurvesInfo s_curves = BuildCurves();
  return s_curves;
}

}  // namespace PluginsFilters
