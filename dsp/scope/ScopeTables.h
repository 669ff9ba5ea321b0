// The descriptions of the oscilloscope's five input parameters and its two
// output curves, shared by every oscilloscope (each copies them when it is
// built). The index of a parameter or curve here is its index in every
// values vector and dirty list of the filter.
#pragma once

#include "core/containers/Collection.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/ParamInfo.h"

namespace PluginsFilters {

enum EOscilloscopeParam {
  kViewModeParam = 0,          // "Flow;Loop;Trigger"
  kSyncParam = 1,              // two-state
  kDelayParam = 2,             // 0 to 300 ms
  kTriggerValueParam = 3,      // -1 to 1
  kTriggerDirectionParam = 4,  // "Up;Down"
  kOscilloscopeParamCount = 5
};

enum EOscilloscopeCurve {
  kWaveformCurve = 0,   // x "Time" in s, -1 to 0; y "Value", -1 to 1
  kHistogramCurve = 1,  // x "Values", -1 to 1; y "Normalized", 0 to 1
  kOscilloscopeCurveCount = 2
};

typedef Pollux::CoreUtilities::TCollection<Pollux::DataModel::Objects::CParamInfo,
                                           Pollux::DataModel::Objects::IConstParamInfo>
    COscilloscopeParamsInfo;
typedef Pollux::CoreUtilities::TCollection<Pollux::DataModel::Objects::CCurveInfo,
                                           Pollux::DataModel::Objects::IConstCurveInfo>
    COscilloscopeCurvesInfo;

// Built on first use, kept until unload, never changed.
const COscilloscopeParamsInfo& GetOscilloscopeParamsInfo();
const COscilloscopeCurvesInfo& GetOscilloscopeCurvesInfo();

}  // namespace PluginsFilters
