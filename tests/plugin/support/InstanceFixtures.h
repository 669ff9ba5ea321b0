// What the plug-in instance tests build around an instance: process settings
// over chosen model files, a recording editor (RecordingGUI.h), the host's
// parameters and a probe filter with one input of every kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"
#include "math/functions/ConstantFunction.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "tests/dsp/support/ProbeFilter.h"
#include "tests/plugin/support/HostParams.h"
#include "tests/plugin/support/RecordingGUI.h"
#include "tests/plugin/support/StaticSettings.h"

namespace Tests {

using Pollux::Audio::Plugin::CAudioPluginInternalsBase;
using Pollux::Audio::Plugin::IPluginGUIConnections;



// A filter with two parameters ("Gain" 0..10 default 1, "Mode" 0..3 default
// 0), one input string ("Title", default "none"), one input curve and one
// input surface (constant 0.5 by default).
inline TestSupport::CProbeFilter* NewProbeFilterWithInputs() {
  using namespace Pollux::DataModel::Objects;
  auto* filter = new TestSupport::CProbeFilter(1, 1);
  Pollux::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo,
                                            Pollux::Containers::IConstVector<IConstParamInfo>>
      params;
  params.Add(CParamInfo(2, 0.0, 10.0, 1.0, "Gain", "", "", nullptr, nullptr));
  params.Add(CParamInfo(0, 0.0, 3.0, 0.0, "Mode", "", "", nullptr, nullptr));
  filter->AddInputParamsInfo(params);
  Pollux::CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo,
                                            Pollux::Containers::IConstVector<IConstStringInfo>>
      strings;
  strings.Add(CStringInfo("Title", "", "none"));
  filter->AddInputStringsInfo(strings);
  CParamInfo axis(2, 0.0, 1.0, 0.0, "x", "", "", nullptr, nullptr);
  Pollux::Math::CConstantFunction half(0.5);
  Pollux::CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo,
                                            Pollux::Containers::IConstVector<IConstCurveInfo>>
      curves;
  curves.Add(CCurveInfo("Shape", "", axis, axis, &half));
  filter->AddInputCurvesInfo(curves);
  Pollux::Math::CConstantBinaryFunction flat(0.5);
  Pollux::CoreUtilities::TDynamicCollection<CSurfaceInfo, IConstSurfaceInfo,
                                            Pollux::Containers::IConstVector<IConstSurfaceInfo>>
      surfaces;
  surfaces.Add(CSurfaceInfo("Field", "", axis, axis, axis, &flat));
  filter->AddInputSurfacesInfo(surfaces);
  return filter;
}

}  // namespace Tests
